// The demo device's week around a known today: every kind of appointment, task and contact it promises.
#include <gtest/gtest.h>

#include <sstream>

#include "demo_device.h"
#include "script.h"
#include "support/device_fixture.h"

namespace emulator {
namespace {

class DemoDeviceTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    setLocalTime(2026, 2, 27, 8, 0);  // a Friday; next week crosses into March
    std::string lines;
    for (const auto& line : demoLines(device::clock().localTime())) lines += line + "\n";
    ASSERT_TRUE(run(lines)) << failure;
  }
  bool run(const std::string& text) {
    out.str("");
    Script script(text, out);
    bool ok = script.run();
    failure = script.failureMessage();
    return ok;
  }
  std::string find(const std::string& folder, const std::string& restriction, bool recurrences = false) {
    EXPECT_TRUE(run("pim find " + folder + " " + quote(restriction) + (recurrences ? " --recurrences" : "")))
        << failure;
    return out.str();
  }
  std::ostringstream out;
  std::string failure;
};

TEST_F(DemoDeviceTest, HoldsAWeekOfAppointmentsOfEveryKind) {
  // The weekday stand-up repeats from a week ago and skips tomorrow, a Saturday anyway, and Monday is there.
  std::string standUps =
      find("calendar", "[Start] >= 2/27/2026 AND [Start] < 3/6/2026 AND [Subject] = \"Team stand-up\"", true);
  EXPECT_NE(standUps.find("2026-02-27 09:00"), std::string::npos) << standUps;
  EXPECT_NE(standUps.find("2026-03-02 09:00"), std::string::npos) << standUps;
  EXPECT_EQ(standUps.find("2026-02-28 09:00"), std::string::npos) << standUps;
  EXPECT_NE(find("calendar", "[AllDayEvent] = 1").find("Company offsite\t2026-03-01 00:00"), std::string::npos);
  EXPECT_NE(find("calendar", "[Subject] = \"Night train to Vienna\"").find("2026-02-28 22:30\t2026-03-01 07:10"),
            std::string::npos);
  EXPECT_NE(find("calendar", "[Sensitivity] = 2 AND [ReminderSet] = 1").find("Dentist\t2026-02-27 16:30"),
            std::string::npos);
  EXPECT_NE(find("calendar", "[Start] >= 3/2/2026 12:00 AND [Start] < 3/2/2026 13:00").find("\t\t2026-03-02 12:00"),
            std::string::npos);  // the appointment without a subject
}

TEST_F(DemoDeviceTest, HoldsTasksOverdueDueTodayLaterAndDone) {
  EXPECT_NE(find("tasks", "[DueDate] < 2/27/2026 AND [Complete] = 0").find("Renew passport"), std::string::npos);
  EXPECT_NE(find("tasks", "[DueDate] = 2/27/2026").find("Send invoice to Miller"), std::string::npos);
  EXPECT_NE(find("tasks", "[DueDate] > 2/27/2026").find("Book summer holiday\t2026-03-05"), std::string::npos);
  EXPECT_NE(find("tasks", "[Complete] = 1").find("Pay rent"), std::string::npos);
  EXPECT_NE(find("tasks", "[Importance] = 2").find("Renew passport"), std::string::npos);
  EXPECT_NE(find("tasks", "[Categories] = \"Travel\"").find("Book summer holiday"), std::string::npos);
}

TEST_F(DemoDeviceTest, HoldsBirthdaysTodayTomorrowNextWeekAndAnAnniversary) {
  std::string contacts = find("contacts", "[LastName] <> \"\"");
  for (const char* expected : {"Anna Berger\t1988-02-27\t", "Ben Carter\t1984-02-28\t", "Clara Dietz\t1992-03-05\t",
                               "David Fischer\t\t2012-03-02"})
    EXPECT_NE(contacts.find(expected), std::string::npos) << expected << " in\n" << contacts;
}

}  // namespace
}  // namespace emulator
