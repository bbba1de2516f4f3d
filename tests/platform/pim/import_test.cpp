// Import of calendar and address-book files as common programs write them, and of broken ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "../objstore/notification_recorder.h"
#include "../objstore/objstore_test_support.h"
#include "pim/import.h"
#include "user/input.h"
#include "pim_fixture.h"

using namespace pim_tests;
using pim::Kind;
using Names = std::vector<std::string>;

namespace {

const char* kGoogleCalendar = R"(BEGIN:VCALENDAR
PRODID:-//Google Inc//Google Calendar 70.9054//EN
VERSION:2.0
CALSCALE:GREGORIAN
X-WR-CALNAME:work
X-WR-TIMEZONE:America/New_York
BEGIN:VTIMEZONE
TZID:America/New_York
X-LIC-LOCATION:America/New_York
BEGIN:DAYLIGHT
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
DTSTART;TZID=America/New_York:20260112T090000
DTEND;TZID=America/New_York:20260112T093000
RRULE:FREQ=DAILY;COUNT=10
EXDATE;TZID=America/New_York:20260116T090000
DTSTAMP:20260110T120000Z
UID:standup-123@google.com
CLASS:PRIVATE
CATEGORIES:Work,Meetings
SUMMARY:Daily standup
LOCATION:Room 4\, second floor
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:This is an event reminder
TRIGGER:-P0DT0H10M0S
END:VALARM
END:VEVENT
BEGIN:VEVENT
DTSTART;TZID=America/New_York:20260115T110000
DTEND;TZID=America/New_York:20260115T113000
RECURRENCE-ID;TZID=America/New_York:20260115T090000
UID:standup-123@google.com
SUMMARY:Daily standup (moved)
END:VEVENT
BEGIN:VEVENT
DTSTART;TZID=America/New_York:20260112T090000
DTEND;TZID=America/New_York:20260112T100000
RRULE:FREQ=WEEKLY;BYDAY=MO
UID:weekly-5@google.com
SUMMARY:Weekly
END:VEVENT
BEGIN:VEVENT
DTSTART;VALUE=DATE:20260120
DTEND;VALUE=DATE:20260122
UID:offsite-9@google.com
SUMMARY:Offsite
END:VEVENT
END:VCALENDAR
)";

// Apple style: CRLF lines, folded text, a zone known by name only, a to-do list.
const char* kAppleCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Apple Inc.//macOS 14.0//EN\r\nCALSCALE:GREGORIAN\r\n"
    "BEGIN:VEVENT\r\nUID:6F1D-APPLE\r\nDTSTART;TZID=Europe/Berlin:20260116T100000\r\n"
    "DTEND;TZID=Europe/Berlin:20260116T113000\r\nSUMMARY:Dentist appointment with a rather long subjec\r\n"
    " t that was folded\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:TODO-1\r\nSUMMARY:File taxes\r\nDUE;VALUE=DATE:20260415\r\nPRIORITY:1\r\n"
    "DESCRIPTION:Forms A\\, B and C\\nin the blue folder\r\n"
    "CATEGORIES:Personal\r\nEND:VTODO\r\n"
    "BEGIN:VTODO\r\nUID:TODO-2\r\nSUMMARY:Old chore\r\nSTATUS:COMPLETED\r\nPRIORITY:9\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n";

const char* kContacts3 = R"(BEGIN:VCARD
VERSION:3.0
PRODID:-//Apple Inc.//iPhone OS 17.0//EN
N:Appleseed;Johnny;;;
FN:Johnny Appleseed
ORG:Apple Inc.;
EMAIL;type=INTERNET;type=HOME;type=pref:johnny@example.com
EMAIL;type=INTERNET;type=WORK:j.appleseed@example.org
TEL;type=CELL;type=VOICE;type=pref:+1 555 0100
TEL;type=HOME;type=VOICE:+1 555 0101
TEL;type=HOME;type=VOICE:+1 555 0102
BDAY:1980-05-02
item1.X-ABDATE;type=pref:2005-06-10
item1.X-ABLabel:_$!<Anniversary>!$_
CATEGORIES:Friends,Family
NOTE:Met at the orchard\, 2019
UID:card-1
END:VCARD
BEGIN:VCARD
VERSION:2.1
N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:M=C3=BCller;J=C3=BCrgen
TEL;CELL;VOICE:0170 1234567
X-ANNIVERSARY:19990909
END:VCARD
)";

