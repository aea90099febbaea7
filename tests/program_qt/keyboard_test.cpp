// The program on the Qt backend driven by real key events: the menu's keys run their commands
// (and do nothing while their item or its title is greyed), Escape leaves every input mode in
// one press with the menus unlocked, Enter presses the OK button, and a point typed into the
// strip's field is placed as a right click would place it.

#include "programfixture.h"

#include "model/modelstate.h"
#include "resources/texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

// Every modal window that opens is noted and closed, so a key that should do nothing and
// opens one does not hang the test.
class ModalWatch {
public:
    ModalWatch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen.push_back(modal->windowTitle().toStdString());
                modal->close();
            }
        });
        timer_.start(5);
    }
    std::vector<std::string> seen;

private:
    QTimer timer_;
};

// The figures as the user can see them: kind, points and the number in use.
bool sameFigures(const FigureStore& a, const FigureStore& b)
{
    if (a.figureCount != b.figureCount)
        return false;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const Figure& fa = a.figures[f];
        const Figure& fb = b.figures[f];
        if (fa.kind != fb.kind || fa.lastIndex != fb.lastIndex)
            return false;
        for (int i = 0; i <= fa.lastIndex && i < MAX_ENTRIES; ++i) {
            if (!(fa.entry(i) == fb.entry(i)))
                return false;
        }
    }
    return true;
}

class Keyboard : public ProgramOnQt {
protected:
    // A key pressed where the focus is (in the main window when a dialog that just closed
    // took it along), as the user presses it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A closed dialog gives the activation back to the main window, as a desktop does.
        ws::qt::testing::pumpUntil([] { return QApplication::activeWindow() != nullptr; });
        QWidget* focus = QApplication::focusWidget();
        user_.key(focus != nullptr ? focus : &ws::qt::frame(), key, modifiers);
        ws::qt::testing::pump();
    }
    // A profile of three points drawn with the mouse: the current figure.
    void drawProfile()
    {
        command(Command::Line);
        for (ModelPoint p : {ModelPoint{0, 0, 0}, ModelPoint{40, 0, 0}, ModelPoint{40, 30, 0}})
            clickAt(p);
        pressButton(BUTTON_OK);
        controlClick();
        ASSERT_EQ(model.store.figureCount, 1);
        ASSERT_EQ(model.AppMode, 0);
    }
    void drawSphere()
    {
        command(Command::Sphere);
        clickAt({0, 0, 0});
        clickAt({30, 0, 0});
        controlClick();
        ASSERT_EQ(model.EditMode, 0);
    }
    // Types into the coordinate field with real keys and presses Enter there.
    void typePoint(const std::string& text)
    {
        QWidget* field = ws::qt::frame().control(CONTROL_COORDINATES);
        ASSERT_NE(field, nullptr);
        user_.click(field, Qt::LeftButton, QPointF(field->width() / 2.0, field->height() / 2.0));
        ASSERT_EQ(QApplication::focusWidget(), field);
        for (char c : text) {
            int key = Qt::Key_Space;
            if (c >= '0' && c <= '9')
                key = Qt::Key_0 + (c - '0');
            else if (c >= 'a' && c <= 'z')
                key = Qt::Key_A + (c - 'a');
            else if (c == '-')
                key = Qt::Key_Minus;
            user_.key(field, key, Qt::NoModifier, QString(QChar(c)));
        }
        user_.key(field, Qt::Key_Return);
        ws::qt::testing::pump();
    }
};

