// Keeps the user library non-empty until its first source lands.
