// The large demo device's data, written as the files an owner would import from a desktop calendar and address book.
#include "large_demo.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "install.h"
#include "kernel/device.h"
#include "script.h"
#include "script_syntax.h"

namespace emulator {
namespace {

// Writes a calendar file and a contacts file of a chosen size and can import them into a new
// device. Names, dates and times are worked out from each item's index by remainders and fixed
// multipliers, with no random source. writeFile opens and checks the output, while the two writers
// only stream text into it. writeLargeDemoDevice puts the files in a temporary folder, runs one
// import line over them through Script, installs the programs and removes the folder.
constexpr int kSpanDays = 730;  // 2026 and 2027
constexpr const char* kSubjects[] = {"Team meeting", "Call with supplier", "Dentist", "Project review",
                                     "Lunch with Anna", "Budget planning", "Site visit", "Training"};
constexpr const char* kPlaces[] = {"Room 4", "Office", "Town centre", "", "Cafe Nord", "Head office"};
constexpr const char* kFirstNames[] = {"Anna", "Bernd", "Clara", "David", "Eva", "Felix", "Greta", "Hugo",
                                       "Ida", "Jonas", "Karin", "Lars", "Mia", "Nils", "Olga", "Paul"};
constexpr const char* kLastNames[] = {"Berg", "Dahl", "Ek", "Falk", "Holm", "Lind", "Nyman", "Ros",
                                      "Strand", "Vik", "Wall", "Zorn", "Alm", "Brink", "Sund", "Moberg"};

template <size_t N>
const char* pick(const char* const (&words)[N], int i) {
  // N is deduced from the array, so a list can change length without touching the callers. The
  // index wraps: 9 in the eight subjects gives the second, "Call with supplier".
  return words[static_cast<size_t>(i) % N];
}

// The day DAYS after 1 January 2026 as YYYYMMDD.
std::string dayAfterNewYear(int days) {
  // The loop takes whole months off days until the rest fits in one: 59 loses 31 and 28, stops in
  // March with 0 left and gives 20260301. Callers stay below 730, so the last day reached is
  // 20271231.
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 2026, month = 0;
  for (;;) {
    int length = kMonthDays[month] + (month == 1 && year % 4 == 0 ? 1 : 0);
    if (days < length) break;
    days -= length;
    if (++month == 12) month = 0, ++year;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month + 1, days + 1);
  return text;
}

// Minutes count from midnight and must stay below 1440, since nothing is carried into the next
// day: 495 gives T081500.
std::string clock(int minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "T%02d%02d00", minutes / 60, minutes % 60);
  return text;
}

void writeCalendar(std::ofstream& out, const LargeDemoSize& size) {
  out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Norvane//Large demo//EN\r\n";
  for (int i = 0; i < size.appointments; ++i) {
    // Spread evenly over the two years, in the working day, so every day has its share.
    int day = static_cast<int>(static_cast<long long>(i) * kSpanDays / size.appointments);
    // The operators run from left to right, so the division and multiplication round down to a
    // quarter of an hour. For i = 20, 740 % 660 is 80, rounded to 75, and 420 + 75 is 08:15. The
    // latest start is 17:45.
    int start = 7 * 60 + (i * 37) % (11 * 60) / 15 * 15;
    // Cycles through 30, 45, 60 and 75 minutes, so the latest end is 19:00, still on the same
    // date.
    int length = 30 + 15 * (i % 4);
    std::string date = dayAfterNewYear(day);
    out << "BEGIN:VEVENT\r\nUID:demo-appointment-" << i << "\r\nSUMMARY:" << pick(kSubjects, i) << ' ' << i
        << "\r\nDTSTART:" << date << clock(start) << "\r\nDTEND:" << date << clock(start + length) << "\r\n";
    // One of the places is empty; those appointments get no LOCATION line at all.
    if (*pick(kPlaces, i)) out << "LOCATION:" << pick(kPlaces, i) << "\r\n";
    if (i % 5 == 0) out << "CATEGORIES:Work\r\n";
    // The comma is escaped because iCalendar gives a bare comma in text a meaning of its own.
    out << "DESCRIPTION:Agenda\\, notes and papers for meeting " << i << "\r\nEND:VEVENT\r\n";
  }
  for (int i = 0; i < size.dailySeries; ++i) {
    // Rounded to five minutes: i = 5 gives 360 + 85, which is 07:25. The latest start is 19:55.
    int start = 6 * 60 + (i * 17) % (14 * 60) / 5 * 5;
    out << "BEGIN:VEVENT\r\nUID:demo-series-" << i << "\r\nSUMMARY:Daily " << pick(kSubjects, i + 3) << ' ' << i
        << "\r\nDTSTART:20260101" << clock(start) << "\r\nDTEND:20260101" << clock(start + 15)
        << "\r\nRRULE:FREQ=DAILY;UNTIL=20271231T235959\r\nEND:VEVENT\r\n";
  }
  for (int i = 0; i < size.tasks; ++i) {
    // Widened to long long because i * 730 would overflow an int beyond about 2.9 million items.
    // With 2000 tasks, number 1000 falls on day 365, 1 January 2027.
    int day = static_cast<int>(static_cast<long long>(i) * kSpanDays / size.tasks);
    // The priority cycles through 1, 5 and 9, which iCalendar ranks as high, medium and low.
    out << "BEGIN:VTODO\r\nUID:demo-task-" << i << "\r\nSUMMARY:Task " << i << ' ' << pick(kPlaces, i + 1)
        << "\r\nDUE;VALUE=DATE:" << dayAfterNewYear(day) << "\r\nPRIORITY:" << 1 + 4 * (i % 3) << "\r\n";
    if (i % 5 == 0) out << "STATUS:COMPLETED\r\n";
    out << "END:VTODO\r\n";
  }
  out << "END:VCALENDAR\r\n";
}

void writeContacts(std::ofstream& out, const LargeDemoSize& size) {
  for (int i = 0; i < size.contacts; ++i) {
    const char* first = pick(kFirstNames, i);
    // Moves on only after all 16 first names were used, so a pair of names repeats after 256
    // contacts; the number written beside it keeps them apart.
    const char* last = pick(kLastNames, i / 16);
    char birthday[48];
    // Skipping four characters drops the year 2026 and keeps month and day. As 2026 has no 29
    // February, the date exists in whatever year is put before it. For i = 1 the day is 254,
    // giving 19510912.
    std::snprintf(birthday, sizeof birthday, "%04d%s", 1950 + i % 50, dayAfterNewYear((i * 7919) % 365).c_str() + 4);
    out << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:demo-contact-" << i << "\r\nN:" << last << ' ' << i << ';' << first
        << ";;;\r\nFN:" << first << ' ' << last << ' ' << i << "\r\nTEL;TYPE=CELL:+46 70 " << 1000000 + i
        << "\r\nEMAIL:" << first << '.' << i << "@example.com\r\nBDAY:" << birthday << "\r\n";
    if (i % 10 == 0) out << "ANNIVERSARY:" << 1980 + i % 40 << dayAfterNewYear((i * 31) % 365).substr(4) << "\r\n";
    out << "END:VCARD\r\n";
  }
}

bool writeFile(const std::filesystem::path& file, const LargeDemoSize& size,
               void (*write)(std::ofstream&, const LargeDemoSize&), std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) write(out, size);
  // Flushing before the test brings out errors still waiting in the buffer, such as a full disk. A
  // stream that never opened fails here too.
  if (out.flush()) return true;
  *error = "cannot write " + file.string();
  return false;
}

}  // namespace