TEST_F(Keyboard, TheMenusKeysRunTheirCommands)
{
    drawSphere();
    leftClick(ws::Window::Top);
    {
        ModalWatch watch;
        press(Qt::Key_S, Qt::ControlModifier);
        press(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(ws::qt::testing::pumpUntil([&] { return watch.seen.size() == 2; }));
        EXPECT_EQ(watch.seen, (std::vector<std::string>{texts::kPatternSaveCaption,
                                                        texts::kPatternLoadCaption}));
    }

    // Delete asks first; Ctrl+Z (the history's undo) gives the figure back.
    leftClick(ws::Window::Top);
    okMessageBox();
    press(Qt::Key_Delete);
    EXPECT_EQ(model.store.figureCount, 0);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.store.figureCount, 1);

    // New asks whether to save the changed model: discarded, it goes.
    ws::qt::testing::whenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(QMessageBox::Discard), nullptr);
        box->button(QMessageBox::Discard)->click();
    });
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(model.store.figureCount, 0);

    press(Qt::Key_F1);
    QWidget* guide = ws::qt::guideWindow();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->windowTitle().toStdString(), texts::kGuideCaption);
    // The menu's keys do nothing while the guide has the keyboard.
    drawSphere();
    ws::ShowGuide();
    ASSERT_TRUE(ws::qt::testing::pumpUntil([&] { return guide->isActiveWindow(); }));
    user_.key(guide, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(model.store.figureCount, 1);
}

TEST_F(Keyboard, KeysOfGreyedItemsAndTitlesDoNothing)
{
    ModalWatch watch;
    leftClick(ws::Window::Top);
    // An empty model: save and delete are greyed.
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_Delete);
    // UNDO with nothing to undo is greyed too.
    press(Qt::Key_Z, Qt::ControlModifier);
    ws::qt::testing::pump();
    EXPECT_TRUE(watch.seen.empty());

    // While a line is drawn the file title is greyed: none of its keys act, Escape does.
    drawSphere();
    command(Command::Line);
    clickAt({10, 10, 0});
    ASSERT_TRUE(menusLocked());
    press(Qt::Key_N, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_O, Qt::ControlModifier);
    ws::qt::testing::pump();
    EXPECT_TRUE(watch.seen.empty());
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.AppMode, MODE_LINE_POINTS);
    press(Qt::Key_Escape);
    EXPECT_EQ(model.AppMode, 0);
    EXPECT_FALSE(menusLocked());
}

// ---- Escape in every input mode -------------------------------------------------------------

struct Waiting {
    std::string name;
    std::function<void(Keyboard&)> before;  // figures to work on, drawn like the user would
    std::function<void(Keyboard&)> start;   // the operation, left waiting
};

void PrintTo(const Waiting& w, std::ostream* os)
{
    *os << w.name;
}

class EscapeKey : public Keyboard, public ::testing::WithParamInterface<Waiting> {
public:
    using Keyboard::drawProfile;
    using Keyboard::drawSphere;
};

TEST_P(EscapeKey, LeavesTheInputModeInOnePressWithTheMenusUnlocked)
{
    const Waiting& w = GetParam();
    if (w.before)
        w.before(*this);
    const FigureStore figures = model.store;
    w.start(*this);
    const FigureStore started = model.store;
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(model.AppMode != 0 || model.EditMode != 0 || model.PickMode != 0);

    ModalWatch watch;
    press(Qt::Key_Escape);
    EXPECT_EQ(model.AppMode, 0);
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(model.PickMode, 0);
    EXPECT_FALSE(menusLocked());
    for (int id : {BUTTON_OK, BUTTON_CANCEL, BUTTON_UP, BUTTON_DOWN})
        EXPECT_FALSE(ws::IsControlVisible(id)) << id;
    EXPECT_TRUE(ws::IsControlVisible(CONTROL_STATUS));
    EXPECT_FALSE(ws::IsWindowVisible(ws::Window::Mapping));
    // Nothing half done stays behind, and no dialog opens again.
    EXPECT_TRUE(sameFigures(figures, model.store));
    // The current figure and the selection are as the operation left them, or for a mapping
    // pick as they were before it borrowed them.
    const FigureStore& before = w.name.rfind("Mapping", 0) == 0 ? figures : started;
    EXPECT_EQ(model.store.currentFigure, before.currentFigure);
    EXPECT_EQ(model.store.singleSelect, before.singleSelect);
    EXPECT_TRUE(watch.seen.empty());
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side})
        EXPECT_TRUE(ws::IsWindowEnabled(view));
}

