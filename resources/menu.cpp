/*
 * Describes the whole menu as constant arrays of entries and answers questions about them. Small
 * constexpr helpers build the entries, submenu arrays are nested in their parents by span, and the
 * titles array ties everything together in menu-bar order. The lookups and menuCommands all walk
 * that tree depth first from titles, so an entry is found only if its array is reachable from
 * there. Pointers and spans returned refer to these arrays, which last as long as the program; the
 * checks stored here are only the state at start.
 */
#include "resources/menu.h"

namespace kestrix::resources {
namespace {

// The id is stored as int16_t, so a command id must fit that range for findMenuItem to find it
// again. The empty shortcut means that no key chooses the item, and whileLocked stays at its
// default, false.
constexpr MenuEntry item(Command command, const char* text, bool checked = false)
{
    return {MenuEntryKind::Item, static_cast<int16_t>(commandId(command)), text, checked, {}, ""};
}
// An item whose keys work while an operation waits, when its title is greyed.
constexpr MenuEntry keyedWhileLocked(Command command, const char* text, const char* shortcut)
{
    // Differs from keyed only in the last value, which sets whileLocked.
    return {MenuEntryKind::Item,
            static_cast<int16_t>(commandId(command)),
            text,
            false,
            {},
            shortcut,
            true};
}
constexpr MenuEntry keyed(Command command, const char* text, const char* shortcut)
{
    return {
        MenuEntryKind::Item, static_cast<int16_t>(commandId(command)), text, false, {}, shortcut};
}
// Carries id 0 like a submenu, so code that looks at ids must check the kind first.
constexpr MenuEntry separator()
{
    return {MenuEntryKind::Separator, 0, "", false, {}, ""};
}
// Stores only a span, so the children must be an array of static storage that is defined above the
// parent, as recentItems is above fileItems.
constexpr MenuEntry submenu(const char* text, std::span<const MenuEntry> children)
{
    return {MenuEntryKind::Submenu, 0, text, false, children, ""};
}

// The eight file slots take the ids from RecentFile1 + 0 to RecentFile1 + 7, so those command ids
// must stay consecutive and unused by others. Their texts start empty because the file names are
// not known here; RecentNone is the one entry with a fixed text.
constexpr MenuEntry recentItems[] = {
    item(Command::RecentNone, "(なし)"),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 0), ""),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 1), ""),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 2), ""),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 3), ""),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 4), ""),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 5), ""),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 6), ""),
    item(static_cast<Command>(commandId(Command::RecentFile1) + 7), ""),
};

constexpr MenuEntry fileItems[] = {
    keyed(Command::NewModel, "新規作成(&N)", "Ctrl+N"),
    separator(),
    keyed(Command::SavePattern, "データセーブ(&W)", "Ctrl+S"),
    keyed(Command::SaveAllFigures, "全図形セーブ(&E)", "Ctrl+Shift+S"),
    keyed(Command::LoadPattern, "データロード(&R)", "Ctrl+O"),
    submenu("最近のファイル(&F)", recentItems),
    separator(),
    item(Command::SavePartialImage, "部分セーブ(&P)"),
    item(Command::SaveWholeImage, "全画像セーブ(&A)"),
    item(Command::LoadImage, "画像ロード(&L)"),
    separator(),
    item(Command::Exit, "終了(&X)"),
};

constexpr MenuEntry createItems[] = {
    item(Command::Line, "ライン(&L)"),      item(Command::Spline, "スプライン(&S)"),
    item(Command::Polygon, "ポリゴン(&P)"), separator(),
    item(Command::Connect, "連結"),         item(Command::Commit, "確定"),
};

constexpr MenuEntry moveItems[] = {
    item(Command::MoveFigure, "図形(&K)"),
    item(Command::MovePoint, "ポイント(&P)"),
};

