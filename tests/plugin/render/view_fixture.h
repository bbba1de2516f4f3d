// A device with a Today host window, an item window, the views' resource module, settings and a store.
#pragma once
#include <gtest/gtest.h>
#include <todaycmn.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gdi/gdi_state.h"
#include "pim/item_store.h"
#include "settings/today_settings.h"
#include "support/device_fixture.h"
#include "windows.h"

namespace render_tests {

// The colour the host answers to TODAYM_GETCOLOR.
constexpr COLORREF kHostTextColour = RGB(10, 20, 200);
constexpr COLORREF kKeyColour = RGB(27, 157, 0);
constexpr COLORREF kClearTypeText = RGB(0, 60, 123);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The font height of each "TextSize" value.
constexpr LONG kFontHeights[] = {11, 12, 13, 14};

// Names the cases of a test over every "TextSize" and both colour schemes: TextSize2_KeyColour.
inline std::string textSizeAndScheme(const testing::TestParamInfo<std::tuple<int, int>>& info) {
  return "TextSize" + std::to_string(std::get<0>(info.param)) +
         (std::get<1>(info.param) ? "_KeyColour" : "_ClearType");
}

inline LRESULT CALLBACK hostProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TODAYM_GETCOLOR && wParam == TODAYCOLOR_TEXT) return kHostTextColour;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class ViewTest : public testing_support::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    WNDCLASSW host{};
    host.lpfnWndProc = hostProcedure;
    host.lpszClassName = L"TestTodayHost";
    ASSERT_NE(RegisterClassW(&host), 0);
    WNDCLASSW item{};
    item.lpfnWndProc = DefWindowProcW;
    item.lpszClassName = L"TestItem";
    ASSERT_NE(RegisterClassW(&item), 0);
    hostWindow = CreateWindowExW(0, L"TestTodayHost", L"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    itemWindow = CreateWindowExW(0, L"TestItem", L"", WS_CHILD | WS_VISIBLE, 0, 26, 240, 120, hostWindow, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(itemWindow, nullptr);
    installModule("RenderViews.dll");
    module = LoadLibraryW(L"RenderViews.dll");
    ASSERT_NE(module, nullptr);
    settings = std::make_unique<TodaySettings>();
    store = std::make_unique<ItemStore>(sortDirection, sortKey);
    store->setNumDays(7);
    settings->textSize = 1;
    settings->noClearType = 1;
    settings->numOfDays = 7;
    settings->showEmptyDays = 1;
    settings->dayBreaker = 1;
    settings->specialEventDays = 2;
    settings->showCompletedTasks = 1;
  }
  void TearDown() override {
    store.reset();
    settings.reset();
    if (module) FreeLibrary(module);
    if (hostWindow) DestroyWindow(hostWindow);
    DeviceTest::TearDown();
  }

  // Today at 00:00 as a DATE, plus DAYS and a time of day.
  static DATE at(int days, int hour = 0, int minute = 0) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    DATE today = 0;
    SystemTimeToVariantTime(&now, &today);
    return today + days + (hour * 60 + minute) / 1440.0;
  }

  AppointmentEntry* addAppointment(int slot, const wchar_t* subject, DATE start, DATE end,
                                   const wchar_t* categories = L"") {
    auto entry = std::make_unique<AppointmentEntry>();
    entry->subject.assign(subject);
    entry->categories.assign(categories);
    entry->start = start;
    entry->end = end;
    entry->oid = ++lastOid;
    return store->dayList(slot).insert(std::move(entry));
  }
  TaskEntry* addTask(const wchar_t* subject, DATE due, const wchar_t* categories = L"") {
    auto entry = std::make_unique<TaskEntry>();
    entry->subject.assign(subject);
    entry->categories.assign(categories);
    entry->dueDate = due;
    entry->importance = 1;
    entry->oid = ++lastOid;
    return store->tasks().insert(std::move(entry));
  }
  SpecialEventEntry* addEvent(const wchar_t* first, const wchar_t* last, BYTE kind, LONG daysUntil, LONG years,
                              const wchar_t* categories = L"") {
    auto entry = std::make_unique<SpecialEventEntry>();
    entry->firstName.assign(first);
    entry->lastName.assign(last);
    entry->categories.assign(categories);
    entry->kind = kind;
    entry->daysUntil = daysUntil;
    entry->years = years;
    entry->contactOid = ++lastOid;
    return store->specialEvents().insert(std::move(entry));
  }
  // Captions "Day 0" (today), "Day 1", ... for the first N days.
  void addCaptions(int n) {
    for (int d = 0; d < n; ++d) {
      auto caption = std::make_unique<DayCaptionEntry>();
      caption->text.assign((L"Day " + std::to_wstring(d)).c_str());
      caption->dayNumber = static_cast<LONG>(at(d));
      store->dayCaptions().insert(std::move(caption));
    }
  }

  static std::vector<gdi::TextItem> texts(HDC dc) { return gdi::findDC(dc)->surface->texts.items(); }
  static std::vector<std::wstring> textsInOrder(HDC dc) {
    std::vector<std::wstring> all;
    for (const auto& item : texts(dc)) all.push_back(item.text);
    return all;
  }
  static std::optional<RECT> rectOf(HDC dc, const std::wstring& text) {
    for (const auto& item : texts(dc))
      if (item.text == text) return item.rect;
    return std::nullopt;
  }
  static RECT mustFind(HDC dc, const std::wstring& text) {
    auto rect = rectOf(dc, text);
    EXPECT_TRUE(rect.has_value()) << "no text \"" << std::string(text.begin(), text.end()) << "\"";
    return rect.value_or(RECT{-1, -1, -1, -1});
  }
  static int countPixels(HDC dc, const RECT& rect, COLORREF colour) {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        if (GetPixel(dc, x, y) == colour) ++n;
    return n;
  }
  // The longest run of COLOUR along a row of RECT.
  static int longestRun(HDC dc, const RECT& rect, COLORREF colour) {
    int best = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      int run = 0;
      for (int x = rect.left; x < rect.right; ++x) {
        run = GetPixel(dc, x, y) == colour ? run + 1 : 0;
        if (run > best) best = run;
      }
    }
    return best;
  }
  // Size of TEXT drawn single-line in Tahoma of HEIGHT and WEIGHT, as DrawTextW measures it.
  static SIZE measure(const std::wstring& text, LONG height, LONG weight = 0) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    wcscpy(description.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect{0, 0, 240, 3000};
    DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_INTERNAL);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  }
  static int lineHeight(LONG height) { return measure(L"Xg", height).cy; }

  HWND hostWindow = nullptr;
  HWND itemWindow = nullptr;
  HMODULE module = nullptr;
  LONG sortDirection = 1;
  LONG sortKey = 0;
  DWORD lastOid = 100;
  std::unique_ptr<TodaySettings> settings;
  std::unique_ptr<ItemStore> store;
};

