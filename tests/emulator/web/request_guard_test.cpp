// The web screen's Host check, loopback test and token comparison, as tables.
#include <gtest/gtest.h>

#include <set>

#include "request_guard.h"

namespace emulator::web {
namespace {

TEST(RequestGuardTest, TakesOnlyTheListeningAddressAndPortAsHost) {
  struct Row {
    const char* host;
    const char* listen;
    bool allowed;
  };
  const Row rows[] = {
      {"127.0.0.1:8240", "127.0.0.1", true},
      {"127.0.0.1:8241", "127.0.0.1", false},
      {"127.0.0.1", "127.0.0.1", false},
      {"localhost:8240", "127.0.0.1", false},
      {"rebound.example:8240", "127.0.0.1", false},
      {"127.0.0.2:8240", "127.0.0.1", false},
      {"", "127.0.0.1", false},
      {"[::1]:8240", "::1", true},
      {"::1:8240", "::1", false},
      // A wildcard listener takes any IP literal with its port, never a name that DNS could rebind.
      {"192.168.1.20:8240", "0.0.0.0", true},
      {"[fe80::1]:8240", "::", true},
      {"evil.example:8240", "0.0.0.0", false},
      {"192.168.1.20:80", "0.0.0.0", false},
      {"10.0.0.5:8240", "10.0.0.5", true},
      {"10.0.0.6:8240", "10.0.0.5", false},
  };
  for (const Row& row : rows) EXPECT_EQ(hostAllowed(row.host, row.listen, 8240), row.allowed) << row.host;
}

TEST(RequestGuardTest, KnowsLoopbackAndAddressLiterals) {
  EXPECT_TRUE(isLoopback("127.0.0.1"));
  EXPECT_TRUE(isLoopback("127.8.9.10"));
  EXPECT_TRUE(isLoopback("::1"));
  EXPECT_FALSE(isLoopback("0.0.0.0"));
  EXPECT_FALSE(isLoopback("192.168.0.1"));
  EXPECT_FALSE(isLoopback("localhost"));
  EXPECT_TRUE(isIpLiteral("::"));
  EXPECT_FALSE(isIpLiteral("example.org"));
  EXPECT_EQ(urlHost("::1"), "[::1]");
  EXPECT_EQ(urlHost("127.0.0.1"), "127.0.0.1");
}

TEST(RequestGuardTest, TokensAreFreshAndMatchOnlyExactly) {
  std::set<std::string> tokens;
  for (int i = 0; i < 20; ++i) tokens.insert(makeToken());
  EXPECT_EQ(tokens.size(), 20u);
  std::string token = *tokens.begin();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_TRUE(tokenMatches(token, token));
  EXPECT_FALSE(tokenMatches(token.substr(1), token));
  EXPECT_FALSE(tokenMatches(token + "0", token));
  EXPECT_FALSE(tokenMatches("", token));
  EXPECT_FALSE(tokenMatches("", ""));
  std::string other = token;
  other.back() = other.back() == '0' ? '1' : '0';
  EXPECT_FALSE(tokenMatches(other, token));
}

}  // namespace
}  // namespace emulator::web