// Undo and UndoStep are two separate commands, and Ctrl+Z belongs to the second. CancelOperation
// is the only entry in the menu built with keyedWhileLocked: Esc must still work when this title
// is greyed, or the waiting operation could not be ended by that key.
constexpr MenuEntry editItems[] = {
    item(Command::Sweep, "スイープ形状(&S)"),
    item(Command::Revolve, "回転体作成(&R)"),
    item(Command::Slice, "スライス形状(&W)"),
    separator(),
    submenu("移動(&M)", moveItems),
    item(Command::Copy, "複写(&C)"),
    item(Command::Rotate, "回転移動(&T)"),
    item(Command::Scale, "スケール(&B)"),
    separator(),
    keyed(Command::Delete, "図形削除(&D)", "Del"),
    item(Command::Undo, "UNDO(&U)"),
    separator(),
    keyed(Command::UndoStep, "元に戻す", "Ctrl+Z"),
    keyed(Command::RedoStep, "やり直し", "Ctrl+Shift+Z; Ctrl+Y"),
    separator(),
    keyedWhileLocked(Command::CancelOperation, "操作の中止", "Esc"),
};

constexpr MenuEntry solidItems[] = {
    item(Command::Sphere, "球体(&S)"),
    item(Command::Cone, "円錐(&C)"),
    item(Command::Cylinder, "円柱(&Y)"),
    separator(),
    item(Command::Tetrahedron, "正４面体(&T)"),
    item(Command::Hexahedron, "正６面体(&H)"),
    item(Command::Octahedron, "正８面体(&O)"),
    item(Command::Dodecahedron, "正１２面体(&D)"),
    item(Command::Icosahedron, "正２０面体(&I)"),
};

// One entry starts checked, to match a choice of one among several; gridItems and sampleItems
// follow the same pattern. If the starting choice changes, the mark here must move with it.
constexpr MenuEntry screenItems[] = {
    item(Command::ScreenTop, "平面図(&T)", true),
    item(Command::ScreenFront, "正面図(&F)"),
    item(Command::ScreenSide, "側面図(&S)"),
    item(Command::ScreenPerspective, "透視図(&P)"),
    separator(),
    item(Command::ScreenUnify, "統一(&P)"),
};

constexpr MenuEntry gridItems[] = {
    item(Command::GridNone, "なし(&N)", true), item(Command::Grid3, "3×3(&C)"),
    item(Command::Grid5, "5×5(&S)"),           item(Command::Grid10, "10×10(&M)"),
    item(Command::Grid15, "15×15(&L)"),        item(Command::Grid20, "20×20(&O)"),
};

// A shortcut text may name several keys, parted by "; ": "+; =" means the plus key or the equals
// key, not a sequence. Two submenus hang here, so their items count as belonging to this title.
constexpr MenuEntry selectItems[] = {
    item(Command::SelectForCreate, "作成"),
    item(Command::SelectForEdit, "編集"),
    keyed(Command::SelectAll, "すべて選択", "Ctrl+A"),
    keyed(Command::SelectNone, "選択解除", "Ctrl+Shift+A"),
    separator(),
    item(Command::CoordinateDisplay, "座標表示(&I)"),
    item(Command::ViewpointDisplay, "視点表示(&S)"),
    item(Command::SceneDisplay, "光源と視点の表示"),
    item(Command::FieldOfView, "視野(&S)"),
    keyed(Command::ZoomIn, "拡大", "+; ="),
    keyed(Command::ZoomOut, "縮小", "-"),
    keyed(Command::FitAll, "全体表示", "Home"),
    keyed(Command::FitSelection, "選択図形を全体表示", "Shift+Home"),
    separator(),
    submenu("画面切り替え", screenItems),
    submenu("グリット", gridItems),
    separator(),
    item(Command::Sound, "サウンド(&M)"),
};

// Each language under its own name.
constexpr MenuEntry languageItems[] = {
    item(Command::LanguageJapanese, "日本語"),
    item(Command::LanguageEnglish, "English"),
};

// SceneWithModel starts checked as a switch of its own, not as one choice of a group, so the
// entries beside it do not depend on its mark.
constexpr MenuEntry settingItems[] = {
    item(Command::LightSetting, "光源設定(&L)"),
    item(Command::ViewpointSetting, "視点設定(&V)"),
    separator(),
    item(Command::ColourSetting, "カラー設定(&P)"),
    item(Command::MaterialSetting, "描画設定(&B)"),
    item(Command::MappingSetting, "マッピング(&M)"),
    separator(),
    item(Command::PlaceAtPointer, "ポインタ位置に配置"),
    item(Command::SceneWithModel, "描画設定をモデルと一緒に", true),
    item(Command::DesktopFileDialog, "デスクトップのファイルダイアログ"),
    separator(),
    submenu("言語 / Language", languageItems),
};

