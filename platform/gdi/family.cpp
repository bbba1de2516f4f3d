// Keeps the gdi library non-empty until its first source lands.
