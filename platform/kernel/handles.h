// CloseHandle's dispatch: each family registers the closer of its own kind of handle.
#pragma once
#include <functional>

#include "kernel/handle_table.h"
#include "windef.h"

namespace device {

// Returns false when the handle is not a live one of its kind; CloseHandle then fails with
// ERROR_INVALID_HANDLE. A later registration for the same space replaces the earlier one.
using HandleCloser = std::function<bool(HANDLE)>;
void registerHandleCloser(HandleSpace space, HandleCloser closer);

}  // namespace device