constexpr MenuEntry sampleItems[] = {
    item(Command::Samples1, "なし(1×1)", true),
    item(Command::Samples2, "2×2"),
    item(Command::Samples3, "3×3"),
    item(Command::Samples4, "4×4"),
};

constexpr MenuEntry renderItems[] = {
    item(Command::RayTrace, "レイトレーシング(&R)"),
    item(Command::ClearImage, "画像クリア(&C)"),
    separator(),
    item(Command::LivePreview, "ライブ描画"),
    submenu("アンチエイリアス", sampleItems),
};

constexpr MenuEntry helpItems[] = {
    keyed(Command::Guide, "操作ガイド(&G)", "F1"),
    separator(),
    item(Command::About, "Kestrix について(&A)"),
};

// The index in this array is the title's position: 0 for the file menu, 7 for the help. Reordering
// the rows changes what menuTitleOf returns, and the help must stay last. The size is fixed by
// MENU_TITLE_COUNT: an extra row does not compile, but a missing one would leave an empty title at
// the end, so change both together.
constexpr MenuTitle titles[MENU_TITLE_COUNT] = {
    {"ﾌｧｲﾙ(&F)", fileItems},      {"作成(&M)", createItems},     {"編集(&E)", editItems},
    {"既存図形(&S)", solidItems}, {"図形選択(&P)", selectItems}, {"設定(&K)", settingItems},
    {"描画(&R)", renderItems},    {"ヘルプ(&H)", helpItems},
};

// Goes through the entries in order and enters each submenu where it stands, so if an id occurred
// twice the first in menu order would win.
const MenuEntry* findIn(std::span<const MenuEntry> entries, int id)
{
    for (const MenuEntry& entry : entries) {
        // The kind is tested as well as the id because separators and submenus both hold 0;
        // without it a search for 0 would return one of them.
        if (entry.kind == MenuEntryKind::Item && entry.id == id)
            return &entry;
        if (entry.kind == MenuEntryKind::Submenu) {
            // A submenu without the id does not end the search; the loop goes on with the entries
            // after it.
            if (const MenuEntry* found = findIn(entry.children, id))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const MenuTitle> menuTitles()
{
    return titles;
}

// Asks the titles from left to right and stops at the first hit. The id may come from anywhere, so
// an unknown one simply yields nullptr.
const MenuEntry* findMenuItem(int id)
{
    for (const MenuTitle& title : titles) {
        if (const MenuEntry* found = findIn(title.entries, id))
            return found;
    }
    return nullptr;
}

// Gives the top-level position even for an item inside a submenu. For the id of Grid5, titles 0 to
// 3 find nothing, then title 4 finds it through its gridItems submenu, and the result is 4.
int menuTitleOf(int id)
{
    for (int position = 0; position < MENU_TITLE_COUNT; ++position) {
        if (findIn(titles[position].entries, id))
            return position;
    }
    return -1;
}

// Builds a new vector on each call, with submenu items placed where their submenu stands: after
// LoadPattern come RecentNone and the eight recent file slots, then SavePartialImage. Separators
// and the submenu entries themselves add nothing.
std::vector<Command> menuCommands()
{
    std::vector<Command> commands;
    // A lambda cannot refer to itself by name in its own initializer, so it receives itself as
    // self and passes that on. The written return type is needed because the recursive call comes
    // before one could be deduced.
    const auto collect = [&](auto& self, std::span<const MenuEntry> entries) -> void {
        for (const MenuEntry& entry : entries) {
            if (entry.kind == MenuEntryKind::Item)
                commands.push_back(static_cast<Command>(entry.id));
            else if (entry.kind == MenuEntryKind::Submenu)
                self(self, entry.children);
        }
    };
    for (const MenuTitle& title : titles)
        collect(collect, title.entries);
    return commands;
}

}  // namespace kestrix::resources
