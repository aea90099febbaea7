// Device contexts on the windows' retained pictures.
#include "platform/qt/qtwindows.h"
#include "platform/surface.h"
#include "qtfixture.h"

#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace kestrix::ws {
namespace {

using qt::testing::QtWindowTest;

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kRed{255, 0, 0};
constexpr Colour kBlue{0, 0, 255};

// Gives each test a white picture of known size, so that marked() can be compared with an exact
// set of pixels and not just with samples.
class Drawing : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        // A 200 x 100 client for the top view.
        qt::frame().subWindow(Window::Top)->setGeometry(0, 0, 200, 100);
        // The margins are added to the outer size, so that what remains inside the frame is 200 x
        // 100. The asserts below stop the test if another size results.
        QMargins m = qt::frame().subWindow(Window::Top)->contentsMargins();
        qt::frame()
            .subWindow(Window::Top)
            ->setGeometry(0, 0, 200 + m.left() + m.right(), 100 + m.top() + m.bottom());
        qt::programWindow(Window::Top)->syncClient(false);
        ASSERT_EQ(GetClientSize(Window::Top).width, 200);
        ASSERT_EQ(GetClientSize(Window::Top).height, 100);
        image().fill(Qt::white);
    }

    // Returns the window's own picture by reference: filling it clears what the device context
    // draws on.
    QImage& image() { return qt::programWindow(Window::Top)->surface(); }

    // The pixels that differ from white.
    std::set<std::pair<int, int>> marked()
    {
        std::set<std::pair<int, int>> result;
        for (int y = 0; y < image().height(); ++y) {
            for (int x = 0; x < image().width(); ++x) {
                // The mask drops the alpha byte, so that only red, green and blue count.
                if ((image().pixel(x, y) & 0xffffff) != 0xffffff) {
                    result.insert({x, y});
                }
            }
        }
        return result;
    }
};