const char* kContacts4 = R"(BEGIN:VCARD
VERSION:4.0
FN:Ada Lovelace
N:Lovelace;Ada;;;
BDAY:--1210
ANNIVERSARY:18350708
TEL;VALUE=uri;TYPE="cell,voice":tel:+44-20-7946-0000
EMAIL:ada@example.net
END:VCARD
)";

class ImportTest : public PimTest {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& text) {
    auto path = deviceDir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  bool import(const std::vector<std::filesystem::path>& files, std::string* error, bool strict = false) {
    pim::ImportSummary summary;
    return pim::importFiles(files, &summary, error, nullptr, strict);
  }
  const objstore::Record& only(Kind kind, const std::wstring& restriction) {
    std::string error;
    auto parsed = pim::Restriction::parse(kind, restriction, &error);
    auto found = pim::query(kind, &*parsed, false);
    EXPECT_EQ(found.size(), 1u) << device::narrow(restriction);
    static const objstore::Record none;
    return found.empty() ? none : *pim::openStore()->record(found[0].oid);
  }
  static std::wstring text(const objstore::Record& r, CEPROPID id) {
    const auto* p = objstore::findProperty(r, id);
    return p ? p->text : L"(unset)";
  }
  static std::string date(const objstore::Record& r, CEPROPID id) {
    const auto* p = objstore::findProperty(r, id);
    return p ? pim::formatDateTime(p->real) : "(unset)";
  }
};

TEST_F(ImportTest, GoogleCalendarWithZoneRecurrenceExceptionAndMovedOccurrence) {
  std::string error;
  ASSERT_TRUE(import({write("work.ics", kGoogleCalendar)}, &error)) << error;
  // 09:00 in New York is 14:00 on this UTC device; the 15th moved to 11:00 (16:00 here), the 16th is off.
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 1/17/2026 AND [End] >= 1/14/2026", true),
            (Names{"Daily standup@2026-01-14 14:00", "Daily standup (moved)@2026-01-15 16:00",
                   "Daily standup@2026-01-17 14:00"}));
  // The series repeats on New York's clock: after its summer time begins (8 March) 09:00 there is 13:00 here.
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 3/10/2026 AND [End] >= 3/9/2026 AND [Subject] = 'Weekly'", true),
            (Names{"Weekly@2026-03-09 13:00"}));
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 1/12/2026 AND [End] >= 1/12/2026 AND [Subject] = 'Weekly'", true),
            (Names{"Weekly@2026-01-12 14:00"}));
  const auto& standup = only(Kind::Appointment, L"[Subject] = 'Daily standup'");
  EXPECT_EQ(text(standup, pim::kLocation), L"Room 4, second floor");
  EXPECT_EQ(text(standup, pim::kCategories), L"Work, Meetings");
  EXPECT_EQ(objstore::findProperty(standup, pim::kSensitivity)->number, 2);
  EXPECT_EQ(objstore::findProperty(standup, pim::kReminderSet)->number, 1);
  EXPECT_EQ(objstore::findProperty(standup, pim::kReminderMinutes)->number, 10);
  EXPECT_FALSE(objstore::findProperty(standup, pim::kNotes));  // the alarm's description is not the event's
  // An all-day event over two days is found on those two days only.
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 1/21/2026 AND [End] >= 1/21/2026 AND [AllDayEvent] = 1"),
            Names{"Offsite@2026-01-20 00:00"});
  EXPECT_EQ(find(Kind::Appointment, L"[Start] <= 1/22/2026 AND [End] >= 1/22/2026"), Names{});
  // New categories are listed once each.
  const auto* categories = pim::openStore()->findDatabase(L"\\Categories Database");
  EXPECT_EQ(categories->records.size(), 2u);
}

