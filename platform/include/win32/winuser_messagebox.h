// Message boxes: MessageBoxW with its button and icon styles and the answers it returns.
#pragma once
#include "windef.h"
