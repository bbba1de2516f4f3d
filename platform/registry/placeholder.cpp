// registry family