TEST_F(ImportTest, AppleCalendarWithNamedZoneAndTasks) {
  std::string error;
  ASSERT_TRUE(import({write("home.ics", kAppleCalendar)}, &error)) << error;
  const auto& dentist = only(Kind::Appointment, L"[Oid] <> 0");
  EXPECT_EQ(text(dentist, pim::kSubject), L"Dentist appointment with a rather long subject that was folded");
  EXPECT_EQ(date(dentist, pim::kStart), "2026-01-16 09:00");
  EXPECT_EQ(date(dentist, pim::kEnd), "2026-01-16 10:30");
  const auto& taxes = only(Kind::Task, L"[Subject] = 'File taxes'");
  EXPECT_EQ(date(taxes, pim::kDueDate), "2026-04-15 00:00");
  EXPECT_EQ(objstore::findProperty(taxes, pim::kImportance)->number, 2);
  EXPECT_EQ(objstore::findProperty(taxes, pim::kComplete)->number, 0);
  EXPECT_EQ(text(taxes, pim::kNotes), L"Forms A, B and C\nin the blue folder");
  const auto& chore = only(Kind::Task, L"[Complete] = 1");
  EXPECT_EQ(text(chore, pim::kSubject), L"Old chore");
  EXPECT_EQ(objstore::findProperty(chore, pim::kImportance)->number, 0);
  EXPECT_FALSE(objstore::findProperty(chore, pim::kDueDate));
}

TEST_F(ImportTest, OutlookZoneDefinedInTheFileOnly) {
  const char* outlook =
      "BEGIN:VCALENDAR\r\nPRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN\r\nVERSION:2.0\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
      "BEGIN:STANDARD\r\nDTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
      "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
      "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
      "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VEVENT\r\nUID:040000008200E00074C5B7101A82E008\r\nSUMMARY;LANGUAGE=de-de:Besprechung\r\n"
      "DTSTART;TZID=\"W. Europe Standard Time\":20260716T100000\r\n"
      "DTEND;TZID=\"W. Europe Standard Time\":20260716T110000\r\nCLASS:PUBLIC\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  std::string error;
  ASSERT_TRUE(import({write("outlook.ics", outlook)}, &error)) << error;
  // Summer time there: 10:00 is 08:00 on this UTC device.
  const auto& meeting = only(Kind::Appointment, L"[Subject] = 'Besprechung'");
  EXPECT_EQ(date(meeting, pim::kStart), "2026-07-16 08:00");
  EXPECT_FALSE(objstore::findProperty(meeting, pim::kSensitivity));
}

TEST_F(ImportTest, VCardsOfThreeVersions) {
  std::string error;
  ASSERT_TRUE(import({write("a.vcf", kContacts3), write("b.vcf", kContacts4)}, &error)) << error;
  const auto& johnny = only(Kind::Contact, L"[LastName] = 'Appleseed'");
  EXPECT_EQ(text(johnny, pim::kFirstName), L"Johnny");
  EXPECT_EQ(text(johnny, pim::kCompany), L"Apple Inc.");
  EXPECT_EQ(text(johnny, pim::kMobile), L"+1 555 0100");
  EXPECT_EQ(text(johnny, pim::kHomePhone), L"+1 555 0101");
  EXPECT_EQ(text(johnny, pim::kHome2Phone), L"+1 555 0102");
  EXPECT_EQ(text(johnny, pim::kEmail1), L"johnny@example.com");
  EXPECT_EQ(text(johnny, pim::kEmail2), L"j.appleseed@example.org");
  EXPECT_EQ(text(johnny, pim::kEmail3), L"(unset)");
  EXPECT_EQ(date(johnny, pim::kBirthday), "1980-05-02 00:00");
  EXPECT_EQ(date(johnny, pim::kAnniversary), "2005-06-10 00:00");
  EXPECT_EQ(text(johnny, pim::kCategories), L"Friends, Family");
  EXPECT_EQ(text(johnny, pim::kNotes), L"Met at the orchard, 2019");

  const auto& juergen = only(Kind::Contact, L"[MobileTelephoneNumber] = '0170 1234567'");
  EXPECT_EQ(text(juergen, pim::kLastName), L"Müller");
  EXPECT_EQ(text(juergen, pim::kFirstName), L"Jürgen");
  EXPECT_EQ(date(juergen, pim::kAnniversary), "1999-09-09 00:00");

  const auto& ada = only(Kind::Contact, L"[FirstName] = 'Ada'");
  EXPECT_EQ(text(ada, pim::kMobile), L"+44-20-7946-0000");
  EXPECT_EQ(date(ada, pim::kBirthday), "1604-12-10 00:00");
  EXPECT_EQ(date(ada, pim::kAnniversary), "1835-07-08 00:00");

  EXPECT_EQ(find(Kind::Contact, L"[Birthday] <> 1/1/1900 OR [Birthday] = 1/1/1900"), (Names{"Johnny", "Ada"}));
  EXPECT_EQ(find(Kind::Contact, L"[Anniversary] <> 1/1/1900 OR [Anniversary] = 1/1/1900 "),
            (Names{"Johnny", "Jürgen", "Ada"}));
}

