// Shell execution: SHELLEXECUTEINFOW and ShellExecuteEx.
#pragma once
#include "windef.h"