bool writeLargeDemoFiles(const std::filesystem::path& dir, const LargeDemoSize& size, std::string* error) {
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  if (failed) {
    *error = "cannot make " + dir.string() + ": " + failed.message();
    return false;
  }
  // Three of the counts share the calendar file, so it is left out only when all three are zero.
  if (size.appointments + size.dailySeries + size.tasks > 0 &&
      !writeFile(dir / "calendar.ics", size, writeCalendar, error))
    return false;
  return size.contacts == 0 || writeFile(dir / "contacts.vcf", size, writeContacts, error);
}

bool writeLargeDemoDevice(const std::filesystem::path& dir, const LargeDemoSize& size, std::string* error) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
    *error = dir.string() + " is not empty (a demo device is made in a new or empty folder)";
    return false;
  }
  char pattern[] = "/tmp/norvane-demo-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so pattern has to be a writable array.
  if (!mkdtemp(pattern)) {
    *error = "cannot make a folder for the demo's files";
    return false;
  }
  std::filesystem::path files = pattern;
  bool ok = writeLargeDemoFiles(files, size, error);
  std::string import = "import";
  // Names only the files that were written, since a part of size 0 has none.
  for (const char* name : {"calendar.ics", "contacts.vcf"})
    if (std::filesystem::exists(files / name)) import += " " + bareOrQuoted((files / name).string());
  device::OpenOptions options;
  options.clock = device::Clock::Mode::Real;
  if (ok && device::Device::open(dir, options, error)) {
    std::ostringstream quiet;
    // Without a file, import is still the bare verb, and an empty script is run instead.
    Script script(import == "import" ? "" : import, quiet);
    ok = script.run();
    if (!ok) *error = "demo data: " + script.failureMessage();
    ok = ok && installPrograms(error);
    device::Device::close();
  } else {
    ok = false;
  }
  // Must come after the script, which reads the files, and is reached whether or not the import
  // worked.
  std::filesystem::remove_all(files, ec);
  return ok;
}

}  // namespace emulator
