// The calendar view kept from one rebuild to the next shows, after each change, what a fresh view draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "render/calendar_view.h"
#include "support/case_name.h"
#include "view_fixture.h"

namespace {

struct RedrawSettings {
  const char* name;
  int textSize;
  int dayBreaker;
  int noClearType;
};

class CalendarRedrawTest : public render_tests::SingleViewTest<CalendarView>,
                           public testing::WithParamInterface<RedrawSettings> {
 protected:
  void SetUp() override {
    SingleViewTest::SetUp();
    settings->textSize = GetParam().textSize;
    settings->dayBreaker = GetParam().dayBreaker;
    settings->noClearType = GetParam().noClearType;
    settings->appoPassedToday = 1;
    addCaptions(7);
    // Three appointments a day, with icons, a location, an all-day one, one over midnight and tasks.
    for (int d = 0; d < 6; ++d) {
      AppointmentEntry* early = addAppointment(d, (L"Early " + std::to_wstring(d)).c_str(), at(d, 8), at(d, 9));
      early->reminderSet = d % 2;
      early->isPrivate = d % 3 == 0;
      AppointmentEntry* lunch = addAppointment(d, L"Lunch", at(d, 12), at(d, 13));
      lunch->location.assign(L"Canteen");
      addAppointment(d, (L"Late " + std::to_wstring(d)).c_str(), at(d, 22), at(d + 1, 1));
    }
    AppointmentEntry* holiday = addAppointment(4, L"Holiday", at(4), at(5));
    holiday->allDay = 1;
    addTask(L"Pay rent", at(1))->importance = 2;
    addTask(L"Water plants", at(3))->importance = 0;
  }

  AppointmentEntry* find(int slot, const std::wstring& subject) {
    for (AppointmentEntry* entry = store->dayList(slot).head(); entry; entry = entry->next)
      if (subject == entry->subject.c_str()) return entry;
    ADD_FAILURE() << "no appointment " << std::string(subject.begin(), subject.end()) << " on day " << slot;
    return nullptr;
  }
  void remove(int slot, const std::wstring& subject) {
    if (AppointmentEntry* entry = find(slot, subject)) store->removeItem(entry->oid, kAppointmentItem);
  }

  struct Band {
    DWORD oid;
    LONG top, bottom;
    bool operator==(const Band&) const = default;
  };
  std::vector<Band> bands() const {
    std::vector<Band> all;
    for (int d = 0; d < 7; ++d)
      for (AppointmentEntry* entry = store->dayList(d).head(); entry; entry = entry->next)
        all.push_back({entry->oid, entry->bandTop, entry->bandBottom});
    return all;
  }
  void setFilter(const std::wstring& text) {
    filter = text;
    view->SetCategoryFilter(text.c_str());
  }

  static std::vector<std::tuple<LONG, LONG, LONG, LONG, std::wstring>> sortedTexts(HDC dc) {
    std::vector<std::tuple<LONG, LONG, LONG, LONG, std::wstring>> all;
    for (const gdi::TextItem& item : texts(dc))
      all.emplace_back(item.rect.top, item.rect.left, item.rect.bottom, item.rect.right, item.text);
    std::sort(all.begin(), all.end());
    return all;
  }

  // The kept view rebuilt after CHANGE against a fresh view over the same store: pixels, texts, height, bands
  // and NextExpiry alike.
  void expectSameAsFreshView(const std::string& change) {
    SCOPED_TRACE(change);
    const DATE expiry = rebuild();
    const std::vector<Band> keptBands = bands();
    CalendarView fresh(*settings, *store);
    fresh.SetCategoryFilter(filter.c_str());
    EXPECT_EQ(fresh.Rebuild(itemWindow, module), expiry);
    EXPECT_EQ(bands(), keptBands);
    ASSERT_EQ(view->GetHeight(), fresh.GetHeight());
    EXPECT_EQ(sortedTexts(dc()), sortedTexts(fresh.GetBufferDC()));
    const gdi::Surface& kept = *gdi::findDC(dc())->surface;
    const gdi::Surface& drawn = *gdi::findDC(fresh.GetBufferDC())->surface;
    const int rows = std::min(kept.height, drawn.height);
    for (int y = 0; y < rows; ++y)
      if (!std::equal(kept.pixels.begin() + y * 240, kept.pixels.begin() + (y + 1) * 240,
                      drawn.pixels.begin() + y * 240))
        return ADD_FAILURE() << "row " << y << " differs (content " << view->GetHeight() << " rows)";
    const gdi::Surface& taller = kept.height > drawn.height ? kept : drawn;
    EXPECT_TRUE(std::all_of(taller.pixels.begin() + rows * 240, taller.pixels.end(),
                            [&](gdi::Pixel p) { return p == drawn.pixels[0]; }))
        << "rows below the content hold only the background";
  }

  std::wstring filter = L"All";
};

TEST_P(CalendarRedrawTest, EachChangeDrawsWhatAFreshViewDraws) {
  const std::wstring wrapping = L"A long subject that wraps over several lines of the calendar view's right part";
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"subject of the first line, same rows", [&] { find(0, L"Early 0")->subject.assign(L"Early 9"); }},
      {"subject that wraps onto more rows", [&] { find(1, L"Lunch")->subject.assign(wrapping.c_str()); }},
      {"added at the top", [&] { addAppointment(0, L"Dawn", at(0, 10, 30), at(0, 11))->reminderSet = 1; }},
      {"deleted in the middle", [&] { remove(2, L"Lunch"); }},
      {"moved across days", [&] {
         AppointmentEntry* moved = find(1, L"Early 1");
         const DWORD oid = moved->oid;
         store->removeItem(oid, kAppointmentItem);
         addAppointment(3, L"Early 1", at(3, 7), at(3, 7, 30))->oid = oid;
       }},
      {"changed far below", [&] { find(5, L"Late 5")->location.assign(L"Station"); }},
      {"last appointment deleted", [&] { remove(5, L"Late 5"); }},
      {"a day emptied", [&] {
         remove(2, L"Early 2");
         remove(2, L"Late 2");
       }},
      {"a task due", [&] { addTask(L"Call back", at(2))->isPrivate = 1; }},
      {"passed while shown", [&] { setLocalTime(2026, 1, 15, 11, 30); }},
      {"hidden location", [&] { settings->hideLocation = 1; }},
      {"filter", [&] { setFilter(L"Work"); }},
      {"filter off", [&] { setFilter(L"All"); }},
  };
  rebuild();
  for (const auto& [name, apply] : changes) {
    apply();
    expectSameAsFreshView(name);
  }
}

