// OLE dates (days since 1899-12-30, time as the fraction) built from and split into calendar fields.
#pragma once
#include <cmath>
#include <optional>
#include <string>

namespace pim {

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Pocket Outlook's "no date" (4501-01-01).
constexpr double kNoDate = 949998.0;
constexpr double kSecond = 1.0 / 86400.0;

double makeDate(const DateParts& parts);
DateParts splitDate(double date);  // rounded to the second
inline double dayOf(double date) { return std::floor(date + kSecond / 2); }

// "YYYY-MM-DD HH:MM" and "YYYY-MM-DD".
std::string formatDateTime(double date);
std::string formatDay(double date);
// Reads "YYYY-MM-DD" with an optional " HH:MM[:SS]" (or "THH:MM"); nullopt when malformed or not a date.
std::optional<double> parseIsoDate(const std::string& text, bool* hadTime = nullptr);

}  // namespace pim
