// The shared owners: what each closes, when, and in which order, read from the device's handle accounting.
#include <unique_handle.h>

#include "support/device_fixture.h"

namespace {

using device::Counted;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class UniqueHandles : public testing_support::DeviceTest {};

TEST_F(UniqueHandles, MoveResetAndReleaseCloseEachHandleOnce) {
  auto before = dev->accounting().snapshot();
  {
    UniqueBrush first(CreateSolidBrush(kRed));
    HBRUSH red = first.get();
    UniqueBrush second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), red);
    EXPECT_EQ(dev->accounting().count(Counted::Brush), before[size_t(Counted::Brush)] + 1) << "a move closes nothing";

    second.reset(red);
    EXPECT_EQ(second.get(), red) << "taking the held handle again keeps it open";
    second.reset(CreateSolidBrush(kBlue));
    EXPECT_EQ(dev->accounting().count(Counted::Brush), before[size_t(Counted::Brush)] + 1) << "reset closed the red";

    first = std::move(second);
    HBRUSH blue = first.release();
    EXPECT_FALSE(first);
    EXPECT_TRUE(DeleteObject(blue)) << "release gave the blue up still open";
    first.reset(CreateSolidBrush(kGreen));
  }
  EXPECT_EQ(dev->accounting().differences(before), "");
}

TEST_F(UniqueHandles, SelectionDeclaredAfterItsObjectIsPutBackBeforeTheDelete) {
  UniqueMemoryDC reference(CreateCompatibleDC(nullptr));
  auto before = dev->accounting().snapshot();
  {
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    UniqueBitmap bitmap(CreateCompatibleBitmap(dc.get(), 4, 4));
    UniquePen pen(CreatePen(PS_SOLID, 1, kBlue));
    SelectedObject selectedBitmap(dc.get(), bitmap.get());
    SelectedObject selectedPen(dc.get(), pen.get());
    EXPECT_EQ(dev->accounting().differences(before), "DeviceContext +1, Bitmap +1, Pen +1");
  }
  EXPECT_EQ(dev->accounting().differences(before), "") << "a selected object would have stayed alive";
  {
    UniquePen pen(CreatePen(PS_SOLID, 1, kRed));
    WindowDC screen(nullptr);
    SelectedObject selectedPen(screen.get(), pen.get());
    EXPECT_EQ(dev->accounting().differences(before), "DeviceContext +1, Pen +1");
  }
  EXPECT_EQ(dev->accounting().differences(before), "") << "the screen DC goes back, then the pen";

  BitmapDC image;
  ASSERT_TRUE(image.create(reference.get(), 8, 2));
  EXPECT_EQ(image.height(), 2);
  EXPECT_EQ(dev->accounting().differences(before), "DeviceContext +1, Bitmap +1");
  image.release();
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(dev->accounting().differences(before), "");
}

TEST_F(UniqueHandles, FailureValuesAreNeverClosed) {
  SetLastError(0xDEAD);
  {
    UniqueDatabase none;
    UniqueDatabase failed(INVALID_HANDLE_VALUE);
    UniqueFindFile nullSearch(nullptr);
    UniqueBitmap noBitmap;
    EXPECT_EQ(none.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(nullSearch);
  }
  EXPECT_EQ(GetLastError(), 0xDEADu) << "a close of a failure value sets ERROR_INVALID_HANDLE";
}

}  // namespace
