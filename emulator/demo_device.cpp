// The demo device's week: meetings, an all-day event, a trip, private and untitled appointments, tasks in
// every state and contacts with coming birthdays and an anniversary.
#include "demo_device.h"

#include <cstdio>
#include <sstream>

#include "install.h"
#include "kernel/device.h"
#include "script.h"

namespace emulator {
namespace {

// Builds a small set of appointments, tasks and contacts as scenario text and runs it in a newly
// opened device. demoLines turns three tables of day offsets into "pim add" lines, with dayFrom
// making each offset a date counted from the given today. writeDemoDevice has to open the device
// before it asks for the lines, because today comes from the device's clock; then it runs them as
// one Script, installs the programs and closes the device.
constexpr int64_t kDayMs = 86'400'000;

// The local date DAYS after TODAY, at noon so a daylight-saving change never moves it to another day.
SYSTEMTIME dayFrom(const SYSTEMTIME& today, int days) {
  SYSTEMTIME noon = today;
  noon.wHour = 12;
  noon.wMinute = noon.wSecond = noon.wMilliseconds = 0;
  // The sum is in UTC milliseconds, so month and year ends need no handling here: 30 December plus
  // 3 comes back as 2 January. Across a clock change noon comes back as 11:00 or 13:00, so callers
  // use only the date part.
  return device::utcMsToLocal(device::localToUtcMs(noon) + days * kDayMs);
}

std::string dayText(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string date(const SYSTEMTIME& day) { return dayText(day.wYear, day.wMonth, day.wDay); }

// The same day and month in a leap year long ago, so 29 February is a birthday too.
std::string anniversaryOf(const SYSTEMTIME& day, int leapYear) { return dayText(leapYear, day.wMonth, day.wDay); }

// "field=value" as one scenario word.
std::string field(const std::string& name, const std::string& value) { return quote(name + "=" + value); }

struct Appointment {
  const char* subject;
  int day;  // from today
  const char* start;
  // Counted from today as well, not from the start day: the night train leaves on day 1 and
  // arrives on day 2.
  int endDay;
  const char* end;
  // Appended to the line as it stands, so a value with blanks needs its own quotes here.
  const char* extra;  // further field words
};

}  // namespace

std::vector<std::string> demoLines(const SYSTEMTIME& today) {
  auto on = [&](int days) { return date(dayFrom(today, days)); };
  std::vector<std::string> lines;
  const Appointment appointments[] = {
      // The daily stand-up on weekdays, cancelled tomorrow.
      {"Team stand-up", -7, "09:00", -7, "09:15",
       "location=\"Room 4.12\" categories=Work rrule=FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"},
      {"Lunch with Sam", 0, "12:30", 0, "13:30", "location=\"Cafe Central\" categories=Personal"},
      {"Dentist", 0, "16:30", 0, "17:00", "location=\"Dr. Weber\" private=1 reminder=1"},
      {"Night train to Vienna", 1, "22:30", 2, "07:10", "location=\"Central Station\" categories=Travel"},
      {"Company offsite", 2, "00:00", 2, "23:59", "allday=1 categories=Work"},
      {"", 3, "12:00", 3, "13:00", "location=\"Market square\""},
      {"Project review", 4, "14:00", 4, "15:30", "location=\"Board room\" categories=\"Work, Meetings\""},
      {"Yoga", 5, "18:00", 5, "19:00", "categories=Personal reminder=1"},
  };
  for (const Appointment& a : appointments) {
    // Date and time are joined by a blank, so each pair has to go through field to stay one word
    // of the line.
    std::string line = "pim add appointment " + field("subject", a.subject) + " " +
                       field("start", on(a.day) + " " + a.start) + " " + field("end", on(a.endDay) + " " + a.end) +
                       " " + a.extra;
    // The exception names one occurrence by its start, so 09:00 has to match the start time in the
    // table. On a Friday or Saturday tomorrow is a day the weekday rule leaves out anyway.
    if (std::string(a.subject) == "Team stand-up") line += " " + field("exdate", on(1) + " 09:00");
    lines.push_back(line);
  }
  struct Task {
    const char* subject;
    // From today; a negative number is a day already past, as -3 for the passport.
    int due;
    // From 0 to 2, the range readFields accepts for importance.
    int importance;
    int complete;
    const char* categories;
  };
  const Task tasks[] = {
      {"Renew passport", -3, 2, 0, "Personal"}, {"Send invoice to Miller", 0, 1, 0, "Work"},
      {"Book summer holiday", 6, 0, 0, "Travel"}, {"Pay rent", -1, 1, 1, "Personal"},
      {"Prepare slides", 3, 2, 0, "Work"},
  };
  for (const Task& t : tasks)
    lines.push_back("pim add task " + field("subject", t.subject) + " " + field("due", on(t.due)) + " importance=" +
                    std::to_string(t.importance) + " complete=" + std::to_string(t.complete) + " " +
                    field("categories", t.categories));
  struct Contact {
    const char* first;
    const char* last;
    int day;
    bool anniversary;
    int leapYear;
    const char* details;
  };
  const Contact contacts[] = {
      {"Anna", "Berger", 0, false, 1988, "mobile=\"+43 660 123 4567\" email1=anna@example.org"},
      {"Ben", "Carter", 1, false, 1984, "company=\"Carter & Sons\" mobile=\"+44 7700 900123\""},
      {"Clara", "Dietz", 6, false, 1992, "home=\"+49 30 1234567\" categories=Family"},
      {"David", "Fischer", 3, true, 2012, "email1=david.fischer@example.net categories=Family"},
  };
  for (const Contact& c : contacts) {
    // The offset sets how soon the day comes round and the year only how long ago it began:
    // Clara's 6 and 1992 give the date six days ahead, written with 1992.
    std::string day = anniversaryOf(dayFrom(today, c.day), c.leapYear);
    lines.push_back("pim add contact " + field("first", c.first) + " " + field("last", c.last) + " " +
                    field(c.anniversary ? "anniversary" : "birthday", day) + " " + c.details);
  }
  return lines;
}

bool writeDemoDevice(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
    *error = dir.string() + " is not empty (a demo device is made in a new or empty folder)";
    return false;
  }
  device::OpenOptions options;
  options.clock = device::Clock::Mode::Real;
  if (!device::Device::open(dir, options, error)) return false;
  std::ostringstream quiet;
  std::string text;
  // Needs the open device, whose clock says what today is.
  for (const std::string& line : demoLines(device::clock().localTime())) text += line + "\n";
  Script script(text, quiet);
  bool ok = script.run();
  if (!ok) *error = "demo data: " + script.failureMessage();
  // Runs only after the script succeeded, so an earlier reason in error is not overwritten.
  ok = ok && installPrograms(error);
  // Reached on success and failure alike; the returns above leave before a device is open.
  device::Device::close();
  return ok;
}

}  // namespace emulator
