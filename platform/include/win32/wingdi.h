// GDI of the device: objects, device contexts, drawing (the text calls are in wingdi_text.h).
#pragma once
#include "windef.h"

#include "wingdi_text.h"
