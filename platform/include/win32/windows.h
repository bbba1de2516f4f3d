// The device's Win32 API as the programs see it: every family header in one include.
#pragma once
#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "winreg.h"
#include "oleauto.h"
#include "winresources.h"
#include "ce_extras.h"
