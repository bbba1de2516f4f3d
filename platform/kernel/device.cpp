// Opening, laying out and closing the device directory.
#include "kernel/device.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "kernel/host_directory.h"
#include "kernel/modules.h"
#include "kernel/wide_text.h"

namespace device {
namespace {

std::unique_ptr<Device>& openDevice() {
  static std::unique_ptr<Device> device;
  return device;
}

void forgetDevice() {
  detail::openedDevice = nullptr;
  openDevice().reset();
}

std::vector<BootCheck>& bootChecks() {
  static std::vector<BootCheck> checks;
  return checks;
}

}  // namespace

void registerBootCheck(BootCheck check) { bootChecks().push_back(std::move(check)); }

Device::Device(std::filesystem::path dir, const OpenOptions& options)
    : directory_(std::move(dir)), clock_(options.clock) {}

Device::~Device() { destroyComponents(); }

void Device::tellClosing() {
  // A family's closing may create or release others' state: walk the types, finding each anew.
  std::vector<std::type_index> types;
  for (auto& entry : components_) types.push_back(entry.first);
  for (auto it = types.rbegin(); it != types.rend(); ++it) {
    for (auto& [type, object] : components_) {
      if (type != *it) continue;
      object->deviceClosing();
      break;
    }
  }
}

void Device::destroyComponents() {
  while (!components_.empty()) {
    serial_ = nextSerial();
    components_.pop_back();
  }
  serial_ = nextSerial();
}

uint64_t Device::nextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

Device* Device::open(const std::filesystem::path& dir, const OpenOptions& options, std::string* error) {
  close();
  std::error_code ec;
  std::filesystem::create_directories(dir / "Windows", ec);
  if (ec) {
    if (error) *error = "cannot create device directory " + dir.string() + ": " + ec.message();
    return nullptr;
  }
  std::unique_ptr<Device> device(new Device(std::filesystem::absolute(dir), options));
  if (!device->loadSettings(error)) return nullptr;
  setTimeZone(device->settings_.timeZone);
  openDevice() = std::move(device);
  detail::openedDevice = openDevice().get();
  for (auto& check : bootChecks()) {
    if (!check(*openDevice(), error)) {
      forgetDevice();
      return nullptr;
    }
  }
  return openDevice().get();
}

void Device::close() {
  if (!openDevice()) return;
  Device& device = *openDevice();
  // As at a process exit: the families first end what is still running (the windows are destroyed),
  // then modules are detached while every family still works; their code stays mapped until every
  // family's state is gone, since that teardown may still call into it.
  device.tellClosing();
  std::unique_ptr<Component> modules = detachModules(device);
  device.destroyComponents();
  modules.reset();
  forgetDevice();
}
namespace detail {

Device* openedDevice = nullptr;

void noDeviceOpen() {
  std::fputs("device: the API was used with no device open\n", stderr);
  std::abort();
}

}  // namespace detail

bool Device::loadSettings(std::string* error) {
  auto path = directory_ / "device.conf";
  std::ifstream in(path);
  if (!in) {
    std::ofstream out(path);
    out << "# Device settings: screen, locale and time zone (empty: the host's TZ).\n"
        << "screen=240x320\ndpi=96\nlocale=en-US\ntimezone=\n";
    return true;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    auto fail = [&](const std::string& why) {
      if (error) *error = path.string() + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    if (eq == std::string::npos) return fail("expected NAME=VALUE");
    std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    if (name == "screen") {
      int w = 0, h = 0;
      if (std::sscanf(value.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return fail("bad screen size");
      settings_.screenWidth = w;
      settings_.screenHeight = h;
    } else if (name == "dpi") {
      settings_.dpi = std::atoi(value.c_str());
      if (settings_.dpi <= 0) return fail("bad dpi");
    } else if (name == "locale") {
      settings_.locale = value;
    } else if (name == "timezone") {
      settings_.timeZone = value;
    } else {
      return fail("unknown setting '" + name + "'");
    }
  }
  return true;
}

std::filesystem::path Device::hostPath(std::wstring_view devicePath) const {
  if (devicePath.empty() || devicePath[0] != L'\\') return {};
  std::filesystem::path path = directory_;
  bool exists = true;
  size_t start = 1;
  while (start <= devicePath.size()) {
    size_t end = devicePath.find(L'\\', start);
    if (end == std::wstring_view::npos) end = devicePath.size();
    std::wstring_view part = devicePath.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (part == L"." || part == L"..") return {};
    std::string name = narrow(part);
    if (exists) {
      bool found = false;
      for (std::string& entry : directoryNames(path)) {
        if (equalsIgnoreCase(widen(entry), part)) {
          name = std::move(entry);
          found = true;
          break;
        }
      }
      exists = found;
    }
    path /= name;
  }
  return path;
}

}  // namespace device
