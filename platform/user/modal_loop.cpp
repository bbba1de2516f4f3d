// The nested loop every modal piece of UI runs: the next message by priority, an optional filter, dispatch.
#include "user/modal_loop.h"

#include "user/input.h"
#include "user/message_pump.h"
#include "user/window_manager.h"

namespace user {

bool runModalLoop(const std::function<bool()>& done, const ModalFilter& filter) {
  MSG msg;
  MessageFilter everything;
  for (;;) {
    if (done()) return true;
    // A quit request is left queued for the loop outside, which ends on it in turn.
    if (windows().queue().quitRequested()) return false;
    if (nextMessage(&msg, everything, true, false)) {
      if (filter && filter(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    InputSource* source = inputSource();
    if (!source || !source->next()) return false;
  }
}

}  // namespace user