// One view of type View over the fixture's settings and store.
template <typename View>
class SingleViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view = std::make_unique<View>(*settings, *store);
  }
  void TearDown() override {
    view.reset();
    ViewTest::TearDown();
  }
  auto rebuild() { return view->Rebuild(itemWindow, module); }
  HDC dc() const { return view->GetBufferDC(); }
  int lineHeight() const { return ViewTest::lineHeight(kFontHeights[settings->textSize]); }

  // A fresh view over the store as it stands, rebuilt a thousand times: nothing counted is left over,
  // neither between rebuilds nor once it is gone.
  void expectRebuildsLeakNothing() {
    const auto before = device::accounting().snapshot();
    {
      View fresh(*settings, *store);
      fresh.Rebuild(itemWindow, module);
      const auto afterFirst = device::accounting().snapshot();
      for (int i = 0; i < 1000; ++i) fresh.Rebuild(itemWindow, module);
      EXPECT_EQ(device::accounting().differences(afterFirst), "");
    }
    EXPECT_EQ(device::accounting().differences(before), "");
  }

  std::unique_ptr<View> view;
};

// A view drawn at every "TextSize" and in both colour schemes: the parameter is (text size, key colour).
template <class View>
class SizesAndSchemesTest : public SingleViewTest<View>, public testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    SingleViewTest<View>::SetUp();
    std::tie(this->settings->textSize, this->settings->noClearType) = this->GetParam();
  }
};

}  // namespace render_tests
