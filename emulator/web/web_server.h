// The web screen's HTTP side: the page, the live screen as server-sent events, and the requests that drive
// the device. Its threads only hand work to the device thread and read what that thread published.
#pragma once
#include <memory>
#include <string>

#include "device_work.h"
#include "live_device.h"
#include "publication.h"

namespace emulator::web {

class WebServer {
 public:
  WebServer(LiveDevice& live, Publication& publication, Session& session);
  ~WebServer();

  // Binds ADDRESS:PORT (port 0: any free port). False with the reason when it cannot.
  bool bind(const std::string& address, int port, std::string* error);
  int port() const { return port_; }
  std::string url() const;
  // Serves on its own threads until stop.
  void start();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string address_;
  int port_ = 0;
};

}  // namespace emulator::web