TEST_F(ImportTest, ImportingAgainUpdatesInsteadOfDuplicating) {
  std::string error;
  auto calendar = write("work.ics", kGoogleCalendar);
  auto cards = write("a.vcf", kContacts3);
  ASSERT_TRUE(import({calendar, cards}, &error)) << error;
  auto before = find(Kind::Appointment, L"[Oid] <> 0");
  ASSERT_EQ(before.size(), 4u);
  pim::ImportSummary summary;
  ASSERT_TRUE(pim::importFiles({calendar, cards}, &summary, &error)) << error;
  EXPECT_EQ(summary.created, 0u);
  EXPECT_EQ(summary.updated, 6u);
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] <> 0"), before);
  EXPECT_EQ(find(Kind::Contact, L"[Oid] <> 0").size(), 2u);
}

TEST_F(ImportTest, StrictImportRefusesAFileForAnyFaultAndChangesNothing) {
  std::string error;
  ASSERT_TRUE(import({write("a.vcf", kContacts3)}, &error)) << error;
  auto snapshot = [&] {
    return std::make_tuple(find(Kind::Appointment, L"[Oid] <> 0"), find(Kind::Task, L"[Oid] <> 0"),
                           find(Kind::Contact, L"[Oid] <> 0"),
                           pim::openStore()->findDatabase(L"\\Categories Database")->records.size());
  };
  auto before = snapshot();
  struct Row {
    const char* name;
    std::string text;
    std::string expected;  // the start of the message
  } rows[] = {
      {"unended.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T100000\nEND:VCALENDAR\n",
       "unended.ics:4: END:VCALENDAR where END:VEVENT was expected"},
      {"baddate.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:x\nDTSTART:2026-01-01\nEND:VEVENT\nEND:VCALENDAR\n",
       "baddate.ics:4: '2026-01-01' is not a date or date-time in DTSTART"},
      {"badrule.ics",
       "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T100000\nRRULE:FREQ=OFTEN\nEND:VEVENT\nEND:VCALENDAR\n",
       "badrule.ics:4: 'FREQ=OFTEN' is not a recurrence rule"},
      {"zone.ics",
       "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;TZID=Mars/Olympus:20260101T100000\nEND:VEVENT\nEND:VCALENDAR\n",
       "zone.ics:3: unknown time zone 'Mars/Olympus'"},
      {"nostart.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:x\nEND:VEVENT\nEND:VCALENDAR\n",
       "nostart.ics:2: VEVENT without DTSTART"},
      {"garbage.ics", "hello world\n", "garbage.ics:1: expected ':' after HELLO"},
      {"bday.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:A;B\nBDAY:yesterday\nEND:VCARD\n",
       "bday.vcf:4: 'yesterday' is not a date in BDAY"},
      {"open.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:A;B\n", "open.vcf:1: BEGIN:VCARD is never ended"},
      {"empty.vcf", "", "empty.vcf:1: not a vCard file"},
      // A line that is not NAME:VALUE is told before any other fault, wherever it is in the file.
      {"late.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:x\nDTSTART:2026-01-01\nEND:VEVENT\nhello world\nEND:VCALENDAR\n",
       "late.ics:6: expected ':' after HELLO"},
      {"late.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:A;B\nBDAY:yesterday\nEND:VCARD\nhello\n", "late.vcf:6: expected ':' after HELLO"},
  };
  for (const Row& row : rows) {
    // Each broken file comes after a good one: the good one must not be written either.
    auto good = write("good.ics", kAppleCalendar);
    EXPECT_FALSE(import({good, write(row.name, row.text)}, &error, true)) << row.name;
    std::string expected = (deviceDir / row.expected).string();
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    EXPECT_EQ(snapshot(), before) << row.name;
  }
  EXPECT_FALSE(import({deviceDir / "missing.ics"}, &error));
  EXPECT_FALSE(import({write("notes.txt", "x")}, &error));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportTest, StructuralFaultsRefuseTheWholeFileEvenWhenLenient) {
  struct Row {
    const char* name;
    std::string text;
    std::string expected;
  } rows[] = {
      {"unended.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T100000\nEND:VCALENDAR\n",
       "unended.ics:4: END:VCALENDAR where END:VEVENT was expected"},
      {"never.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T100000\nEND:VEVENT\n",
       "never.ics:1: BEGIN:VCALENDAR is never ended"},
      {"bare.ics", "BEGIN:VEVENT\nDTSTART:20260101T100000\nEND:VEVENT\n", "bare.ics:1: expected BEGIN:VCALENDAR"},
      {"garbage.ics", "BEGIN:VCALENDAR\nhello world\nEND:VCALENDAR\n", "garbage.ics:2: expected ':' after HELLO"},
      {"late.ics", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260101T100000\nEND:VCALENDAR\n\n hello\nworld\n",
       "late.ics:7: expected ':' after WORLD"},
      {"open.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:A;B\n", "open.vcf:1: BEGIN:VCARD is never ended"},
  };
  std::string error;
  for (const Row& row : rows) {
    EXPECT_FALSE(import({write("good.ics", kAppleCalendar), write(row.name, row.text)}, &error)) << row.name;
    std::string expected = (deviceDir / row.expected).string();
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    EXPECT_EQ(find(Kind::Appointment, L"[Oid] <> 0"), Names{}) << row.name;
  }
}

