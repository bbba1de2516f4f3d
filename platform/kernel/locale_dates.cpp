// The device's date locales and the picture language of GetDateFormatW, both ways.
#include "kernel/locale_dates.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <vector>

#include "kernel/clock.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "winerror.h"
#include "winnls.h"

namespace device {
namespace {

// The words both English locales use.
constexpr std::array<std::wstring_view, 7> kEnglishDays = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                                           L"Thursday", L"Friday", L"Saturday"};
constexpr std::array<std::wstring_view, 7> kEnglishShortDays = {L"Sun", L"Mon", L"Tue", L"Wed",
                                                                L"Thu", L"Fri", L"Sat"};
constexpr std::array<std::wstring_view, 12> kEnglishMonths = {
    L"January", L"February", L"March",     L"April",   L"May",      L"June",
    L"July",    L"August",   L"September", L"October", L"November", L"December"};
constexpr std::array<std::wstring_view, 12> kEnglishShortMonths = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                                   L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};

const DateLocale kLocales[] = {
    {"en-US", 0x0409, L"M/d/yyyy", L"dddd, MMMM dd, yyyy",
     kEnglishDays, kEnglishShortDays, kEnglishMonths, kEnglishShortMonths},
    {"en-GB", 0x0809, L"dd/MM/yyyy", L"dd MMMM yyyy",
     kEnglishDays, kEnglishShortDays, kEnglishMonths, kEnglishShortMonths},
    {"de-DE", 0x0407, L"dd.MM.yyyy", L"dddd, d. MMMM yyyy",
     {L"Sonntag", L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag", L"Freitag", L"Samstag"},
     {L"So", L"Mo", L"Di", L"Mi", L"Do", L"Fr", L"Sa"},
     {L"Januar", L"Februar", L"M\u00e4rz", L"April", L"Mai", L"Juni", L"Juli", L"August", L"September",
      L"Oktober", L"November", L"Dezember"},
     {L"Jan", L"Feb", L"Mrz", L"Apr", L"Mai", L"Jun", L"Jul", L"Aug", L"Sep", L"Okt", L"Nov", L"Dez"}},
    {"fr-FR", 0x040C, L"dd/MM/yyyy", L"dddd d MMMM yyyy",
     {L"dimanche", L"lundi", L"mardi", L"mercredi", L"jeudi", L"vendredi", L"samedi"},
     {L"dim.", L"lun.", L"mar.", L"mer.", L"jeu.", L"ven.", L"sam."},
     {L"janvier", L"f\u00e9vrier", L"mars", L"avril", L"mai", L"juin", L"juillet", L"ao\u00fbt", L"septembre",
      L"octobre", L"novembre", L"d\u00e9cembre"},
     {L"janv.", L"f\u00e9vr.", L"mars", L"avr.", L"mai", L"juin", L"juil.", L"ao\u00fbt", L"sept.", L"oct.",
      L"nov.", L"d\u00e9c."}},
    {"es-ES", 0x0C0A, L"dd/MM/yyyy", L"dddd, d' de 'MMMM' de 'yyyy",
     {L"domingo", L"lunes", L"martes", L"mi\u00e9rcoles", L"jueves", L"viernes", L"s\u00e1bado"},
     {L"dom", L"lun", L"mar", L"mi\u00e9", L"jue", L"vie", L"s\u00e1b"},
     {L"enero", L"febrero", L"marzo", L"abril", L"mayo", L"junio", L"julio", L"agosto", L"septiembre",
      L"octubre", L"noviembre", L"diciembre"},
     {L"ene", L"feb", L"mar", L"abr", L"may", L"jun", L"jul", L"ago", L"sep", L"oct", L"nov", L"dic"}},
};

enum class Field { Literal, Day, Month, Year };

struct Token {
  Field field;
  int width;             // letters in the run: 1..4 (longer runs count as 4)
  std::wstring literal;  // for Field::Literal
};

std::vector<Token> tokenize(std::wstring_view picture) {
  std::vector<Token> tokens;
  for (PictureRun& run : splitPicture(picture, L"dMy")) {
    Field field = run.letter == L'd'   ? Field::Day
                  : run.letter == L'M' ? Field::Month
                  : run.letter == L'y' ? Field::Year
                                       : Field::Literal;
    tokens.push_back({field, run.length > 4 ? 4 : run.length, std::move(run.literal)});
  }
  return tokens;
}

// The tokens of the picture last formatted: a program formats many dates with one picture.
const std::vector<Token>& tokensOf(std::wstring_view picture) {
  thread_local std::wstring lastPicture;
  thread_local std::vector<Token> lastTokens;
  thread_local bool known = false;
  if (!known || picture != lastPicture) {
    lastTokens = tokenize(picture);
    lastPicture.assign(picture);
    known = true;
  }
  return lastTokens;
}

// Appends VALUE (not negative) in decimal with at least MINIMUM_DIGITS digits.
void appendNumber(std::wstring& out, int value, int minimumDigits) {
  wchar_t digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 12);
  for (int i = count; i < minimumDigits; ++i) out.push_back(L'0');
  while (count > 0) out.push_back(digits[--count]);
}

