// GDI text of the device: fonts, metrics, DrawTextW.
#pragma once
#include "windef.h"