TEST_F(ImportTest, LenientImportSkipsWhatTheDeviceCannotHoldAndSaysSo) {
  std::string calendar =
      "BEGIN:VCALENDAR\nVERSION:2.0\n"
      "BEGIN:VEVENT\nUID:1\nSUMMARY:Kept\nDTSTART:20260120T100000\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:2\nSUMMARY:No start\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:3\nSUMMARY:Bad date\nDTSTART:2026-01-21\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:4\nSUMMARY:Backwards\nDTSTART:20260122T100000\nDTEND:20260122T090000\nEND:VEVENT\n"
      "BEGIN:VTODO\nUID:5\nSUMMARY:Kept task\nEND:VTODO\n"
      "END:VCALENDAR\n";
  std::string cards =
      "BEGIN:VCARD\nVERSION:3.0\nN:Kept;Ann\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:3.0\nN:Gone;Bob\nBDAY:yesterday\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:9.9\nN:Gone;Cy\nEND:VCARD\n";
  auto ics = write("mixed.ics", calendar), vcf = write("mixed.vcf", cards);
  pim::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(pim::importFiles({ics, vcf}, &summary, &error)) << error;
  std::string f = ics.string(), g = vcf.string();
  EXPECT_EQ(summary.warnings, (std::vector<std::string>{
                                  f + ":8: VEVENT without DTSTART; skipped",
                                  f + ":15: '2026-01-21' is not a date or date-time in DTSTART; skipped",
                                  f + ":20: the event ends before it starts; skipped",
                                  g + ":8: 'yesterday' is not a date in BDAY; skipped",
                                  g + ":11: unsupported vCard version 9.9; skipped",
                              }));
  EXPECT_EQ(summary.skipped, 5u);
  EXPECT_EQ(summary.appointments + summary.tasks + summary.contacts, 3u);
  EXPECT_EQ((std::vector<size_t>{summary.appointments, summary.tasks, summary.contacts}), (std::vector<size_t>{1, 1, 1}));
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] <> 0"), Names{"Kept@2026-01-20 10:00"});
  EXPECT_EQ(find(Kind::Task, L"[Oid] <> 0"), Names{"Kept task"});
  EXPECT_EQ(find(Kind::Contact, L"[Oid] <> 0"), Names{"Ann"});
}

