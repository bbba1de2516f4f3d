// Keeps the resources library non-empty until its first source lands.
