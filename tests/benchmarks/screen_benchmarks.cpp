// The Today screen over a large device, in-process: one changed appointment reaching the screen (the same rows, or
// more rows moving the lines below), and one reload.
// NORVANE_BENCH_DEVICE names the device to measure (copied first, so runs do not change it); tools/bench makes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "install.h"
#include "kernel/device.h"
#include "script.h"
#include "today/today_screen.h"
#include "user/input.h"
#include "windows.h"

namespace {

// A copy of the measured device, booted to its Today screen once for all benchmarks.
class BootedDevice {
 public:
  static BootedDevice& instance() {
    static BootedDevice device;
    return device;
  }
  bool ready() const { return ready_; }
  // A single appointment of today, shown on the screen.
  const std::string& shownAppointment() const { return appointment_; }
  // Runs one scenario line without settling the device afterwards.
  bool line(const std::string& text) {
    std::ostringstream out;
    emulator::Script script(text, out);
    user::setInputSource(&script);
    while (script.next()) {
    }
    user::setInputSource(nullptr);
    output_ = out.str();
    return !script.failed();
  }
  const std::string& output() const { return output_; }

 private:
  BootedDevice() {
    const char* source = std::getenv("NORVANE_BENCH_DEVICE");
    if (!source || !*source) {
      std::cerr << "screen_benchmarks: set NORVANE_BENCH_DEVICE to a device directory (tools/bench makes them)\n";
      return;
    }
    char pattern[] = "/tmp/norvane-screen-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    std::filesystem::copy(source, directory_, std::filesystem::copy_options::recursive);
    device::OpenOptions options;
    options.clock = device::Clock::Mode::Manual;
    std::string error;
    if (!device::Device::open(directory_, options, &error) || !emulator::startDeviceShell(&error) ||
        !emulator::bootTodayAndSettle(&error)) {
      std::cerr << "screen_benchmarks: " << error << "\n";
      return;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    char restriction[96];
    std::snprintf(restriction, sizeof restriction, "pim find calendar \"[Start] >= %d/%d/%d\"", now.wMonth, now.wDay,
                  now.wYear);
    if (!line(restriction) || output_.empty()) {
      std::cerr << "screen_benchmarks: the device has no appointment from today on\n";
      return;
    }
    appointment_ = output_.substr(0, output_.find('\t'));
    ready_ = true;
  }
  ~BootedDevice() {
    if (!ready_ && directory_.empty()) return;
    today::stop();
    device::Device::close();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::filesystem::path directory_;
  std::string appointment_;
  std::string output_;
  bool ready_ = false;
};

// The change is committed outside the timing; timed is the device delivering it until the screen is drawn again.
void BM_ChangedAppointmentToScreen(benchmark::State& state) {
  BootedDevice& device = BootedDevice::instance();
  if (!device.ready()) {
    state.SkipWithError("no device");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bool changed = device.line("pim set " + device.shownAppointment() + " \"subject=Changed " +
                               std::to_string(++round % 2) + "\"");
    state.ResumeTiming();
    user::pumpUntilIdle();
    if (!changed) state.SkipWithError("the change was refused");
  }
}
BENCHMARK(BM_ChangedAppointmentToScreen)->Unit(benchmark::kMillisecond);

// The same with a subject that takes more rows each second time, so every line below it moves.
void BM_GrowingAppointmentToScreen(benchmark::State& state) {
  BootedDevice& device = BootedDevice::instance();
  if (!device.ready()) {
    state.SkipWithError("no device");
    return;
  }
  const std::string longSubject = "Changed into a subject long enough to wrap over three lines of the calendar view";
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bool changed = device.line("pim set " + device.shownAppointment() + " \"subject=" +
                               (++round % 2 ? longSubject : std::string("Changed")) + "\"");
    state.ResumeTiming();
    user::pumpUntilIdle();
    if (!changed) state.SkipWithError("the change was refused");
  }
}
BENCHMARK(BM_GrowingAppointmentToScreen)->Unit(benchmark::kMillisecond);

void BM_TodayReload(benchmark::State& state) {
  BootedDevice& device = BootedDevice::instance();
  if (!device.ready()) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state) {
    if (!device.line("today reload")) state.SkipWithError("the reload failed");
    user::pumpUntilIdle();
  }
}
BENCHMARK(BM_TodayReload)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
