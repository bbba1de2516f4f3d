// The device: one directory with its settings, clock, accounting, event log and the state of every family.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "kernel/accounting.h"
#include "kernel/clock.h"
#include "kernel/event_log.h"

namespace device {

// Settings kept in DIR/device.conf.
struct DeviceSettings {
  int screenWidth = 240;
  int screenHeight = 320;
  int dpi = 96;
  std::string locale = "en-US";
  std::string timeZone;  // empty: the host's TZ
};

// State a family keeps per device. When the device closes, each is told first (newest first, while every
// family still works), then modules detach, then each is destroyed, newest first.
class Component {
 public:
  virtual ~Component() = default;
  virtual void deviceClosing() {}
};

// Moves the device's time while serving its windows; the user family installs the message pump.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual void advance(int64_t ms) = 0;  // due timers fire in order
  virtual void sleep(uint32_t ms) = 0;   // Sleep: the loop keeps serving every window
};

struct OpenOptions {
  Clock::Mode clock = Clock::Mode::Real;
};

class Device;

namespace detail {
// The open device as every API call finds it: set when a device opens, cleared before it is destroyed.
extern Device* openedDevice;
[[noreturn]] void noDeviceOpen();
}  // namespace detail

class Device {
 public:
  // Opens DIR, laying it out when new. Returns nullptr with the reason when the device cannot start
  // (a damaged registry, an unreadable settings file).
  static Device* open(const std::filesystem::path& dir, const OpenOptions& options, std::string* error);
  static void close();
  static bool isOpen() { return detail::openedDevice != nullptr; }

  const std::filesystem::path& directory() const { return directory_; }
  DeviceSettings& settings() { return settings_; }
  Clock& clock() { return clock_; }
  Accounting& accounting() { return accounting_; }
  EventLog& eventLog() { return eventLog_; }

  Scheduler* scheduler() const { return scheduler_; }
  void setScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

  // The host path of a device path such as "\Windows\Norvane.exe": each existing component is matched
  // case-insensitively, missing ones keep the given spelling. Empty for a relative or malformed path.
  std::filesystem::path hostPath(std::wstring_view devicePath) const;

  template <class T>
  T& component() {
    // Every API call finds its family's state: the last one found is kept per type, as long as this device
    // has lost no component since (comparing type names at each call cost more than many calls' work).
    // The search is a call of its own, so that finding the kept one saves no registers.
    const LastFound<T>& last = lastFound<T>();
    if (last.device == this && last.serial == serial_) [[likely]]
      return *last.object;
    return searchComponent<T>();
  }
  template <class T>
  T* findComponent() {
    for (auto& [type, object] : components_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(object.get());
    return nullptr;
  }
  // Takes a family's state out of the device, so its owner decides when it goes.
  template <class T>
  std::unique_ptr<T> releaseComponent() {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
      if (it->first != std::type_index(typeid(T))) continue;
      std::unique_ptr<T> object(static_cast<T*>(it->second.release()));
      components_.erase(it);
      serial_ = nextSerial();
      return object;
    }
    return nullptr;
  }

  ~Device();

 private:
  Device(std::filesystem::path dir, const OpenOptions& options);
  bool loadSettings(std::string* error);
  void tellClosing();
  void destroyComponents();

  std::filesystem::path directory_;
  DeviceSettings settings_;
  Clock clock_;
  Accounting accounting_;
  EventLog eventLog_;
  Scheduler* scheduler_ = nullptr;
  std::vector<std::pair<std::type_index, std::unique_ptr<Component>>> components_;
  template <class T>
  struct LastFound {
    const Device* device = nullptr;
    uint64_t serial = 0;
    T* object = nullptr;
  };
  // Initial-exec: the platform libraries load with the program, so the cache is found without a TLS call.
  template <class T>
  static LastFound<T>& lastFound() {
    thread_local LastFound<T> last __attribute__((tls_model("initial-exec")));
    return last;
  }
  template <class T>
  __attribute__((noinline)) T& searchComponent() {
    T* found = findComponent<T>();
    if (!found) {
      auto object = std::make_unique<T>();
      found = object.get();
      components_.emplace_back(std::type_index(typeid(T)), std::move(object));
    }
    lastFound<T>() = LastFound<T>{this, serial_, found};
    return *found;
  }
  // Moves on whenever a component goes, so what component() kept is not used after; unique across devices.
  static uint64_t nextSerial();
  uint64_t serial_ = nextSerial();
};

// The open device. Using the API with no device open is a fault of the harness and aborts.
inline Device& current() {
  if (!detail::openedDevice) detail::noDeviceOpen();
  return *detail::openedDevice;
}
inline Accounting& accounting() { return current().accounting(); }
inline EventLog& eventLog() { return current().eventLog(); }
inline Clock& clock() { return current().clock(); }

// A family's check at device start (the registry validates its file). Registered by static objects.
using BootCheck = std::function<bool(Device&, std::string* error)>;
void registerBootCheck(BootCheck check);

}  // namespace device
