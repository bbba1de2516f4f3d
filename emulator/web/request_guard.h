// The web screen's defences: which Host a request may name, the per-run token, the size limits.
#pragma once
#include <cstddef>
#include <string>

namespace emulator::web {

// Bodies of the page's JSON requests and of uploads are refused above these sizes.
inline constexpr size_t kMaxRequestBytes = 16 * 1024;
inline constexpr size_t kMaxUploadBytes = 4 * 1024 * 1024;

// The header every request that changes (or reads the data of) the device carries.
inline constexpr char kTokenHeader[] = "X-Norvane-Token";

// Whether ADDRESS (an IPv4 or IPv6 literal) is a loopback address.
bool isLoopback(const std::string& address);
// Whether ADDRESS is an IPv4 or IPv6 literal at all.
bool isIpLiteral(const std::string& address);

// A Host header names the listening address and port ("127.0.0.1:8240", "[::1]:8240"). When listening on a
// wildcard address, any IP literal with the port is taken: only a DNS name can rebind, and none is taken.
bool hostAllowed(const std::string& host, const std::string& listenAddress, int port);

// The address as a URL's host ("[::1]" for IPv6).
std::string urlHost(const std::string& address);

// 128 random bits as hex, new for every run.
std::string makeToken();
// Compares in time independent of where they differ.
bool tokenMatches(const std::string& given, const std::string& token);

}  // namespace emulator::web