TEST_F(ImportTest, AnItemGivenTwiceIsWrittenOnceWithWhatCameLast) {
  // One UID in two files, an event without UID (found again by its fields) and a card with two birthdays.
  auto first = write("first.ics",
                     "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:same\nSUMMARY:Draft\nCATEGORIES:Old\nDTSTART:20260120T100000\n"
                     "END:VEVENT\nBEGIN:VEVENT\nSUMMARY:No UID\nCATEGORIES:Loose\nDTSTART:20260121T100000\nEND:VEVENT\n"
                     "END:VCALENDAR\n");
  auto second = write("second.ics",
                      "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:same\nSUMMARY:Final\nCATEGORIES:New\n"
                      "DTSTART:20260122T100000\nEND:VEVENT\nEND:VCALENDAR\n");
  auto cards = write("twice.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:Twice;Tim\nBDAY:1990-01-01\nBDAY:1991-02-02\nEND:VCARD\n");
  pim::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(pim::importFiles({first, second, cards}, &summary, &error)) << error;
  EXPECT_EQ(summary.created, 3u);
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] <> 0"), (Names{"No UID@2026-01-21 10:00", "Final@2026-01-22 10:00"}));
  EXPECT_EQ(text(only(Kind::Appointment, L"[Subject] = 'Final'"), pim::kCategories), L"New");
  const auto& tim = only(Kind::Contact, L"[FirstName] = 'Tim'");
  EXPECT_EQ(date(tim, pim::kBirthday), "1991-02-02 00:00");
  EXPECT_EQ(std::count_if(tim.begin(), tim.end(), [](const auto& p) { return p.id == pim::kBirthday; }), 1);

  ASSERT_TRUE(pim::importFiles({first, second, cards}, &summary, &error)) << error;
  EXPECT_EQ(summary.created, 0u);
  EXPECT_EQ(summary.updated, 3u);
  EXPECT_EQ(find(Kind::Appointment, L"[Oid] <> 0").size(), 2u);
}

TEST_F(ImportTest, ZonesRulesAndSeparatorsAsProducersWriteThem) {
  std::string calendar =
      "BEGIN:VCALENDAR\nVERSION:2.0\n"
      // Outlook's own zone name with no VTIMEZONE: the device's local time (UTC here), warned once.
      "BEGIN:VEVENT\nUID:1\nSUMMARY:Outlook\nDTSTART;TZID=Western/Central Europe:20260120T100000\n"
      "DTEND;TZID=Western/Central Europe:20260120T110000\nEND:VEVENT\n"
      // A rule with escaped separators is the rule it means.
      "BEGIN:VEVENT\nUID:2\nSUMMARY:Escaped\nDTSTART:20260201T080000\nRRULE:FREQ=DAILY\\;COUNT=3\nEND:VEVENT\n"
      // Finer than daily, or another calendar: its first occurrence only.
      "BEGIN:VEVENT\nUID:3\nSUMMARY:Seconds\nDTSTART:20260301T080000\nRRULE:FREQ=SECONDLY\n"
      "EXDATE:20260301T080001\nEND:VEVENT\n"
      "BEGIN:VEVENT\nUID:4\nSUMMARY:Hebrew\nDTSTART:20260302T080000\nRRULE:RSCALE=HEBREW;FREQ=YEARLY\nEND:VEVENT\n"
      "END:VCALENDAR\n";
  auto ics = write("producers.ics", calendar);
  pim::ImportSummary summary;
  std::string error;
  ASSERT_TRUE(pim::importFiles({ics}, &summary, &error)) << error;
  std::string f = ics.string();
  EXPECT_EQ(summary.warnings,
            (std::vector<std::string>{
                f + ":6: unknown time zone 'Western/Central Europe'; its times are read as the device's local time",
                f + ":19: FREQ=SECONDLY is finer than daily; imported as a single appointment",
                f + ":26: RSCALE=HEBREW is not the Gregorian calendar; imported as a single appointment"}));
  EXPECT_EQ(summary.skipped, 0u);
  EXPECT_EQ(find(Kind::Appointment, L"[Start] >= 1/1/2026 AND [Start] < 1/1/2028", true),
            (Names{"Outlook@2026-01-20 10:00", "Escaped@2026-02-01 08:00", "Escaped@2026-02-02 08:00",
                   "Escaped@2026-02-03 08:00", "Seconds@2026-03-01 08:00", "Hebrew@2026-03-02 08:00"}));
  EXPECT_EQ(find(Kind::Appointment, L"[IsRecurring] = 1"), Names{"Escaped@2026-02-01 08:00"});
  // Strict: the unknown zone refuses the file.
  EXPECT_FALSE(import({ics}, &error, true));
  EXPECT_EQ(error, f + ":6: unknown time zone 'Western/Central Europe'");
}

