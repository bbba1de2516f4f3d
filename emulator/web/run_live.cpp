// The live device's life: demo device, boot, web server, the outermost loop, signals and the clean stop.
#include "run_live.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <iostream>
#include <thread>

#include "demo_device.h"
#include "install.h"
#include "kernel/device.h"
#include "live_device.h"
#include "publication.h"
#include "request_guard.h"
#include "today/today_screen.h"
#include "user/input.h"
#include "web_server.h"

namespace emulator::web {
namespace {

// A folder of our own under the temporary directory, removed when it goes.
struct TemporaryFolder {
  explicit TemporaryFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// SIGINT and SIGTERM are taken by one watcher thread that asks the device to stop; blocked everywhere else.
class SignalWatcher {
 public:
  explicit SignalWatcher(LiveDevice& live) {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    thread_ = std::thread([this, &live] {
      int signal = 0;
      sigwait(&signals_, &signal);
      if (!done_) std::cerr << "norvane-emu: stopping the device\n";
      live.requestStop();
    });
  }
  ~SignalWatcher() {
    done_ = true;
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
    pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
  }

 private:
  sigset_t signals_;
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

}  // namespace

int runLive(const LiveOptions& options) {
  std::string error;
  TemporaryFolder demo("norvane-demo-");
  std::filesystem::path dir;
  if (options.device) {
    dir = *options.device;
  } else {
    if (demo.path.empty() || !writeDemoDevice(demo.path, &error)) {
      std::cerr << "norvane-emu: cannot make the demo device: " << error << "\n";
      return 1;
    }
    dir = demo.path;
    std::cerr << "norvane-emu: a fresh demo device (removed at the end; norvane-emu demo DIR makes one to keep)\n";
  }
  TemporaryFolder uploads("norvane-uploads-");
  if (uploads.path.empty()) {
    std::cerr << "norvane-emu: cannot make a folder for uploads\n";
    return 1;
  }
  device::OpenOptions open;
  open.clock = device::Clock::Mode::Real;
  if (!device::Device::open(dir, open, &error)) {
    std::cerr << "norvane-emu: cannot open the device: " << error << "\n";
    return 1;
  }
  int status = 0;
  {
    Publication publication;
    LiveDevice live(publication);
    SignalWatcher watcher(live);
    Session session;
    session.uploads = uploads.path;
    WebServer server(live, publication, session);
    if (!bootToday(&error)) {
      std::cerr << "norvane-emu: cannot start the Today screen: " << error << "\n";
      status = 1;
    } else if (!server.bind(options.listen, options.port, &error)) {
      std::cerr << "norvane-emu: " << error << "\n";
      status = 1;
    } else {
      if (!isLoopback(options.listen))
        std::cerr << "norvane-emu: listening on " << options.listen
                  << ", reachable from other machines: anyone who can reach it sees this device's data\n";
      user::setInputSource(&live);
      user::pumpUntilIdle();
      server.start();
      std::cout << "Norvane device: " << server.url() << "  (Ctrl+C stops it)" << std::endl;
      while (live.nextAtTopLevel()) user::pumpUntilIdle();
      publication.close();
      server.stop();
    }
    // Programs have quit as their loops ran dry; the Today screen goes, then the device closes its files.
    today::stop();
    user::pumpUntilIdle();
    user::setInputSource(nullptr);
  }
  device::Device::close();
  return status;
}

}  // namespace emulator::web
