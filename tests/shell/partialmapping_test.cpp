#include "shellfixture.h"

#include "../testbitmaps.h"
#include "../testdirectory.h"
#include "../testfigures.h"
#include "../testfiles.h"

#include "model/modelstate.h"
#include "platform/files.h"
#include "raytrace/render.h"
#include "raytrace/tessellate.h"
#include "resources/controlids.h"
#include "ui/picture.h"
#include "views/placement.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kestrix::testing {
namespace {

constexpr int kSlot = 3;
constexpr int kClient = 290;

// Renders without asking anybody: no optimised palette, a missing picture skipped.
struct QuietRender : RenderCallbacks {
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    void beep() override {}
    void showMessage(const std::string& text) override { ADD_FAILURE() << text; }
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    std::string resolvePath(const std::string& path) override
    {
        return platform::resolveExisting(path).value_or(path);
    }
};

// The mapping pick driven as a user drives it: W_MAPPING asks for the face of a partial
// mapping, ▼ steps to the wall, OK shows the placement window, a drag gives the direction.
class PartialMapping : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ws::SetWindowProc(ws::Window::Mapping, MAPPINGWNDPROC);
        testWindowSystem().window(ws::Window::Mapping).client = {kClient, kClient};
        ws::ShowWindow(ws::Window::Mapping, false);  // as the main window creates it
        // Its left half red, its right half blue.
        BitmapFile picture;
        picture.width = 16;
        picture.height = 16;
        picture.palette = {{0, 0, 0}, {200, 40, 40}, {40, 40, 200}};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                picture.pixels.push_back(x < 8 ? 1 : 2);
        }
        picture.palette.resize(256);
        writeBytes(directory / "HALVES.BMP", picture.bytes());

        putBox();
        // The eye and the one light in front of the wall (X, Z, Y as stored).
        model.scene.viewPoint.eye = {20.0, 15.0, -100.0};
        model.scene.viewPoint.lookAt = {20.0, 15.0, 0.0};
        updateCamera(0, 0);
        for (int i = 0; i < LIGHT_COUNT; ++i)
            model.scene.lights.on[i] = 0;
        model.scene.lights.on[0] = 1;
        model.scene.lights.intensity[0] = 255;
        model.scene.lights.position[0] = {20, 15, -100};
        MappingEntry& e = model.scene.mapping[0];
        e.figure = kSlot;
        std::strcpy(e.directory, (directory.string() + "/").c_str());
        std::strcpy(e.fileName, "HALVES.BMP");
    }

    // Two closed square rows, 40 wide at heights 0 and 30: face 1 is the wall in Y = 0, which
    // the eye looks at.
    static void putBox()
    {
        Figure& f = model.store.figures[kSlot];
        f = testing::squareBox();
        f.selected = 1;
        ++model.store.figureCount;
    }

    static void startPick()
    {
        answer([](ScriptedDialog& d) {
            d.scroll(MAP_FIGURE_SCROLL, ws::SB_THUMBTRACK, kSlot);
            d.click(MAP_KIND_PART);  // partial
            d.click(MAP_POSITION);   // position
        });
        command(Command::MappingSetting);
        ASSERT_EQ(model.PickMode, PICK_MAPPING_FACE);
    }
    static void toWallAndPlacement()
    {
        command(Command::ButtonDown);
        command(Command::ButtonOk);
        ASSERT_EQ(model.PickMode, PICK_MAPPING_PLACE);
        ASSERT_TRUE(ws::IsWindowVisible(ws::Window::Mapping));
        EXPECT_EQ(ws::GetFocus(), ws::Window::Mapping);
        EXPECT_TRUE(visible(BUTTON_CANCEL));
    }
    static void dragAndRelease(int x, int y)
    {
        ws::SendMessage(ws::Window::Mapping, ws::WM_MOUSEMOVE, ws::MK_LBUTTON,
                        ws::MAKELPARAM(x, y));
        ws::SendMessage(ws::Window::Mapping, ws::WM_LBUTTONUP, 0, ws::MAKELPARAM(x, y));
    }

    std::vector<uint8_t> render(const Scene& parameters)
    {
        const CurrentDirectory current{directory};
        RenderRequest request;
        request.width = 96;
        request.height = 80;
        request.referenceWidth = 96;
        request.referenceHeight = 80;
        request.camera = currentCameraView();
        request.threads = 1;
        QuietRender callbacks;
        RenderImage image;
        PaletteTables tables;
        EXPECT_EQ(RenderScene(model.store, parameters, request, callbacks, image, tables),
                  RenderOutcome::Finished);
        std::vector<uint8_t> rgb;
        for (uint8_t i : image.pixels) {
            rgb.push_back(image.paletteRed[i]);
            rgb.push_back(image.paletteGreen[i]);
            rgb.push_back(image.paletteBlue[i]);
        }
        return rgb;
    }

    // The pick over: the menus, the buttons, the views and the selection as before it.
    void expectUnlocked()
    {
        EXPECT_EQ(model.PickMode, 0);
        EXPECT_EQ(ws::GetMenuTitleState(TITLE_SETTINGS), ws::MF_ENABLED);
        for (int id : {BUTTON_UP, BUTTON_DOWN, BUTTON_OK, BUTTON_CANCEL})
            EXPECT_FALSE(visible(id)) << id;
        EXPECT_TRUE(visible(CONTROL_STATUS));
        EXPECT_FALSE(ws::IsWindowVisible(ws::Window::Mapping));
        for (ws::Window view :
             {ws::Window::Top, ws::Window::Front, ws::Window::Side, ws::Window::Perspective})
            EXPECT_TRUE(ws::IsWindowEnabled(view));
        EXPECT_EQ(model.store.currentFigure, 0);
        EXPECT_EQ(model.store.singleSelect, 0);
    }

    const TestDirectory directory{"mapping"};
};