// The length of the longest of NAMES that TEXT starts with (case-insensitive), and its index.
template <size_t N>
size_t matchName(std::wstring_view text, const std::array<std::wstring_view, N>& names, int* index) {
  size_t best = 0;
  for (size_t k = 0; k < names.size(); ++k) {
    std::wstring_view name = names[k];
    if (name.size() > best && name.size() <= text.size() && equalsIgnoreCase(text.substr(0, name.size()), name)) {
      best = name.size();
      *index = static_cast<int>(k);
    }
  }
  return best;
}

size_t matchDayName(std::wstring_view text, const DateLocale& locale) {
  int ignored = 0;
  return std::max(matchName(text, locale.dayNames, &ignored), matchName(text, locale.abbreviatedDayNames, &ignored));
}

char canonicalChar(char c) { return c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

// Locale names compare ignoring letter case, with '_' the same as '-'.
bool sameLocaleName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (canonicalChar(a[i]) != canonicalChar(b[i])) return false;
  return true;
}

}  // namespace

std::wstring zeroPadded(int value, int minimumDigits) {
  std::wstring out;
  if (value < 0) {
    out = std::to_wstring(value);
    out.insert(0, std::max(0, minimumDigits - static_cast<int>(out.size())), L'0');
    return out;
  }
  appendNumber(out, value, minimumDigits);
  return out;
}

const DateLocale* findDateLocale(std::string_view name) {
  for (const auto& locale : kLocales)
    if (sameLocaleName(locale.name, name)) return &locale;
  return nullptr;
}

const DateLocale& deviceDateLocale() {
  const DateLocale* locale = findDateLocale(current().settings().locale);
  return locale ? *locale : kLocales[0];
}

const DateLocale* dateLocaleForLcid(LCID lcid) {
  // The language-neutral locale is the device's own, as the user and system defaults are.
  if (lcid == LOCALE_NEUTRAL || lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT)
    return &deviceDateLocale();
  // The sort part of an LCID (bits 16..19) does not change how dates are written.
  if ((lcid >> 20) != 0) return nullptr;
  LANGID language = static_cast<LANGID>(lcid & 0xFFFF);
  for (const auto& locale : kLocales)
    if (locale.language == language) return &locale;
  return nullptr;
}

const DateLocale* formattingLocale(LCID lcid, LPCWSTR buffer, int size) {
  const DateLocale* locale = size < 0 || (size > 0 && !buffer) ? nullptr : dateLocaleForLcid(lcid);
  if (!locale) SetLastError(ERROR_INVALID_PARAMETER);
  return locale;
}

int formattingFailure(DWORD error) {
  SetLastError(error);
  return 0;
}

int answerFormatted(const std::wstring& text, LPWSTR buffer, int size) {
  int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  if (needed > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), needed * sizeof(WCHAR));
  return needed;
}

std::wstring formatDate(const DateLocale& locale, std::wstring_view picture, const SYSTEMTIME& date) {
  std::wstring out;
  out.reserve(picture.size() + 24);  // room for the longest names, so the text grows once
  appendDate(out, locale, picture, date);
  return out;
}

void appendDate(std::wstring& out, const DateLocale& locale, std::wstring_view picture, const SYSTEMTIME& date) {
  for (const Token& token : tokensOf(picture)) {
    switch (token.field) {
      case Field::Literal:
        out += token.literal;
        break;
      case Field::Day:
        if (token.width <= 2)
          appendNumber(out, date.wDay, token.width);
        else
          out += (token.width == 3 ? locale.abbreviatedDayNames
                                   : locale.dayNames)[dayOfWeek(date.wYear, date.wMonth, date.wDay)];
        break;
      case Field::Month:
        if (token.width <= 2)
          appendNumber(out, date.wMonth, token.width);
        else
          out += (token.width == 3 ? locale.abbreviatedMonthNames : locale.monthNames)[date.wMonth - 1];
        break;
      case Field::Year:
        appendNumber(out, token.width <= 2 ? date.wYear % 100 : date.wYear, token.width <= 2 ? token.width : 4);
        break;
    }
  }
}

