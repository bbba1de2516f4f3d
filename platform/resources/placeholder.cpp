// resources family
