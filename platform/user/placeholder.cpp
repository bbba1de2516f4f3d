// user family
