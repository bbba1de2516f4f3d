// norvane-emu run: the device in real time behind its web screen, until Ctrl+C.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace emulator::web {

struct LiveOptions {
  std::optional<std::filesystem::path> device;  // none: a fresh demo device, removed at the end
  std::string listen = "127.0.0.1";
  int port = 8240;  // 0: any free port
};

// Boots the device, serves it, prints the address and runs until SIGINT or SIGTERM; then shuts the device
// down (programs quit, the Today screen stops, the device closes). Returns the exit status.
int runLive(const LiveOptions& options);

}  // namespace emulator::web
