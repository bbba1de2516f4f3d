// The result list window: header states, row colours, the summary's boxes, taps, held arrows, the glide, and
// rows beyond the first 3000 pixels drawn when scrolled to.
#include <windows.h>

#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "kernel/accounting.h"
#include "kernel/device.h"
#include "results/results_list.h"

namespace {

using app_testing::AppTest;

// The list sits at (2, 56) of the parent, which is at the screen's origin.
constexpr int kListX = 2, kListY = 56;
constexpr uint32_t kEvenRow = 0xE7EFF4, kOddRow = 0xC7DBFE, kBackground = 0xF4F4F4, kFrame = 0x5470A4;

class ResultsListTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = list.create(parent, module);
    ASSERT_NE(window, nullptr);
    settle();
  }
  void TearDown() override {
    if (window && IsWindow(window)) DestroyWindow(window);
    list.releaseResources();
    AppTest::TearDown();
  }
  uint32_t listPixel(int x, int y) const { return pixel(kListX + x, kListY + y); }
  void tap(int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    settle();
  }
  void addContacts(int count) {
    list.beginSearch();
    for (int i = 1; i <= count; ++i) {
      std::wstring text = L"Contact " + std::to_wstring(i);
      list.addRow(static_cast<DWORD>(1000 + i), text.c_str(), ResultContact);
    }
    list.showSummary(count, 0, 0);
    settle();
  }

  ResultsList list;
  HWND window = nullptr;
};

TEST_F(ResultsListTest, HeaderStatesFrameAndAlternatingRows) {
  EXPECT_TRUE(showsText("No search results to display"));
  EXPECT_EQ(listPixel(0, 0), kFrame);
  EXPECT_EQ(listPixel(231, 179), kFrame);
  EXPECT_EQ(listPixel(100, 100), kBackground);
  list.beginSearch();
  settle();
  EXPECT_TRUE(showsText("Searching..."));
  list.addRow(7, L"John Smith", ResultContact);
  list.addRow(8, L"[1/16/2026] No Subject", ResultAppointment);
  list.addRow(9, L"Call Smith", ResultTask);
  settle();
  const ResultRow* first = list.row(0);
  const ResultRow* second = list.row(1);
  EXPECT_EQ(first->top, 16);
  EXPECT_EQ(second->top, first->bottom);
  EXPECT_EQ(listPixel(150, 17 + 2), kEvenRow);
  EXPECT_EQ(listPixel(150, 17 + (second->top - 16) + 2), kOddRow);
  EXPECT_EQ(listPixel(150, 17 + (list.row(2)->top - 16) + 2), kEvenRow);
  RECT text = textRect("John Smith");
  EXPECT_EQ(text.left, kListX + 1 + 20);
  EXPECT_EQ(text.top, kListY + 17);
  list.showSummary(0, 0, 0);
  settle();
  EXPECT_TRUE(showsText("No items were found"));
  list.clear();
  settle();
  EXPECT_TRUE(showsText("No search results to display"));
  EXPECT_FALSE(showsText("John Smith"));
  EXPECT_EQ(listPixel(150, 19), kBackground);
}

// Rows keep their texts a byte a character when they can: texts beyond one byte, after ones of odd lengths, and
// texts of one byte above ASCII all come back whole; a long one is measured on all its characters.
TEST_F(ResultsListTest, RowTextsComeBackWholeWhateverTheirCharacters) {
  list.beginSearch();
  list.addRow(1, L"Zo\u00EB \u00C5ngstr\u00F6m", ResultContact);
  list.addRow(2, L"\u0394\u03B7\u03BC\u03AE\u03C4\u03C1\u03B7\u03C2 \u03A9", ResultContact);
  list.addRow(3, L"x", ResultTask);
  list.addRow(4, L"\u65E5\u672C \U0001F600", ResultTask);
  list.addRow(5, L"", ResultTask);
  list.addRow(6, L"Long long long long long long long long long long long \u00FF", ResultTask);
  settle();
  EXPECT_TRUE(showsText("Zo\u00EB \u00C5ngstr\u00F6m"));
  EXPECT_TRUE(showsText("\u0394\u03B7\u03BC\u03AE\u03C4\u03C1\u03B7\u03C2 \u03A9"));
  EXPECT_TRUE(showsText("x"));
  EXPECT_TRUE(showsText("\u65E5\u672C \U0001F600"));
  EXPECT_GT(list.row(5)->bottom - list.row(5)->top, list.row(4)->bottom - list.row(4)->top);
}

TEST_F(ResultsListTest, SummaryCountsSitInTheirBoxes) {
  const struct {
    int contacts, appointments, tasks;
    const char* text;
    int boxLeft;
  } rows[] = {
      {3, 0, 0, "3", 113}, {0, 12, 4, "12", 93}, {0, 12, 4, "4", 133}, {1, 2, 5, "1", 73}, {1, 2, 5, "5", 153},
  };
  for (const auto& row : rows) {
    list.beginSearch();
    list.showSummary(row.contacts, row.appointments, row.tasks);
    settle();
    RECT text = textRect(row.text);
    EXPECT_GE(text.left, kListX + 1 + row.boxLeft) << row.text;
    EXPECT_LE(text.right, kListX + 1 + row.boxLeft + 26) << row.text;
  }
}