std::optional<SYSTEMTIME> parseDate(const DateLocale& locale, std::wstring_view picture, std::wstring_view text) {
  auto skipSpaces = [&](size_t pos) {
    while (pos < text.size() && std::iswspace(static_cast<wint_t>(text[pos]))) ++pos;
    return pos;
  };
  auto readNumber = [&](size_t& pos, size_t maxDigits, int* value) {
    size_t start = pos;
    *value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= L'0' && text[pos] <= L'9')
      *value = *value * 10 + (text[pos++] - L'0');
    return pos > start;
  };
  int day = 0, month = 0, year = 0;
  bool haveDay = false, haveMonth = false, haveYear = false;
  size_t pos = skipSpaces(0);
  for (const Token& token : tokenize(picture)) {
    switch (token.field) {
      case Field::Literal:
        for (wchar_t c : token.literal) {
          if (std::iswspace(static_cast<wint_t>(c))) {
            pos = skipSpaces(pos);
          } else {
            if (pos >= text.size() || foldCase(text[pos]) != foldCase(c)) return std::nullopt;
            ++pos;
          }
        }
        break;
      case Field::Day:
        if (token.width <= 2) {
          if (!readNumber(pos, 2, &day)) return std::nullopt;
          haveDay = true;
        } else {
          size_t length = matchDayName(text.substr(pos), locale);
          if (!length) return std::nullopt;
          pos += length;
        }
        break;
      case Field::Month:
        if (token.width <= 2) {
          if (!readNumber(pos, 2, &month)) return std::nullopt;
        } else {
          int full = -1, abbreviated = -1;
          size_t fullLength = matchName(text.substr(pos), locale.monthNames, &full);
          size_t shortLength = matchName(text.substr(pos), locale.abbreviatedMonthNames, &abbreviated);
          if (!fullLength && !shortLength) return std::nullopt;
          month = (fullLength >= shortLength ? full : abbreviated) + 1;
          pos += fullLength >= shortLength ? fullLength : shortLength;
        }
        haveMonth = true;
        break;
      case Field::Year: {
        size_t start = pos;
        if (!readNumber(pos, 4, &year)) return std::nullopt;
        // Two-digit years fall in 1930..2029, the device's century window.
        if (pos - start <= 2) year += year < 30 ? 2000 : 1900;
        haveYear = true;
        break;
      }
    }
  }
  if (skipSpaces(pos) != text.size() || !haveDay || !haveMonth || !haveYear) return std::nullopt;
  if (year < 1 || year > 9999 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  SYSTEMTIME result{};
  result.wYear = static_cast<WORD>(year);
  result.wMonth = static_cast<WORD>(month);
  result.wDay = static_cast<WORD>(day);
  result.wDayOfWeek = static_cast<WORD>(dayOfWeek(year, month, day));
  return result;
}

std::wstring shortDatePattern() { return std::wstring(deviceDateLocale().shortDate); }

std::wstring formatShortDate(const SYSTEMTIME& date) {
  return formatDate(deviceDateLocale(), deviceDateLocale().shortDate, date);
}

std::optional<SYSTEMTIME> parseShortDate(std::wstring_view text) {
  return parseDate(deviceDateLocale(), deviceDateLocale().shortDate, text);
}

std::vector<PictureRun> splitPicture(std::wstring_view picture, std::wstring_view letters) {
  std::vector<PictureRun> runs;
  auto literal = [&](wchar_t c) {
    if (runs.empty() || runs.back().letter != 0) runs.push_back({0, 0, {}});
    runs.back().literal.push_back(c);
  };
  for (size_t i = 0; i < picture.size();) {
    wchar_t c = picture[i];
    if (c == L'\'') {
      // 'text' is copied; '' is a quote, inside or outside quotes. An unclosed quote runs to the end.
      if (i + 1 < picture.size() && picture[i + 1] == L'\'') {
        literal(L'\'');
        i += 2;
        continue;
      }
      ++i;
      while (i < picture.size()) {
        if (picture[i] == L'\'') {
          if (i + 1 < picture.size() && picture[i + 1] == L'\'') {
            literal(L'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        literal(picture[i++]);
      }
      continue;
    }
    if (letters.find(c) == std::wstring_view::npos) {
      literal(c);
      ++i;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    runs.push_back({c, static_cast<int>(run), {}});
    i += run;
  }
  return runs;
}

}  // namespace device
