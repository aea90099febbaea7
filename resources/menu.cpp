#include "resources/menu.h"

namespace kestrix::resources {
namespace {

constexpr MenuEntry item(int16_t id, const char* text, bool checked = false)
{
    return {MenuEntryKind::Item, id, text, checked, {}};
}
constexpr MenuEntry separator()
{
    return {MenuEntryKind::Separator, 0, "", false, {}};
}
constexpr MenuEntry submenu(const char* text, std::span<const MenuEntry> children)
{
    return {MenuEntryKind::Submenu, 0, text, false, children};
}

constexpr MenuEntry fileItems[] = {
    item(107, "新規作成(&N)"),
    separator(),
    item(100, "データセーブ(&W)"),
    item(101, "データロード(&R)"),
    separator(),
    item(103, "部分セーブ(&P)"),
    item(104, "全画像セーブ(&A)"),
    item(105, "画像ロード(&L)"),
    separator(),
    item(106, "終了(&X)"),
};

constexpr MenuEntry createItems[] = {
    item(110, "ライン(&L)"), item(111, "スプライン(&S)"), item(112, "ポリゴン(&P)"), separator(),
    item(113, "連結"),       item(114, "確定"),
};

constexpr MenuEntry moveItems[] = {
    item(123, "図形(&K)"),
    item(124, "ポイント(&P)"),
};

constexpr MenuEntry editItems[] = {
    item(120, "スイープ形状(&S)"),
    item(121, "回転体作成(&R)"),
    item(122, "スライス形状(&W)"),
    separator(),
    submenu("移動(&M)", moveItems),
    item(125, "複写(&C)"),
    item(126, "回転移動(&T)"),
    item(127, "スケール(&B)"),
    separator(),
    item(129, "図形削除(&D)"),
    item(131, "UNDO(&U)"),
};

constexpr MenuEntry solidItems[] = {
    item(190, "球体(&S)"),       item(191, "円錐(&C)"),
    item(192, "円柱(&Y)"),       separator(),
    item(193, "正４面体(&T)"),   item(194, "正６面体(&H)"),
    item(195, "正８面体(&O)"),   item(196, "正１２面体(&D)"),
    item(197, "正２０面体(&I)"),
};

constexpr MenuEntry screenItems[] = {
    item(152, "平面図(&T)", true),
    item(153, "正面図(&F)"),
    item(154, "側面図(&S)"),
    item(155, "透視図(&P)"),
    separator(),
    item(199, "統一(&P)"),
};

constexpr MenuEntry gridItems[] = {
    item(157, "なし(&N)", true), item(158, "3×3(&C)"),   item(159, "5×5(&S)"),
    item(200, "10×10(&M)"),      item(201, "15×15(&L)"), item(202, "20×20(&O)"),
};

constexpr MenuEntry selectItems[] = {
    item(210, "作成"),
    item(211, "編集"),
    separator(),
    item(174, "座標表示(&I)"),
    item(144, "視点表示(&S)"),
    item(156, "視野(&S)"),
    separator(),
    submenu("画面切り替え", screenItems),
    submenu("グリット", gridItems),
    separator(),
    item(108, "サウンド(&M)"),
};

constexpr MenuEntry settingItems[] = {
    item(141, "光源設定(&L)"),   item(142, "視点設定(&V)"), separator(),
    item(140, "カラー設定(&P)"), item(161, "描画設定(&B)"), item(162, "マッピング(&M)"),
};

constexpr MenuEntry renderItems[] = {
    item(164, "レイトレーシング(&R)"),
    item(176, "画像クリア(&C)"),
};

constexpr MenuTitle titles[MENU_TITLE_COUNT] = {
    {"ﾌｧｲﾙ(&F)", fileItems},      {"作成(&M)", createItems},     {"編集(&E)", editItems},
    {"既存図形(&S)", solidItems}, {"図形選択(&P)", selectItems}, {"設定(&K)", settingItems},
    {"描画(&R)", renderItems},
};

const MenuEntry* findIn(std::span<const MenuEntry> entries, int id)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntryKind::Item && entry.id == id)
            return &entry;
        if (entry.kind == MenuEntryKind::Submenu) {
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

const MenuEntry* findMenuItem(int id)
{
    for (const MenuTitle& title : titles) {
        if (const MenuEntry* found = findIn(title.entries, id))
            return found;
    }
    return nullptr;
}

int menuTitleOf(int id)
{
    for (int position = 0; position < MENU_TITLE_COUNT; ++position) {
        if (findIn(titles[position].entries, id))
            return position;
    }
    return -1;
}

}  // namespace kestrix::resources
