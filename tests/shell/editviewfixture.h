#pragma once

// The editing views driven as a user drives them: drags with the left button held at client
// pixels, right clicks with and without Ctrl, the OK and cancel buttons. Each view is 460 x
// 460 pixels with S = 230, so one model unit is one pixel.

#include "shellfixture.h"

#include "model/modelstate.h"
#include "views/editview.h"

#include <memory>

namespace kestrix::testing {

class EditingViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (ws::Window view : kViews)
            testWindowSystem().window(view).client = {460, 460};
    }
    // Starts again from a fresh program state, within one test.
    void restart() { SetUp(); }

public:
    // Tables of cases drive the views through these.
    using ShellTest::answer;
    using ShellTest::command;
    using ShellTest::visible;

    static constexpr ws::Window kViews[] = {ws::Window::Top, ws::Window::Front, ws::Window::Side};

    // The client pixel where a view shows the coordinates (h, v): without a grid a pixel
    // gives h = px - 231 and v = 230 - py.
    static int32_t pixelOf(int h, int v) { return ws::MAKELPARAM(h + 231, 230 - v); }
    static void drag(ws::Window view, int h, int v)
    {
        ws::SendMessage(view, ws::WM_MOUSEMOVE, ws::MK_LBUTTON, pixelOf(h, v));
    }
    // The cursor to p: the front view gives X and Z, then the top view Y.
    static void moveTo(ModelPoint p)
    {
        drag(ws::Window::Front, p.x, p.z);
        drag(ws::Window::Top, p.x, p.y);
    }
    static void rightClick(ws::Window view = ws::Window::Top)
    {
        ws::SendMessage(view, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, 0);
    }
    static void clickAt(ModelPoint p)
    {
        moveTo(p);
        rightClick();
    }
    static void controlClick(ws::Window view = ws::Window::Top)
    {
        ws::SendMessage(view, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON | ws::MK_CONTROL, 0);
    }
    static void okDialog()
    {
        answer([](ScriptedDialog& d) { d.click(1); });
    }

    // The figures and their count, kept to compare a second way of making them.
    struct Figures {
        FigureStore store;
    };
    static std::unique_ptr<Figures> figures()
    {
        auto kept = std::make_unique<Figures>();
        kept->store = model.store;
        return kept;
    }
    // Every slot of the two stores holds the same figure, entry by entry up to its last index.
    static void expectSameFigures(const FigureStore& expected, const FigureStore& actual)
    {
        EXPECT_EQ(actual.figureCount, expected.figureCount);
        for (int f = 0; f < MAX_FIGURES; ++f) {
            const Figure& e = expected.figures[f];
            const Figure& a = actual.figures[f];
            ASSERT_EQ(a.kind, e.kind) << "figure " << f;
            if (e.kind == FIGURE_EMPTY)
                continue;
            ASSERT_EQ(a.lastIndex, e.lastIndex) << "figure " << f;
            for (int i = 0; i <= e.lastIndex && i < MAX_ENTRIES; ++i)
                ASSERT_EQ(a.entry(i), e.entry(i)) << "figure " << f << " entry " << i;
        }
    }

    static bool modesClear()
    {
        return model.AppMode == 0 && model.EditMode == 0 && model.PickMode == 0;
    }
};

}  // namespace kestrix::testing
