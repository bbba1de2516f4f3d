// The pump every loop shares: message priority, raw input turned into messages, the clock scheduler.
#include "user/message_pump.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "user/idle_hooks.h"
#include "user/input.h"
#include "user/window_manager.h"

namespace user {

namespace {

DWORD tickAt(int64_t utcMs) {
  auto& clock = device::clock();
  return clock.tickCount() - static_cast<DWORD>(clock.nowUtcMs() - utcMs);
}

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time, POINT pt) {
  return MSG{hwnd, message, wParam, lParam, time, pt};
}

// A raw event as the message it becomes; false when no window takes it (it is dropped).
bool translateInput(WindowManager& wm, const InputEvent& event, MSG* out, Window** target) {
  InputState& input = wm.input();
  POINT point{event.x, event.y};
  DWORD time = tickAt(event.timeMs);
  switch (event.kind) {
    case InputEvent::Kind::StylusDown:
    case InputEvent::Kind::StylusMove:
    case InputEvent::Kind::StylusUp: {
      Window* window = wm.capture();
      if (!window) {
        bool discarded = false;
        window = wm.windowFromPoint(point, &discarded);
        if (!window) return false;
      }
      POINT origin = wm.clientOrigin(window);
      UINT message = event.kind == InputEvent::Kind::StylusDown   ? WM_LBUTTONDOWN
                     : event.kind == InputEvent::Kind::StylusMove ? WM_MOUSEMOVE
                                                                  : WM_LBUTTONUP;
      bool down = event.kind == InputEvent::Kind::StylusDown ||
                  (event.kind == InputEvent::Kind::StylusMove && input.stylusDown);
      WPARAM keys = down ? MK_LBUTTON : 0;
      if (input.keysDown[VK_SHIFT]) keys |= MK_SHIFT;
      if (input.keysDown[VK_CONTROL]) keys |= MK_CONTROL;
      *out = makeMessage(window->handle, message, keys, MAKELPARAM(point.x - origin.x, point.y - origin.y), time,
                         point);
      *target = window;
      return true;
    }
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Char: {
      Window* window = wm.focus() ? wm.focus() : wm.active();
      if (!window) return false;
      UINT key = event.key;
      LPARAM flags = 1;  // repeat count
      UINT message = WM_CHAR;
      if (event.kind == InputEvent::Kind::KeyDown) {
        message = WM_KEYDOWN;
        if (input.keysDown[key & 0xFF]) flags |= 1L << 30;
      } else if (event.kind == InputEvent::Kind::KeyUp) {
        message = WM_KEYUP;
        flags |= (1L << 30) | static_cast<LPARAM>(1UL << 31);
      }
      *out = makeMessage(window->handle, message, key, flags, time, input.stylusPosition);
      *target = window;
      return true;
    }
  }
  return false;
}

// What taking an input message changes: the stylus and key state, and a tap activating its window.
void takeInput(WindowManager& wm, const InputEvent& event, Window* target) {
  InputState& input = wm.input();
  switch (event.kind) {
    case InputEvent::Kind::StylusDown:
    case InputEvent::Kind::StylusMove:
    case InputEvent::Kind::StylusUp:
      if (event.kind != InputEvent::Kind::StylusMove) input.stylusDown = event.kind == InputEvent::Kind::StylusDown;
      input.stylusPosition = POINT{event.x, event.y};
      input.stylusTimeMs = event.timeMs;
      if (event.kind == InputEvent::Kind::StylusDown) {
        Window* top = wm.topLevelOf(target);
        // Popup menus and drop-down lists (WS_EX_NOACTIVATE) take taps without taking the activation.
        if (top && top != wm.active() && !(top->exStyle & WS_EX_NOACTIVATE)) wm.activate(top, WA_CLICKACTIVE);
      }
      break;
    case InputEvent::Kind::KeyDown:
      input.keysDown[event.key & 0xFF] = true;
      break;
    case InputEvent::Kind::KeyUp:
      input.keysDown[event.key & 0xFF] = false;
      break;
    case InputEvent::Kind::Char:
      break;
  }
}

bool nextInput(WindowManager& wm, MSG* out, const MessageFilter& filter, bool remove) {
  auto& pending = wm.queue().input();
  while (!pending.empty()) {
    InputEvent event = pending.front();
    Window* target = nullptr;
    if (!translateInput(wm, event, out, &target)) {
      pending.pop_front();
      continue;
    }
    // Input the filter does not take waits, and so does all input behind it.
    if (!filter.acceptsWindow(out->hwnd) || !filter.acceptsMessage(out->message)) return false;
    if (remove) {
      pending.pop_front();
      HWND handle = target->handle;
      takeInput(wm, event, target);
      // Activation can destroy or move things; the message keeps its window only if it survived.
      if (!wm.find(handle)) return false;
    }
    return true;
  }
  return false;
}

class PumpScheduler : public device::Scheduler {
 public:
  void advance(int64_t ms) override { advanceClock(ms); }
  void sleep(uint32_t ms) override {
    auto& clock = device::clock();
    if (clock.mode() == device::Clock::Mode::Manual) {
      advanceClock(ms);
      return;
    }
    // A real clock moves by itself: serve the windows while waiting for it.
    int64_t target = clock.nowUtcMs() + ms;
    for (;;) {
      pumpUntilIdle();
      int64_t now = clock.nowUtcMs();
      if (now >= target) break;
      int64_t until = std::min(target, nextTimerDueMs().value_or(target));
      std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int64_t>(1, until - now)));
    }
  }
};

}  // namespace