std::vector<Waiting> waitingModes()
{
    const auto profile = [](Keyboard& t) { static_cast<EscapeKey&>(t).drawProfile(); };
    const auto sphere = [](Keyboard& t) { static_cast<EscapeKey&>(t).drawSphere(); };
    std::vector<Waiting> modes = {
        {"LineWaitingForItsStart", nullptr, [](Keyboard& t) { t.command(Command::Line); }},
        {"LineOfTwoPoints", nullptr,
         [](Keyboard& t) {
             t.command(Command::Line);
             t.clickAt({0, 0, 0});
             t.clickAt({20, 10, 0});
         }},
        {"SplineOfThreePoints", nullptr,
         [](Keyboard& t) {
             t.okDialog();
             t.command(Command::Spline);
             for (ModelPoint p : {ModelPoint{0, 0, 0}, ModelPoint{20, 10, 0}, ModelPoint{40, 0, 0}})
                 t.clickAt(p);
         }},
        {"PolygonWithItsCentre", nullptr,
         [](Keyboard& t) {
             t.okDialog();
             t.command(Command::Polygon);
             t.clickAt({10, 10, 0});
             ASSERT_EQ(model.AppMode, MODE_POLYGON_CORNER);
         }},
        {"SweepWithItsVector", profile,
         [](Keyboard& t) {
             t.okDialog();
             t.command(Command::Sweep);
             t.drag(ws::Window::Front, 0, 50);
             ASSERT_EQ(model.EditMode, EDIT_SWEEP_READY);
         }},
        {"Revolve", profile,
         [](Keyboard& t) {
             t.okDialog();
             t.command(Command::Revolve);
             ASSERT_EQ(model.EditMode, EDIT_REVOLVE);
         }},
        {"SliceWithARowAdded", profile,
         [](Keyboard& t) {
             t.command(Command::Slice);
             for (ModelPoint p :
                  {ModelPoint{0, 0, 20}, ModelPoint{40, 0, 20}, ModelPoint{40, 30, 20}})
                 t.clickAt(p);
             ASSERT_EQ(model.EditMode, EDIT_SLICE);
         }},
        {"MoveWithItsFirstPoint", sphere,
         [](Keyboard& t) {
             t.command(Command::MoveFigure);
             t.clickAt({0, 0, 0});
             ASSERT_EQ(model.EditMode, EDIT_MOVE_READY);
         }},
        {"MovePointWithThePointMoved", profile,
         [](Keyboard& t) {
             t.command(Command::MovePoint);
             t.moveTo({10, 20, 0});
             ASSERT_EQ(model.EditMode, EDIT_MOVE_POINT);
         }},
        {"CopyWithItsFirstPoint", sphere,
         [](Keyboard& t) {
             t.command(Command::Copy);
             t.clickAt({0, 0, 0});
         }},
        {"RotateWithTwoPoints", sphere,
         [](Keyboard& t) {
             t.command(Command::Rotate);
             t.clickAt({0, 0, 0});
             t.clickAt({10, 0, 0});
             ASSERT_EQ(model.sketch.sketchCount, 2);
         }},
        {"ScaleWithItsCentre", sphere,
         [](Keyboard& t) {
             t.command(Command::Scale);
             t.clickAt({0, 0, 0});
         }},
        {"ViewpointWithItsEye", sphere,
         [](Keyboard& t) {
             t.command(Command::ViewpointSetting);
             t.clickAt({0, -200, 50});
             ASSERT_EQ(model.PickMode, PICK_VIEWPOINT_DRAG);
         }},
        {"LightWithItsPosition", nullptr,
         [](Keyboard& t) {
             t.answerDialog(LIGHT_POSITION);
             t.command(Command::LightSetting);
             t.clickAt({10, 20, 30});
             ASSERT_EQ(model.PickMode, PICK_LIGHT_DRAG);
         }},
        {"MappingFacePick", sphere,
         [](Keyboard&) {
             ws::qt::testing::whenModal([](QWidget* modal) {
                 auto* dialog = dynamic_cast<ws::qt::QtDialog*>(modal);
                 qobject_cast<QAbstractButton*>(dialog->control(MAP_KIND_PART))->click();
                 qobject_cast<QAbstractButton*>(dialog->control(MAP_POSITION))->click();
             });
             Keyboard::command(Command::MappingSetting);
             ASSERT_EQ(model.PickMode, PICK_MAPPING_FACE);
         }},
        {"MappingOriginPick", sphere,
         [](Keyboard&) {
             ws::qt::testing::whenModal([](QWidget* modal) {
                 auto* dialog = dynamic_cast<ws::qt::QtDialog*>(modal);
                 qobject_cast<QAbstractButton*>(dialog->control(MAP_KIND_WHOLE))->click();
                 qobject_cast<QAbstractButton*>(dialog->control(MAP_POSITION))->click();
             });
             Keyboard::command(Command::MappingSetting);
             ASSERT_EQ(model.PickMode, PICK_MAPPING_ORIGIN);
         }},
    };
    struct Solid {
        const char* name;
        Command command;
        bool dialog;
    };
    for (const Solid& s :
         {Solid{"Sphere", Command::Sphere, false}, Solid{"Cone", Command::Cone, true},
          Solid{"Cylinder", Command::Cylinder, true},
          Solid{"Tetrahedron", Command::Tetrahedron, false},
          Solid{"Hexahedron", Command::Hexahedron, false},
          Solid{"Octahedron", Command::Octahedron, false},
          Solid{"Dodecahedron", Command::Dodecahedron, false},
          Solid{"Icosahedron", Command::Icosahedron, false}}) {
        modes.push_back({std::string(s.name) + "WaitingForItsBase", nullptr, [s](Keyboard& t) {
                             if (s.dialog)
                                 t.okDialog();
                             t.command(s.command);
                         }});
        modes.push_back({std::string(s.name) + "WithItsBase", nullptr, [s](Keyboard& t) {
                             if (s.dialog)
                                 t.okDialog();
                             t.command(s.command);
                             t.clickAt({10, 20, 0});
                         }});
    }
    return modes;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, EscapeKey, ::testing::ValuesIn(waitingModes()),
                         [](const auto& mode) { return mode.param.name; });