TEST_P(CalendarRedrawTest, ChangesAroundTheCutDrawWhatAFreshViewDraws) {
  std::vector<DWORD> crowd;
  for (int i = 0; i < 700; ++i)
    crowd.push_back(addAppointment(3, (L"Crowd " + std::to_wstring(i)).c_str(), at(3, 9), at(3, 10))->oid);
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"cut", [] {}},
      {"added above the cut", [&] { addAppointment(0, L"Extra", at(0, 11), at(0, 12)); }},
      {"deleted above the cut", [&] { remove(1, L"Lunch"); }},
      {"changed just above the cut", [&] {
         AppointmentEntry* last = nullptr;
         for (AppointmentEntry* entry = store->dayList(3).head(); entry; entry = entry->next)
           if (entry->bandTop != kEntryNotDrawn) last = entry;
         ASSERT_NE(last, nullptr);
         last->subject.assign(L"Changed at the cut");
       }},
      {"deleted below the cut", [&] { remove(5, L"Lunch"); }},
      {"no longer cut", [&] {
         for (DWORD oid : crowd) store->removeItem(oid, kAppointmentItem);
       }},
  };
  rebuild();
  for (const auto& [name, apply] : changes) {
    apply();
    expectSameAsFreshView(name);
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, CalendarRedrawTest,
                         testing::Values(RedrawSettings{"XSmall_FullRule", 0, 0, 1},
                                         RedrawSettings{"Medium_Completion_ClearType", 2, 1, 0},
                                         RedrawSettings{"Large_None", 3, 2, 1}),
                         testing_support::CaseName());

}  // namespace
