// Views far taller than a view draws, on the item: a year of birthdays from 10 000 contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objstore/service.h"
#include "pim/ole_date.h"
#include "pim/query.h"
#include "pim/schema.h"
#include "plugin/interaction/tap_fixture.h"

namespace item_testing {
namespace {

constexpr int kChevronX = 230;
constexpr int kDownChevronY = 110;  // large icons, item height 120

class TallViewsTest : public TapTest {
 protected:
  // COUNT contacts with birthdays spread over the year, written in one commit.
  static void addBirthdays(int count) {
    std::vector<objstore::Change> contacts;
    const double first = *pim::parseIsoDate("1980-01-01 00:00");
    for (int i = 0; i < count; ++i) {
      objstore::Change contact;
      contact.database = pim::itemDatabase(pim::Kind::Contact)->oid;
      contact.properties = {objstore::textProperty(pim::kFirstName, L"Contact " + std::to_wstring(i)),
                            objstore::realProperty(pim::kBirthday, first + i % 365)};
      contacts.push_back(std::move(contact));
    }
    std::vector<CEOID> oids;
    std::string error;
    ASSERT_TRUE(objstore::service().commit(contacts, &oids, &error)) << error;
  }
  bool showsTextStarting(const std::string& start) const {
    for (const auto& shown : screenTexts())
      if (shown.text.rfind(start, 0) == 0) return true;
    return false;
  }
};

// The calendar and the header still show; the Special Events tab lists the first birthdays and, held to
// its end, closes with the count of those it leaves out.
TEST_F(TallViewsTest, TenThousandBirthdaysShowTheCalendarAndACutList) {
  setSetting(L"SEventDays", 2);
  addAppointment(L"Review", "2026-01-15 14:00", "2026-01-15 15:00");
  addBirthdays(10000);
  bootSettled();
  EXPECT_EQ(shownTitle(), "Calendar");
  EXPECT_TRUE(showsText("Review"));

  showTab(kEventsIconX);
  EXPECT_EQ(shownTitle(), "Special Events");
  EXPECT_TRUE(showsTextStarting("Today: Contact ")) << "the first lines show";
  EXPECT_FALSE(showsTextStarting("+ "));
  holdItem(kChevronX, kDownChevronY, 70 * 900);  // 10 rows a step: past 8 192 rows
  run();
  EXPECT_TRUE(showsTextStarting("+ "));
  EXPECT_TRUE(showsText("Special Events"));
}

}  // namespace
}  // namespace item_testing