TEST_F(ImportTest, ErrorLinesShowAShortPrintableExcerpt) {
  std::string huge(1 << 20, 'x');
  std::string calendar = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:" + huge + "\r\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  std::string error;
  EXPECT_FALSE(import({write("huge.ics", calendar)}, &error, true));
  EXPECT_EQ(error, (deviceDir / "huge.ics").string() + ":3: '" + std::string(40, 'x') +
                       "...' is not a date or date-time in DTSTART");
}

TEST_F(ImportTest, NewCategoriesAreRecordsOfTheCategoriesDatabaseAndAreAnnounced) {
  // Found and read as the plug-in does: enumerate, match the name, open by identifier, read the count.
  HANDLE find = CeFindFirstDatabase(0);
  CEOID categoriesOid = 0;
  while (CEOID oid = CeFindNextDatabase(find)) {
    CEOIDINFO info;
    ASSERT_TRUE(CeOidGetInfo(oid, &info));
    if (std::wstring(info.infDatabase.szDbaseName).find(L"Categories Database") != std::wstring::npos)
      categoriesOid = oid;
  }
  CloseHandle(find);
  ASSERT_NE(categoriesOid, 0u);
  HWND window = objstore_tests::createRecordingWindow();
  objstore_tests::receivedNotifications().clear();
  CENOTIFYREQUEST request = objstore_tests::notifyRequest(window, 4);
  CEGUID volume = objstore_tests::objectStoreVolume();
  CEOID oid = categoriesOid;
  HANDLE categories = CeOpenDatabaseEx(&volume, &oid, nullptr, 0, CEDB_AUTOINCREMENT, &request);
  ASSERT_NE(categories, INVALID_HANDLE_VALUE);

  std::string error;
  ASSERT_TRUE(import({write("home.ics", kAppleCalendar), write("a.vcf", kContacts3)}, &error)) << error;
  user::pumpUntilIdle();
  EXPECT_EQ(objstore_tests::receivedNotifications().size(), 3u);  // Personal, Friends, Family
  for (const auto& n : objstore_tests::receivedNotifications()) {
    EXPECT_EQ(n.tag, 4u);
    EXPECT_EQ(n.kind, UINT(DB_CEOID_CREATED));
  }

  CEOIDINFO info;
  ASSERT_TRUE(CeOidGetInfo(categoriesOid, &info));
  ASSERT_EQ(CeSeekDatabase(categories, CEDB_SEEK_BEGINNING, 0, nullptr) != 0, true);
  LPBYTE buffer = nullptr;
  DWORD size = 0;
  std::vector<std::wstring> names;
  for (WORD i = 0; i < info.infDatabase.wNumRecords; ++i) {
    WORD count = 0;
    ASSERT_NE(CeReadRecordPropsEx(categories, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), 0u);
    auto* props = reinterpret_cast<CEPROPVAL*>(buffer);
    for (WORD j = 0; j < count; ++j)
      if (TypeFromPropID(props[j].propid) == CEVT_LPWSTR) names.push_back(props[j].val.lpwstr);
  }
  LocalFree(buffer);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Personal", L"Friends", L"Family"}));
  CloseHandle(categories);
}

}  // namespace
