// gdi family
