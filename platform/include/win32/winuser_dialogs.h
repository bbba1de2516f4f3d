// Dialog boxes from templates and the standard controls: statics, buttons, combo boxes, edit controls.
#pragma once
#include "windef.h"