TEST_F(ResultsListTest, TapsOpenTheRowByKindAndABoundaryOpensTheUpperRow) {
  list.beginSearch();
  list.addRow(41, L"John Smith", ResultContact);
  list.addRow(42, L"Lunch", ResultAppointment);
  list.addRow(43, L"Call", ResultTask);
  settle();
  const int boundary = list.row(0)->bottom;  // also the second row's top
  tap(50, boundary);
  tap(50, list.row(1)->top + 1);
  tap(50, list.row(2)->top + 1);
  tap(50, list.row(2)->bottom + 5);  // below the last row
  tap(50, 5);                        // the header
  testing_support::expectSequence("rows opened", sent,
                                  {{parent, MSG_OPEN_CONTACT, std::nullopt, 41},
                                   {parent, MSG_OPEN_APPOINTMENT, std::nullopt, 42},
                                   {parent, MSG_OPEN_TASK, std::nullopt, 43}});
}

TEST_F(ResultsListTest, HeldArrowsScrollTenPixelsPer70msAndGlideOnRelease) {
  addContacts(40);
  ASSERT_GT(list.contentHeight(), 162);
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(220, 170));
  advance(700);
  EXPECT_EQ(list.scrollOffset(), 100);
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(220, 170));
  settle();
  EXPECT_EQ(list.scrollOffset(), 109);  // 6, then 3 more after 50 ms
  // Held to the end, the last row stops exactly at the viewport's bottom.
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(220, 170));
  advance(60000);
  EXPECT_EQ(list.scrollOffset(), list.contentHeight() - 162);
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(220, 170));
  settle();
  EXPECT_EQ(list.scrollOffset(), list.contentHeight() - 162);
  EXPECT_TRUE(showsText("Contact 40"));
  // A tap in an arrow zone never opens a row; the up arrow scrolls back.
  tap(220, 25);
  EXPECT_TRUE(sent.empty());
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(220, 25));
  advance(60000);
  EXPECT_EQ(list.scrollOffset(), 0);
  EXPECT_TRUE(showsText("Contact 1"));
}

TEST_F(ResultsListTest, RowsPastTheFirst3000PixelsShowWhenScrolledToWithoutMoreMemory) {
  addContacts(100);
  const long bitmaps = dev->accounting().count(device::Counted::Bitmap);
  addContacts(500);
  ASSERT_GT(list.contentHeight(), 3000 * 2);
  EXPECT_EQ(dev->accounting().count(device::Counted::Bitmap), bitmaps);
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(220, 170));
  advance(120000);
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(220, 170));
  settle();
  ASSERT_EQ(list.scrollOffset(), list.contentHeight() - 162);
  EXPECT_TRUE(showsText("Contact 500"));
  EXPECT_TRUE(showsText("Contact 499"));
  const ResultRow* last = list.row(499);
  const int lastOnScreen = 17 + (last->top - 16) - list.scrollOffset();
  EXPECT_EQ(listPixel(150, lastOnScreen + 2), kOddRow);  // index 499
  EXPECT_EQ(dev->accounting().count(device::Counted::Bitmap), bitmaps);
  // Back at the top, the first rows are drawn again as they were.
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(220, 25));
  advance(120000);
  EXPECT_EQ(list.scrollOffset(), 0);
  EXPECT_TRUE(showsText("Contact 1"));
  EXPECT_EQ(listPixel(150, 19), kEvenRow);
}

TEST_F(ResultsListTest, AClearAndTheEndGiveBackEverySurface) {
  const auto before = dev->accounting().snapshot();
  ResultsList other;
  HWND second = other.create(parent, module);
  ASSERT_NE(second, nullptr);
  other.beginSearch();
  other.addRow(1, L"One", ResultTask);
  other.busyTick();
  other.busyTick();
  other.showSummary(0, 0, 1);
  other.clear();
  DestroyWindow(second);
  other.releaseResources();
  settle();
  EXPECT_EQ(dev->accounting().differences(before), "");
}

// The busy sign: frame 128 from the second tick, frame 130 from the sixteenth, 128 again after thirty.
TEST_F(ResultsListTest, TheBusySignAlternatesItsTwoFrames) {
  auto frameOf = [&](int id) {
    std::vector<COLORREF> pixels;
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
  };
  auto shown = [&]() {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        uint32_t p = pixel(kListX + 1 + 210 + x, kListY + 1 + 2 + y);
        pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
      }
    return pixels;
  };
  const std::vector<COLORREF> first = frameOf(128), second = frameOf(130);
  ASSERT_NE(first, second);
  list.beginSearch();
  std::vector<std::vector<COLORREF>> seen;
  for (int tick = 1; tick <= 32; ++tick) {
    list.busyTick();
    seen.push_back(shown());
  }
  EXPECT_NE(seen[0], first);   // the first tick of the window's life draws nothing
  EXPECT_EQ(seen[1], first);   // second tick
  EXPECT_EQ(seen[14], first);  // fifteenth
  EXPECT_EQ(seen[15], second);  // sixteenth
  EXPECT_EQ(seen[30], second);  // thirty-first
  EXPECT_EQ(seen[31], first);   // thirty-second: the counter went round
}

}  // namespace
