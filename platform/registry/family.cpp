// Keeps the registry library non-empty until its first source lands.
