// kernel family
