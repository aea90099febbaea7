#include "resources/dialoglayouts.h"

namespace kestrix::resources {

namespace {

using K = ControlKind;

// clang-format off

constexpr ControlLayout kDataIn1[] = {
    {500, K::Edit, "", 12, 10, 36, 12},
    {502, K::HScroll, "", 56, 11, 96, 10},
    {1, K::DefaultButton, "了解", 22, 36, 50, 14},
    {2, K::PushButton, "取消", 92, 36, 50, 14},
};

constexpr ControlLayout kScData[] = {
    {500, K::Edit, "", 12, 10, 44, 12},
    {502, K::HScroll, "", 64, 11, 100, 10},
    {1, K::DefaultButton, "了解", 28, 36, 50, 14},
    {2, K::PushButton, "取消", 98, 36, 50, 14},
};

constexpr ControlLayout kDataIn2[] = {
    {506, K::Static, "", 10, 11, 60, 10},
    {500, K::Edit, "", 74, 9, 36, 12},
    {502, K::HScroll, "", 116, 10, 80, 10},
    {507, K::Static, "", 10, 29, 60, 10},
    {501, K::Edit, "", 74, 27, 36, 12},
    {503, K::HScroll, "", 116, 28, 80, 10},
    {1, K::DefaultButton, "了解", 38, 54, 50, 14},
    {2, K::PushButton, "取消", 118, 54, 50, 14},
};

constexpr ControlLayout kPSelect[] = {
    {kNoId, K::GroupBox, "図形", 6, 4, 106, 142},
    {506, K::CheckBox, "001:", 14, 16, 70, 11},
    {507, K::CheckBox, "002:", 14, 28, 70, 11},
    {508, K::CheckBox, "003:", 14, 40, 70, 11},
    {509, K::CheckBox, "004:", 14, 52, 70, 11},
    {510, K::CheckBox, "005:", 14, 64, 70, 11},
    {511, K::CheckBox, "006:", 14, 76, 70, 11},
    {512, K::CheckBox, "007:", 14, 88, 70, 11},
    {513, K::CheckBox, "008:", 14, 100, 70, 11},
    {514, K::CheckBox, "009:", 14, 112, 70, 11},
    {515, K::CheckBox, "010:", 14, 124, 70, 11},
    {502, K::VScroll, "", 92, 14, 12, 124},
    {kNoId, K::GroupBox, "属性", 120, 4, 70, 46},
    {504, K::RadioButton, "複数", 128, 17, 56, 11},
    {505, K::RadioButton, "単体", 128, 32, 56, 11},
    {516, K::PushButton, "表示", 126, 62, 58, 14},
    {1, K::DefaultButton, "了解", 126, 108, 58, 14},
    {2, K::PushButton, "取消", 126, 128, 58, 14},
};

constexpr ControlLayout kFDSave[] = {
    {kNoId, K::Static, "ﾌｧｲﾙ名", 8, 9, 40, 10},
    {521, K::Edit, "", 50, 7, 72, 12},
    {kNoId, K::Static, "ﾃﾞｨﾚｸﾄﾘ", 8, 25, 40, 10},
    {520, K::Static, "", 50, 25, 128, 10},
    {519, K::ListBox, "", 8, 40, 114, 84},
    {1, K::DefaultButton, "了解", 130, 42, 48, 14},
    {2, K::PushButton, "取消", 130, 62, 48, 14},
};

constexpr ControlLayout kFDLoad[] = {
    {kNoId, K::Static, "ﾃﾞｨﾚｸﾄﾘ", 8, 9, 40, 10},
    {520, K::Static, "", 50, 9, 128, 10},
    {519, K::ListBox, "", 8, 24, 114, 100},
    {1, K::DefaultButton, "了解", 130, 26, 48, 14},
    {2, K::PushButton, "取消", 130, 46, 48, 14},
};

constexpr ControlLayout kData2[] = {
    {612, K::Static, "MIRROR", 8, 9, 46, 10},
    {618, K::HScroll, "", 56, 9, 112, 10},
    {624, K::Edit, "", 174, 8, 38, 12},
    {613, K::Static, "TRANS", 8, 23, 46, 10},
    {619, K::HScroll, "", 56, 23, 112, 10},
    {625, K::Edit, "", 174, 22, 38, 12},
    {614, K::Static, "REFRACT", 8, 37, 46, 10},
    {620, K::HScroll, "", 56, 37, 112, 10},
    {626, K::Edit, "", 174, 36, 38, 12},
    {615, K::Static, "DIFFUSE", 8, 51, 46, 10},
    {621, K::HScroll, "", 56, 51, 112, 10},
    {627, K::Edit, "", 174, 50, 38, 12},
    {616, K::Static, "SPECULAR", 8, 65, 46, 10},
    {622, K::HScroll, "", 56, 65, 112, 10},
    {628, K::Edit, "", 174, 64, 38, 12},
    {617, K::Static, "HILIGHT", 8, 79, 46, 10},
    {623, K::HScroll, "", 56, 79, 112, 10},
    {629, K::Edit, "", 174, 78, 38, 12},
    {630, K::CheckBox, "SMOOTHLY", 8, 96, 72, 11},
    {1, K::DefaultButton, "了解", 56, 114, 50, 14},
    {2, K::PushButton, "取消", 124, 114, 50, 14},
};

// The colour swatch is drawn at pixels (336, 9) to (376, 117): the controls keep left of it.
constexpr ControlLayout kColor[] = {
    {kNoId, K::Static, "赤（Ｒ）", 6, 11, 38, 10},
    {633, K::HScroll, "", 46, 11, 78, 10},
    {639, K::Edit, "", 130, 10, 30, 12},
    {kNoId, K::Static, "緑（Ｇ）", 6, 29, 38, 10},
    {634, K::HScroll, "", 46, 29, 78, 10},
    {640, K::Edit, "", 130, 28, 30, 12},
    {kNoId, K::Static, "青（Ｂ）", 6, 47, 38, 10},
    {635, K::HScroll, "", 46, 47, 78, 10},
    {641, K::Edit, "", 130, 46, 30, 12},
    {1, K::DefaultButton, "了解", 36, 68, 50, 14},
    {2, K::PushButton, "取消", 104, 68, 50, 14},
};

// One row per light: number, switch, brightness bar and field, position button.
constexpr ControlLayout kDLight[] = {
    {kNoId, K::Static, "1:", 6, 8, 16, 10},
    {662, K::ToggleButton, "OFF", 24, 6, 28, 12},
    {672, K::HScroll, "", 56, 7, 100, 10},
    {652, K::Edit, "", 160, 6, 26, 12},
    {682, K::PushButton, "位置指定", 190, 6, 40, 12},
    {kNoId, K::Static, "2:", 6, 22, 16, 10},
    {663, K::ToggleButton, "OFF", 24, 20, 28, 12},
    {673, K::HScroll, "", 56, 21, 100, 10},
    {653, K::Edit, "", 160, 20, 26, 12},
    {683, K::PushButton, "位置指定", 190, 20, 40, 12},
    {kNoId, K::Static, "3:", 6, 36, 16, 10},
    {664, K::ToggleButton, "OFF", 24, 34, 28, 12},
    {674, K::HScroll, "", 56, 35, 100, 10},
    {654, K::Edit, "", 160, 34, 26, 12},
    {684, K::PushButton, "位置指定", 190, 34, 40, 12},
    {kNoId, K::Static, "4:", 6, 50, 16, 10},
    {665, K::ToggleButton, "OFF", 24, 48, 28, 12},
    {675, K::HScroll, "", 56, 49, 100, 10},
    {655, K::Edit, "", 160, 48, 26, 12},
    {685, K::PushButton, "位置指定", 190, 48, 40, 12},
    {kNoId, K::Static, "5:", 6, 64, 16, 10},
    {666, K::ToggleButton, "OFF", 24, 62, 28, 12},
    {676, K::HScroll, "", 56, 63, 100, 10},
    {656, K::Edit, "", 160, 62, 26, 12},
    {686, K::PushButton, "位置指定", 190, 62, 40, 12},
    {kNoId, K::Static, "6:", 6, 78, 16, 10},
    {667, K::ToggleButton, "OFF", 24, 76, 28, 12},
    {677, K::HScroll, "", 56, 77, 100, 10},
    {657, K::Edit, "", 160, 76, 26, 12},
    {687, K::PushButton, "位置指定", 190, 76, 40, 12},
    {kNoId, K::Static, "7:", 6, 92, 16, 10},
    {668, K::ToggleButton, "OFF", 24, 90, 28, 12},
    {678, K::HScroll, "", 56, 91, 100, 10},
    {658, K::Edit, "", 160, 90, 26, 12},
    {688, K::PushButton, "位置指定", 190, 90, 40, 12},
    {kNoId, K::Static, "8:", 6, 106, 16, 10},
    {669, K::ToggleButton, "OFF", 24, 104, 28, 12},
    {679, K::HScroll, "", 56, 105, 100, 10},
    {659, K::Edit, "", 160, 104, 26, 12},
    {689, K::PushButton, "位置指定", 190, 104, 40, 12},
    {kNoId, K::Static, "9:", 6, 120, 16, 10},
    {670, K::ToggleButton, "OFF", 24, 118, 28, 12},
    {680, K::HScroll, "", 56, 119, 100, 10},
    {660, K::Edit, "", 160, 118, 26, 12},
    {690, K::PushButton, "位置指定", 190, 118, 40, 12},
    {kNoId, K::Static, "10:", 6, 134, 16, 10},
    {671, K::ToggleButton, "OFF", 24, 132, 28, 12},
    {681, K::HScroll, "", 56, 133, 100, 10},
    {661, K::Edit, "", 160, 132, 26, 12},
    {691, K::PushButton, "位置指定", 190, 132, 40, 12},
    {1, K::DefaultButton, "了解", 60, 150, 50, 14},
    {2, K::PushButton, "取消", 130, 150, 50, 14},
};

constexpr ControlLayout kWMapping[] = {
    {kNoId, K::Static, "ﾏｯﾋﾟﾝｸﾞ番号", 6, 8, 56, 10},
    {500, K::Edit, "", 64, 6, 26, 12},
    {502, K::HScroll, "", 94, 7, 140, 10},
    {kNoId, K::Static, "図形番号", 6, 24, 56, 10},
    {501, K::Static, "", 64, 24, 26, 10},
    {503, K::HScroll, "", 94, 23, 140, 10},
    {kNoId, K::Static, "ﾌｧｲﾙ名", 6, 40, 56, 10},
    {521, K::Static, "", 64, 40, 120, 10},
    {kNoId, K::Static, "ﾃﾞｨﾚｸﾄﾘ", 6, 54, 56, 10},
    {520, K::Static, "", 64, 54, 170, 10},
    {519, K::ListBox, "", 6, 68, 110, 96},
    {kNoId, K::GroupBox, "種類", 124, 66, 60, 54},
    {648, K::RadioButton, "無し", 132, 78, 48, 11},
    {649, K::RadioButton, "部分", 132, 91, 48, 11},
    {650, K::RadioButton, "全体", 132, 104, 48, 11},
    {646, K::PushButton, "位置指定", 190, 70, 46, 14},
    {651, K::PushButton, "了解", 190, 128, 46, 14},
    {2, K::PushButton, "取消", 190, 148, 46, 14},
};

constexpr DialogLayout kDialogs[] = {
    {"DATA_IN1", "", 164, 58, kDataIn1},
    {"SC_DATA", "", 176, 58, kScData},
    {"DATA_IN2", "", 206, 76, kDataIn2},
    {"P_SELECT", "図形選択", 196, 152, kPSelect},
    {"F_DSAVE", "", 186, 132, kFDSave},
    {"F_DLOAD", "", 186, 132, kFDLoad},
    {"DATA2", "", 220, 136, kData2},
    {"COLOR", "", 196, 90, kColor},
    {"D_LIGHT", "", 236, 172, kDLight},
    {"W_MAPPING", "", 242, 170, kWMapping},
};

constexpr ControlLayout kMainControls[] = {
    {302, K::PushButton, "OK", 500, 1, 60, 22},
    {303, K::PushButton, "ｷｬﾝｾﾙ", 570, 1, 60, 22},
    {200, K::Static, "", 5, 3, 380, 20},
    {300, K::PushButton, "▲", 25, 3, 45, 17},
    {301, K::PushButton, "▼", 85, 3, 45, 17},
    {201, K::Static, "", 145, 3, 45, 17},
};

// clang-format on

}  // namespace

const DialogLayout* findDialogLayout(std::string_view name)
{
    for (const DialogLayout& layout : kDialogs) {
        if (name == layout.name) {
            return &layout;
        }
    }
    return nullptr;
}

std::span<const DialogLayout> dialogLayouts()
{
    return kDialogs;
}

std::span<const ControlLayout> mainWindowControls()
{
    return kMainControls;
}

}  // namespace kestrix::resources
