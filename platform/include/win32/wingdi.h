// placeholder, filled by its family
#pragma once
#include "windef.h"
