// A device for the fuzz targets: opened once in a temporary directory, with a summer-time zone so time
// conversions run, and removed when the process ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kernel/device.h"

namespace fuzzing {

inline void openFuzzDevice() {
  static const bool opened = [] {
    char pattern[] = "/tmp/norvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    static const std::filesystem::path directory = pattern;
    std::ofstream(directory / "device.conf") << "screen=240x320\ndpi=96\nlocale=en-US\ntimezone=Europe/Berlin\n";
    device::OpenOptions options;
    options.clock = device::Clock::Mode::Manual;
    std::string error;
    if (!device::Device::open(directory, options, &error)) std::abort();
    std::atexit([] {
      device::Device::close();
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    });
    return true;
  }();
  (void)opened;
}

}  // namespace fuzzing