TEST_F(Drawing, LineLeavesOutItsEndPointAndPolylinesTouchEachPixelOnce)
{
    auto dc = GetDC(Window::Top);
    dc->SelectPen({kRed, PenStyle::Solid});
    dc->MoveTo(2, 3);
    dc->LineTo(6, 3);
    EXPECT_EQ(marked(), (std::set<std::pair<int, int>>{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));

    // A closed XOR polyline drawn twice leaves no trace, corners included.
    image().fill(Qt::white);
    dc->SetROP2(R2_XORPEN);
    // Red XOR white is (0, 255, 255), and the same XOR again gives white. A corner shared by two
    // lines must be touched once per pass: touched twice, it would already be white after the
    // first pass. This works because a line leaves its end point to the next one.
    for (int pass = 0; pass < 2; ++pass) {
        dc->MoveTo(10, 10);
        dc->LineTo(40, 25);
        dc->LineTo(15, 60);
        dc->LineTo(10, 10);
        if (pass == 0) {
            EXPECT_EQ(dc->GetPixel(10, 10), (Colour{0, 255, 255}));
            EXPECT_EQ(dc->GetPixel(40, 25), (Colour{0, 255, 255}));
        }
    }
    EXPECT_TRUE(marked().empty());
}

TEST_F(Drawing, XorOfYellowOnWhiteLeavesBlueAndATrailingRedrawRestores)
{
    auto dc = GetDC(Window::Top);
    dc->SetROP2(R2_XORPEN);
    // 255 XOR 255 is 0 and 0 XOR 255 is 255, so yellow on white gives (0, 0, 255). The second
    // identical call turns that back into white.
    dc->SetPixel(5, 5, {255, 255, 0});
    EXPECT_EQ(dc->GetPixel(5, 5), kBlue);
    dc->SetPixel(5, 5, {255, 255, 0});
    EXPECT_EQ(dc->GetPixel(5, 5), kWhite);
    // In copy mode the pen's colour replaces the pixel; under XOR, red on white would have come
    // out as (0, 255, 255).
    dc->SetROP2(R2_COPYPEN);
    dc->SetPixel(5, 5, kRed);
    EXPECT_EQ(dc->GetPixel(5, 5), kRed);
    // Outside the picture nothing is drawn and nothing is read.
    dc->SetPixel(-1, 500, kRed);
    EXPECT_EQ(dc->GetPixel(-1, 500), (Colour{}));
}

TEST_F(Drawing, RectangleCoversLeftTopInclusiveRightBottomExclusive)
{
    auto dc = GetDC(Window::Top);
    dc->SelectPen({kRed, PenStyle::Solid});
    dc->SelectBrush({kBlue, false});
    // Covers columns 10 to 13 and rows 20 to 22, 12 pixels. The outline takes 10 of them, which
    // leaves (11, 21) and (12, 21) to the brush.
    dc->Rectangle(10, 20, 14, 23);
    std::set<std::pair<int, int>> expected;
    for (int y = 20; y < 23; ++y) {
        for (int x = 10; x < 14; ++x) {
            expected.insert({x, y});
        }
    }
    EXPECT_EQ(marked(), expected);
    EXPECT_EQ(dc->GetPixel(10, 20), kRed);
    EXPECT_EQ(dc->GetPixel(13, 22), kRed);
    EXPECT_EQ(dc->GetPixel(11, 21), kBlue);

    // A hollow XOR rectangle twice restores the picture.
    dc->SetROP2(R2_XORPEN);
    // The true marks the brush as hollow. The inside must stay untouched: XOR with a white brush
    // would have turned the white pixel at (70, 65) black.
    dc->SelectBrush({kWhite, true});
    dc->Rectangle(50, 50, 90, 80);
    EXPECT_EQ(dc->GetPixel(70, 65), kWhite);
    EXPECT_NE(dc->GetPixel(89, 79), kWhite);
    dc->Rectangle(50, 50, 90, 80);
    EXPECT_EQ(marked(), expected);
}

TEST_F(Drawing, PolygonFillRules)
{
    // A pentagram: its centre is inside by winding, outside by alternation.
    const Point star[] = {{100, 10}, {130, 90}, {60, 40}, {140, 40}, {70, 90}};
    auto dc = GetDC(Window::Top);
    // Without a pen the outline adds no pixels, so the colours read below come from the fill
    // alone.
    dc->SelectPen({kRed, PenStyle::Null});
    dc->SelectBrush({kBlue, false});
    dc->SetPolyFillMode(ALTERNATE);
    dc->Polygon(star, 5);
    // The edges run twice round the centre. Two is even, so alternation leaves it white; two is
    // not zero, so winding fills it. The tip at (100, 25) is enclosed once and is filled.
    EXPECT_EQ(dc->GetPixel(100, 50), kWhite);
    EXPECT_EQ(dc->GetPixel(100, 25), kBlue);
    image().fill(Qt::white);
    dc->SetPolyFillMode(WINDING);
    dc->Polygon(star, 5);
    EXPECT_EQ(dc->GetPixel(100, 50), kBlue);

    // A square polygon fills the same pixels as the rectangle of its corners.
    image().fill(Qt::white);
    const Point square[] = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
    dc->Polygon(square, 4);
    // Columns 10 to 19 and rows 10 to 14 make 10 x 5 = 50 pixels; right and bottom edges are left
    // out, as for a rectangle.
    EXPECT_EQ(marked().size(), 50u);
    EXPECT_EQ(dc->GetPixel(19, 14), kBlue);
    EXPECT_EQ(dc->GetPixel(20, 14), kWhite);
}

TEST_F(Drawing, DottedPenLeavesGaps)
{
    auto dc = GetDC(Window::Top);
    dc->SelectPen({kRed, PenStyle::Dot});
    dc->MoveTo(0, 0);
    // Twelve pixels hold two full periods of three drawn and three left out, which shows the
    // pattern and that it repeats.
    dc->LineTo(12, 0);
    std::string row;
    for (int x = 0; x < 12; ++x) {
        row += dc->GetPixel(x, 0) == kRed ? '#' : '.';
    }
    EXPECT_EQ(row, "###...###...");
}

TEST_F(Drawing, IsotropicMappingDrawsModelUnitsWithYUp)
{
    // S = 25 on a 200 x 100 client: window extent (50, 25), two pixels per unit.
    auto dc = GetDC(Window::Top);
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(50, 25);
    dc->SetViewportOrg(100, 50);
    dc->SetViewportExt(100, -50);
    // x becomes 100 + 10 * 100 / 50 = 120 and y becomes 50 + 20 * -50 / 25 = 10. The negative
    // viewport height is what makes y point up.
    dc->SetPixel(10, 20, kRed);
    EXPECT_EQ(image().pixel(120, 10) & 0xffffff, 0xff0000u);
    EXPECT_EQ(dc->GetPixel(10, 20), kRed);
    // A logical unit is two pixels wide here, yet SetPixel marks a single one.
    EXPECT_EQ(marked().size(), 1u);
}

TEST_F(Drawing, StretchPictureScalesByNearestPixelAndClips)
{
    const uint8_t rgb[] = {255, 0, 0, 0, 0, 255};  // red, blue: one row of two
    auto dc = GetDC(Window::Top);
    // Two source columns spread over eight give four each: red on 196 to 199, blue on 200 to 203.
    // Two rows of four red pixels make the 8 counted below.
    dc->StretchPicture(rgb, 2, 1, 196, 0, 8, 2);
    EXPECT_EQ(dc->GetPixel(196, 0), kRed);
    EXPECT_EQ(dc->GetPixel(199, 1), kRed);
    EXPECT_EQ(marked().size(), 8u);  // the blue half lies outside the 200-pixel client
}

TEST_F(Drawing, PaintErasesOnlyWhenAsked)
{
    // Static, so that the procedure can count without capturing anything. It outlives a test run,
    // hence the reset.
    static int paints = 0;
    paints = 0;
    SetWindowProc(Window::Top, [](Window w, uint16_t message, uint16_t, int32_t) -> int32_t {
        if (message == WM_PAINT) {
            ++paints;
            auto dc = BeginPaint(w);
            dc->SetPixel(1, 1, kRed);
        }
        return 0;
    });
    // Runs paints that are already waiting, so that the count starts from zero with nothing
    // outstanding.
    qt::testing::pump();
    paints = 0;
    GetDC(Window::Top)->SetPixel(50, 50, kBlue);
    // Two requests before the loop runs make one paint; no erase keeps the mark.
    InvalidateRect(Window::Top, false);
    InvalidateRect(Window::Top, false);
    EXPECT_EQ(paints, 0);
    qt::testing::pump();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(image().pixel(50, 50) & 0xffffff, 0x0000ffu);
    InvalidateRect(Window::Top, true);
    // Paints before returning, without the event loop. The erase removes the blue mark at (50,
    // 50), so what is left is the pixel the procedure draws.
    UpdateWindow(Window::Top);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(marked(), (std::set<std::pair<int, int>>{{1, 1}}));
    qt::testing::pump();
    // UpdateWindow has used up the request, so the loop finds nothing more to paint.
    EXPECT_EQ(paints, 2);
}

}  // namespace
}  // namespace kestrix::ws
