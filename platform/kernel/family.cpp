// Keeps the kernel library non-empty until its first source lands.
