// Host, token and address checks of the web screen.
#include "request_guard.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace emulator::web {

bool isIpLiteral(const std::string& address) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, address.c_str(), buffer) == 1 || inet_pton(AF_INET6, address.c_str(), buffer) == 1;
}

bool isLoopback(const std::string& address) {
  unsigned char v4[4], v6[16];
  if (inet_pton(AF_INET, address.c_str(), v4) == 1) return v4[0] == 127;
  if (inet_pton(AF_INET6, address.c_str(), v6) != 1) return false;
  static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return std::equal(v6, v6 + 16, loopback);
}

std::string urlHost(const std::string& address) {
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

bool hostAllowed(const std::string& host, const std::string& listenAddress, int port) {
  std::string suffix = ":" + std::to_string(port);
  if (host.size() <= suffix.size() || host.compare(host.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  std::string name = host.substr(0, host.size() - suffix.size());
  if (name == urlHost(listenAddress)) return true;
  bool wildcard = listenAddress == "0.0.0.0" || listenAddress == "::";
  if (!wildcard) return false;
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  return isIpLiteral(name);
}

std::string makeToken() {
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  return token;
}

bool tokenMatches(const std::string& given, const std::string& token) {
  if (given.size() != token.size() || token.empty()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  return difference == 0;
}

}  // namespace emulator::web
