// The scenario language's tokenizer and value readers, as tables of input and result or reason.
#include <gtest/gtest.h>

#include "script_syntax.h"

namespace emulator {
namespace {

struct TokenizeCase {
  const char* line;
  std::vector<Token> tokens;
  const char* error;  // a fragment of the reason; nullptr when the line is well formed
};

TEST(TokenizeTest, SplitsWordsAndStringsOrRefusesTheLine) {
  const TokenizeCase cases[] = {
      TokenizeCase{"tap 10 20", {{"tap", false}, {"10", false}, {"20", false}}, nullptr},
      TokenizeCase{"  \t", {}, nullptr},
      TokenizeCase{"# only a comment", {}, nullptr},
      TokenizeCase{"advance 2s # then wait", {{"advance", false}, {"2s", false}}, nullptr},
      TokenizeCase{"advance 2s#comment", {{"advance", false}, {"2s", false}}, nullptr},
      TokenizeCase{"expect text \"a # b\"", {{"expect", false}, {"text", false}, {"a # b", true}}, nullptr},
      TokenizeCase{R"(x "say \"hi\"" "a\\b")", {{"x", false}, {"say \"hi\"", true}, {"a\\b", true}}, nullptr},
      // Other backslashes stay, so a quoted key path reads as written.
      TokenizeCase{R"(reg dump "HKLM\Software\My Key")", {{"reg", false}, {"dump", false},
                                                           {"HKLM\\Software\\My Key", true}}, nullptr},
      TokenizeCase{R"(reg dump HKLM\Software)", {{"reg", false}, {"dump", false}, {"HKLM\\Software", false}},
                   nullptr},
      TokenizeCase{"x \"\"", {{"x", false}, {"", true}}, nullptr},
      TokenizeCase{"x \"caf\xc3\xa9\"", {{"x", false}, {"caf\xc3\xa9", true}}, nullptr},
      TokenizeCase{"x \"open", {}, "unterminated string starting at column 3"},
      TokenizeCase{R"(x "ends in \")", {}, "unterminated string"},
      TokenizeCase{"x ab\"c\"", {}, "quote inside a word at column 5"},
      // A quoted value after FIELD= is part of the word, as a shell reads it.
      TokenizeCase{R"(pim set 7 subject="Dentist moved" x)",
                   {{"pim", false}, {"set", false}, {"7", false}, {"subject=Dentist moved", false}, {"x", false}},
                   nullptr},
      TokenizeCase{R"(x a="say \"hi\"")", {{"x", false}, {"a=say \"hi\"", false}}, nullptr},
      TokenizeCase{R"(x a="" b)", {{"x", false}, {"a=", false}, {"b", false}}, nullptr},
      TokenizeCase{R"(x a="b"c)", {}, "text right after a closing quote"},
      TokenizeCase{R"(x a="open)", {}, "unterminated string starting at column 5"},
      TokenizeCase{"x \"ab\"c", {}, "text right after a closing quote"},
  };
  for (const auto& c : cases) {
    std::vector<Token> tokens;
    std::string error;
    bool ok = tokenize(c.line, &tokens, &error);
    if (c.error) {
      EXPECT_FALSE(ok) << c.line;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
    } else {
      EXPECT_TRUE(ok) << c.line << ": " << error;
      EXPECT_EQ(tokens, c.tokens) << c.line;
    }
  }
}

TEST(QuoteTest, ReadsBackAsTheSameText) {
  for (std::string text : {"plain", "two words", "with \"quotes\"", "back\\slash", "", "#hash", "x\\\"",
                           "subject=Dentist moved", "a=b\"c", "=x y"}) {
    std::vector<Token> tokens;
    std::string error;
    ASSERT_TRUE(tokenize("v " + quote(text) + " " + bareOrQuoted(text), &tokens, &error)) << error;
    ASSERT_EQ(tokens.size(), 3u) << text;
    EXPECT_EQ(tokens[1].text, text);
    EXPECT_EQ(tokens[2].text, text);
  }
  EXPECT_EQ(bareOrQuoted("Name"), "Name");
  EXPECT_EQ(bareOrQuoted("My Name"), "\"My Name\"");
  EXPECT_EQ(bareOrQuoted("subject=Dentist moved"), "subject=\"Dentist moved\"");
}

TEST(DurationTest, UnitsAndRefusals) {
  struct Case {
    const char* text;
    std::optional<int64_t> ms;
    const char* error;
  } cases[] = {
      {"70ms", 70, nullptr},        {"2s", 2000, nullptr},         {"5min", 300'000, nullptr},
      {"1h", 3'600'000, nullptr},   {"1d", 86'400'000, nullptr},   {"0s", 0, nullptr},
      {"5", std::nullopt, "needs a unit"},       {"5m", std::nullopt, "unknown unit 'm'"},
      {"s", std::nullopt, "bad duration"},       {"-1s", std::nullopt, "bad duration"},
      {"1.5s", std::nullopt, "unknown unit '.5s'"}, {"2 s", std::nullopt, "unknown unit"},
      {"99999999999999999999ms", std::nullopt, "too long"}, {"9999999999999999d", std::nullopt, "too long"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto ms = parseDuration(c.text, &error);
    EXPECT_EQ(ms, c.ms) << c.text;
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
  }
}

TEST(NumberTest, IntegersAndDwords) {
  std::string error;
  EXPECT_EQ(parseInteger("120", &error), 120);
  EXPECT_EQ(parseInteger("-4", &error), -4);
  for (const char* bad : {"", "1x", "+3", "0x10", "99999999999", "-"}) EXPECT_FALSE(parseInteger(bad, &error)) << bad;

  EXPECT_EQ(parseDword("7", &error), 7u);
  EXPECT_EQ(parseDword("4294967295", &error), 4294967295u);
  EXPECT_EQ(parseDword("0xFFffFFff", &error), 4294967295u);
  EXPECT_EQ(parseDword("0x1a", &error), 26u);
  for (const char* bad : {"", "-1", "4294967296", "0x", "0x1g", "12a", "+5", "0x100000000"})
    EXPECT_FALSE(parseDword(bad, &error)) << bad;
}

TEST(DateTimeTest, ValidTimesAndRefusals) {
  std::string error;
  auto t = parseDateTime("2024-02-29", "23:59:58", &error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->wYear, 2024);
  EXPECT_EQ(t->wMonth, 2);
  EXPECT_EQ(t->wDay, 29);
  EXPECT_EQ(t->wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(t->wHour, 23);
  EXPECT_EQ(t->wMinute, 59);
  EXPECT_EQ(t->wSecond, 58);
  auto noSeconds = parseDateTime("2026-01-15", "08:05", &error);
  ASSERT_TRUE(noSeconds);
  EXPECT_EQ(noSeconds->wSecond, 0);

  struct Case {
    const char *date, *time, *error;
  } bad[] = {
      {"2023-02-29", "10:00", "bad date"}, {"2026-13-01", "10:00", "bad date"}, {"2026-1-15", "10:00", "bad date"},
      {"15.01.2026", "10:00", "bad date"}, {"2026-01-15", "24:00", "bad time"}, {"2026-01-15", "10:60", "bad time"},
      {"2026-01-15", "10", "bad time"},    {"2026-01-15", "10:00:00:00", "bad time"},
      {"2026-01-15", "1:00", "bad time"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(parseDateTime(c.date, c.time, &error)) << c.date << " " << c.time;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace emulator