MSG stampedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return makeMessage(hwnd, message, wParam, lParam, device::clock().tickCount(), windows().input().stylusPosition);
}

bool nextMessage(MSG* out, const MessageFilter& filter, bool remove, bool acceptQuit) {
  WindowManager& wm = windows();
  MessageQueue& queue = wm.queue();
  if (queue.takePosted(out, filter, remove)) return true;
  if (acceptQuit && queue.quitRequested() && filter.acceptsMessage(WM_QUIT)) {
    *out = stampedMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode()), 0);
    if (remove) queue.clearQuit();
    return true;
  }
  if (nextInput(wm, out, filter, remove)) return true;

  HWND only = filter.window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) ? nullptr : filter.window;
  if (filter.acceptsMessage(WM_PAINT) && filter.window != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
    Window* painting = nullptr;
    if (only) {
      Window* w = wm.find(only);
      if (w && wm.reallyVisible(w) && w->needsPaint()) painting = w;
    } else {
      painting = wm.nextWindowToPaint();
    }
    if (painting) {
      *out = stampedMessage(painting->handle, WM_PAINT, 0, 0);
      return true;
    }
  }

  if (filter.acceptsMessage(WM_TIMER)) {
    int64_t now = device::clock().nowUtcMs();
    const Timer* timer = wm.timers().firstDue(now, only);
    if (timer && filter.acceptsWindow(timer->window)) {
      *out = stampedMessage(timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure));
      if (remove) wm.timers().rearm(timer->window, timer->id, now);
      return true;
    }
  }
  // Idle: other families look for outside changes, which may post messages.
  runIdleHooks();
  return queue.takePosted(out, filter, remove);
}

