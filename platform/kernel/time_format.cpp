// GetTimeFormatW: a time of day in the picture of a device locale or of the caller.
#include <algorithm>
#include <string>
#include <vector>

#include "kernel/api_boundary.h"
#include "kernel/device.h"
#include "kernel/locale_dates.h"
#include "winerror.h"
#include "winnls.h"

namespace {

constexpr DWORD kKnownFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;

struct TimeLocale {
  LANGID language;
  const wchar_t* picture;
  const wchar_t* am;
  const wchar_t* pm;
};

const TimeLocale kTimeLocales[] = {
    {0x0409, L"h:mm:ss tt", L"AM", L"PM"},  // en-US
    {0x0809, L"HH:mm:ss", L"AM", L"PM"},    // en-GB
    {0x0407, L"HH:mm:ss", L"", L""},        // de-DE
    {0x040C, L"HH:mm:ss", L"", L""},        // fr-FR
    {0x0C0A, L"H:mm:ss", L"", L""},         // es-ES
};

const TimeLocale& timeLocaleFor(const device::DateLocale& locale) {
  for (const TimeLocale& t : kTimeLocales)
    if (t.language == locale.language) return t;
  return kTimeLocales[0];
}

enum class Part { Literal, Hour12, Hour24, Minute, Second, Marker };

struct Piece {
  Part part;
  int width;
  std::wstring literal;
};

std::vector<Piece> split(std::wstring_view picture) {
  std::vector<Piece> pieces;
  for (device::PictureRun& run : device::splitPicture(picture, L"hHmst")) {
    Part part = run.letter == 0      ? Part::Literal
                : run.letter == L'h' ? Part::Hour12
                : run.letter == L'H' ? Part::Hour24
                : run.letter == L'm' ? Part::Minute
                : run.letter == L's' ? Part::Second
                                     : Part::Marker;
    pieces.push_back(Piece{part, std::min(run.length, 2), std::move(run.literal)});
  }
  return pieces;
}

// A field the flags leave out goes with the separator written before it (or after it when it comes first).
void drop(std::vector<Piece>& pieces, Part part) {
  for (size_t i = 0; i < pieces.size();) {
    if (pieces[i].part != part) {
      ++i;
      continue;
    }
    pieces.erase(pieces.begin() + static_cast<long>(i));
    if (i > 0 && pieces[i - 1].part == Part::Literal) {
      pieces.erase(pieces.begin() + static_cast<long>(i - 1));
      --i;
    } else if (i < pieces.size() && pieces[i].part == Part::Literal) {
      pieces.erase(pieces.begin() + static_cast<long>(i));
    }
  }
}

}  // namespace

extern "C" int WINAPI GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat,
                                     LPWSTR lpTimeStr, int cchTime) {
  return device::guarded<int>(0, [&]() -> int {
    const device::DateLocale* locale = device::formattingLocale(Locale, lpTimeStr, cchTime);
    if (!locale) return 0;
    if ((dwFlags & ~kKnownFlags) != 0) return device::formattingFailure(ERROR_INVALID_FLAGS);
    SYSTEMTIME time = lpTime ? *lpTime : device::clock().localTime();
    if (time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999)
      return device::formattingFailure(ERROR_INVALID_PARAMETER);

    const TimeLocale& names = timeLocaleFor(*locale);
    std::vector<Piece> pieces = split(lpFormat ? std::wstring_view(lpFormat) : std::wstring_view(names.picture));
    if (dwFlags & TIME_NOMINUTESORSECONDS) drop(pieces, Part::Minute);
    if (dwFlags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) drop(pieces, Part::Second);
    if (dwFlags & (TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT)) drop(pieces, Part::Marker);
    bool force24 = (dwFlags & TIME_FORCE24HOURFORMAT) != 0;
    std::wstring text;
    for (const Piece& piece : pieces) {
      switch (piece.part) {
        case Part::Literal: text += piece.literal; break;
        case Part::Hour12: {
          int hour = force24 ? time.wHour : time.wHour % 12 == 0 ? 12 : time.wHour % 12;
          text += device::zeroPadded(hour, piece.width);
          break;
        }
        case Part::Hour24: text += device::zeroPadded(time.wHour, piece.width); break;
        case Part::Minute: text += device::zeroPadded(time.wMinute, piece.width); break;
        case Part::Second: text += device::zeroPadded(time.wSecond, piece.width); break;
        case Part::Marker: {
          std::wstring marker = time.wHour < 12 ? names.am : names.pm;
          text += piece.width == 1 ? marker.substr(0, 1) : marker;
          break;
        }
      }
    }
    return device::answerFormatted(text, lpTimeStr, cchTime);
  });
}
