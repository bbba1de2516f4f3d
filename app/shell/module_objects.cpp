// The global objects in the order they are made: the title band (blank), then the search page, which reads the
// search options; both are destroyed in reverse when the process ends.
#include "shell/module_objects.h"

#include "search/run_search.h"

HINSTANCE appInstance = NULL;
SHACTIVATEINFO activation = {};
HWND menuBar = NULL;
HWND searchPageWindow = NULL;
TitleBand titleBand;
SearchPage searchPage;

namespace {

// What ends with the process besides the objects' own clean-up: the COM initialisation the searches took.
struct ProcessExit {
  ~ProcessExit() {
    titleBand.release();
    releaseSearchCom();
  }
} processExit;

}  // namespace