bool filterWindowExists(HWND window) {
  if (!window || window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return true;
  return windowOrError(window) != nullptr;
}

BOOL waitForMessage(MSG* out, const MessageFilter& filter) {
  for (;;) {
    if (!filterWindowExists(filter.window)) return -1;
    if (nextMessage(out, filter, true, true)) return out->message != WM_QUIT;
    // Nothing to do: the input source makes something happen. Without one, or once it has run dry,
    // every loop ends as if WM_QUIT had been posted.
    InputSource* source = inputSource();
    if (!source || !source->next()) {
      *out = stampedMessage(nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
  }
}

LRESULT dispatch(const MSG& msg) {
  if (msg.message == WM_TIMER && msg.lParam) {
    // A timer with its own procedure calls it instead of the window procedure.
    if (msg.hwnd && !windowOrError(msg.hwnd)) return 0;
    reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam, device::clock().tickCount());
    return 0;
  }
  if (!msg.hwnd) return 0;
  Window* window = windowOrError(msg.hwnd);
  if (!window) return 0;
  if (msg.message == WM_PAINT) {
    // The frame goes before the client, also for a procedure that paints without BeginPaint.
    paintFrame(window);
    if (windows().find(msg.hwnd) != window) return 0;
  }
  return send(window, msg.message, msg.wParam, msg.lParam);
}

namespace {

// The character a key makes with the shift and control keys as they are held; 0 when it makes none.
WCHAR characterFor(UINT key) {
  bool shift = keyIsDown(VK_SHIFT);
  bool control = keyIsDown(VK_CONTROL);
  if (key >= 'A' && key <= 'Z') {
    if (control) return static_cast<WCHAR>(key - 'A' + 1);
    return static_cast<WCHAR>(shift ? key : key + ('a' - 'A'));
  }
  if (key >= '0' && key <= '9') {
    static const wchar_t kShifted[] = L")!@#$%^&*(";
    return shift ? kShifted[key - '0'] : static_cast<WCHAR>(key);
  }
  switch (key) {
    case VK_SPACE: return L' ';
    case VK_RETURN: return L'\r';
    case VK_BACK: return L'\b';
    case VK_TAB: return L'\t';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

}  // namespace

bool translateKey(const MSG& msg) {
  if (msg.message == WM_KEYUP) return true;
  if (msg.message != WM_KEYDOWN) return false;
  if (WCHAR ch = characterFor(static_cast<UINT>(msg.wParam))) {
    MSG character = msg;
    character.message = WM_CHAR;
    character.wParam = static_cast<WPARAM>(ch);
    // The character is the next message the loop sees.
    windows().queue().postFirst(character);
  }
  return true;
}

std::unique_ptr<device::Scheduler> createPumpScheduler() { return std::make_unique<PumpScheduler>(); }

// ---------------------------------------------------------------- the input model

void setInputSource(InputSource* source) { windows().input().source = source; }
InputSource* inputSource() { return windows().input().source; }

void queueInput(const InputEvent& event) {
  InputEvent stamped = event;
  stamped.timeMs = device::clock().nowUtcMs();
  windows().queue().input().push_back(stamped);
}

void pumpUntilIdle() {
  MSG msg;
  MessageFilter everything;
  while (nextMessage(&msg, everything, true, false)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // A window that leaves its update region after WM_PAINT would be asked forever; the harness's pump
    // validates it so that it ends (a program's own GetMessageW loop would spin, as on the device).
    if (msg.message == WM_PAINT) {
      Window* painted = windows().find(msg.hwnd);
      if (painted && painted->needsPaint()) {
        painted->update = gdi::Region();
        painted->eraseRequested = false;
        painted->frameUpdate = false;
      }
    }
  }
}

void advanceClock(int64_t ms) {
  auto& clock = device::clock();
  int64_t target = clock.nowUtcMs() + std::max<int64_t>(0, ms);
  pumpUntilIdle();
  for (;;) {
    auto due = windows().timers().nextDue();
    if (!due || *due > target) break;
    if (*due > clock.nowUtcMs()) clock.advanceTo(*due);
    pumpUntilIdle();
  }
  if (target > clock.nowUtcMs()) clock.advanceTo(target);
  pumpUntilIdle();
}

void setClockLocal(const SYSTEMTIME& local) {
  auto& clock = device::clock();
  int64_t target = device::localToUtcMs(local);
  int64_t delta = target - clock.nowUtcMs();
  clock.shiftTo(target);
  if (delta < 0) windows().timers().shift(delta);
}

bool stylusIsDown() { return windows().input().stylusDown; }
POINT lastStylusPosition() { return windows().input().stylusPosition; }
int64_t lastStylusTimeMs() { return windows().input().stylusTimeMs; }
bool keyIsDown(UINT virtualKey) { return windows().input().keysDown[virtualKey & 0xFF]; }
std::optional<int64_t> nextTimerDueMs() { return windows().timers().nextDue(); }

std::vector<HWND> visibleTopLevelWindows() {
  std::vector<Window*> tops;
  windows().topLevelWindows(tops, true);
  std::vector<HWND> handles;
  for (Window* w : tops) handles.push_back(w->handle);
  return handles;
}

}  // namespace user