// ---- Enter and the typed point ----------------------------------------------------------------

TEST_F(Keyboard, EnterInAnEditingViewPressesOkWhileItIsShown)
{
    leftClick(ws::Window::Top);
    press(Qt::Key_Return);
    EXPECT_EQ(model.store.figureCount, 0);

    command(Command::Line);
    clickAt({0, 0, 0});
    clickAt({30, 0, 0});
    ASSERT_TRUE(ws::IsControlVisible(BUTTON_OK));
    press(Qt::Key_Return);
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.AppMode, MODE_LINE_WAIT);
    EXPECT_FALSE(ws::IsControlVisible(BUTTON_OK));
}

TEST_F(Keyboard, ATypedPointIsPlacedAsARightClickThere)
{
    leftClick(ws::Window::Top);
    command(Command::Sphere);
    typePoint("100 50 0");
    EXPECT_EQ(model.EditMode, EDIT_SPHERE_READY);
    EXPECT_EQ(model.anchorPoint, (ModelPoint{100, 50, 0}));
    EXPECT_EQ(model.sketch.entry(0), (ModelPoint{100, 50, 0}));
    EXPECT_EQ(ws::GetControlText(CONTROL_COORDINATES), "");
    // Negative numbers type as they read, the minus sign not zooming the views.
    const int16_t zoom = views.viewHalfExtent;
    typePoint("-20 50 0");
    EXPECT_EQ(views.viewHalfExtent, zoom);
    EXPECT_EQ(model.store.figureCount, 1);
    EXPECT_EQ(model.EditMode, EDIT_SPHERE_WAIT);

    // Two numbers are the focused view's plane: X and Z in the front view.
    leftClick(ws::Window::Front);
    const int16_t y = ui.statusCoords.y;
    typePoint("30 40");
    EXPECT_EQ(model.anchorPoint, (ModelPoint{30, y, 40}));

    // A wrong entry is refused in the status line and stays to be mended.
    typePoint("10 abc");
    EXPECT_EQ(ws::GetControlText(CONTROL_STATUS), texts::kCoordinatesRefused);
    EXPECT_EQ(ws::GetControlText(CONTROL_COORDINATES), "10 abc");
    EXPECT_EQ(model.EditMode, EDIT_SPHERE_READY);
}

}  // namespace
}  // namespace kestrix::testing