TEST_F(PartialMapping, APickedAndPlacedFaceRendersAsTheSameTableSetDirectly)
{
    startPick();
    toWallAndPlacement();
    answer([](ScriptedDialog& d) { d.click(MAP_OK); });  // the reopened dialog's OK
    dragAndRelease(kClient / 2, 20);                     // straight up
    ASSERT_EQ(testWindowSystem().dialogsRun.size(), 2u);
    expectUnlocked();

    // The wall, its polygon and the direction up it.
    const MappingEntry& picked = model.scene.mapping[0];
    EXPECT_EQ(picked.kind, 4);
    EXPECT_EQ(picked.figure, kSlot);
    EXPECT_EQ(picked.face, 1);
    ASSERT_EQ(picked.faceVertexCount, 5);
    EXPECT_EQ(std::vector<int16_t>(picked.faceVertices, picked.faceVertices + 5),
              (std::vector<int16_t>{0, 1, 7, 6, 0}));
    EXPECT_NEAR(picked.placement.x, 0.0, 1e-12);
    EXPECT_NEAR(picked.placement.y, 0.0, 1e-12);
    EXPECT_NEAR(picked.placement.z, 1.0, 1e-12);

    Scene direct = model.scene;
    MappingEntry& e = direct.mapping[0];
    e.face = 1;
    e.faceVertexCount = 5;
    const int16_t wall[5] = {0, 1, 7, 6, 0};
    std::copy(std::begin(wall), std::end(wall), e.faceVertices);
    e.placement = {0.0, 1.0, 0.0};  // X, Z, Y: up the wall
    const std::vector<uint8_t> pickedPixels = render(model.scene);
    EXPECT_EQ(pickedPixels, render(direct));

    // The wall's pixels come from the picture: without the mapping, or with the picture
    // turned a quarter, they are others.
    Scene plain = model.scene;
    plain.mapping[0].kind = 0;
    Scene turned = direct;
    turned.mapping[0].placement = {1.0, 0.0, 0.0};
    int red = 0;
    int blue = 0;
    for (size_t p = 0; p < pickedPixels.size(); p += 3) {
        red += pickedPixels[p] > 2 * pickedPixels[p + 2] ? 1 : 0;
        blue += pickedPixels[p + 2] > 2 * pickedPixels[p] ? 1 : 0;
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_NE(render(plain), pickedPixels);
    EXPECT_NE(render(turned), pickedPixels);
}

TEST_F(PartialMapping, ACancelAtEveryStepLeavesTheTableAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> steps;
    };
    const Case cases[] = {
        {"the face pick's cancel button",
         [] {
             command(Command::ButtonDown);
             command(Command::ButtonCancel);
         }},
        {"the cancel button while placing",
         [] {
             toWallAndPlacement();
             command(Command::ButtonCancel);
         }},
        {"a right click in the placement window",
         [] {
             toWallAndPlacement();
             ws::SendMessage(ws::Window::Mapping, ws::WM_RBUTTONDOWN, ws::MK_RBUTTON, 0);
         }},
        {"Esc in the placement window",
         [] {
             toWallAndPlacement();
             ws::SendMessage(ws::Window::Mapping, ws::WM_KEYDOWN, 27, 0);
         }},
        {"the reopened dialog after the placement",
         [] {
             toWallAndPlacement();
             dragAndRelease(kClient, kClient / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const MappingEntry before = model.scene.mapping[0];
        startPick();
        // The dialog reopens; its cancel ends the whole command.
        answer([](ScriptedDialog& d) { d.click(ID_CANCEL); });
        c.steps();
        EXPECT_EQ(testWindowSystem().dialogsRun.size(), 2u);
        expectUnlocked();
        EXPECT_EQ(std::memcmp(&model.scene.mapping[0], &before, sizeof before), 0);
        // A later mapping command starts from the table, not from the discarded copy.
        answer([](ScriptedDialog& d) { d.click(ID_CANCEL); });
        command(Command::MappingSetting);
        EXPECT_EQ(ui.workingMapping[0].face, before.face);
        EXPECT_EQ(ui.workingMapping[0].faceVertexCount, before.faceVertexCount);
    }
}

}  // namespace
}  // namespace kestrix::testing
