// The menu bar, built from the menu table, and the menu functions of the window system: the
// state of each item and title is kept here as well, so that it holds before the bar exists.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtinternal.h"
#include "resources/dialoglayouts.h"
#include "resources/menu.h"
#include "resources/texts.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace kestrix::ws::qt {

namespace {

// The keys of a menu item work wherever the focus is in the program's windows (the views are
// windows of their own inside the main window), but not while a modal dialog is open.
void addShortcuts(QAction* action, const char* keys)
{
    if (keys == nullptr || keys[0] == '\0')
        return;
    action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(keys)));
    action->setShortcutContext(Qt::ApplicationShortcut);
}

// An item acts only when it can be seen enabled: neither it nor its title is greyed (the keys of
// an item that ends a waiting operation work under a greyed title too).
bool itemActs(int id)
{
    const resources::MenuEntry* entry = resources::findMenuItem(id);
    if (entry == nullptr || entry->whileLocked)
        return true;
    const int position = resources::menuTitleOf(id);
    const auto& titles = detail::windowSystemState().titles;
    const auto title = titles.find(position);
    return title == titles.end() || (title->second.flags & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace

// Qt gives no key to an item of a greyed menu: the keys of an item that must work while its
// title is greyed are an action of the main window's own, and the item only shows them.
void MainFrame::addLockedShortcut(QAction* item, const char* keys)
{
    auto* keyAction = new QAction(this);
    addShortcuts(keyAction, keys);
    addAction(keyAction);
    QObject::connect(keyAction, &QAction::triggered, item, &QAction::trigger);
    lockedKeys_[item] = QKeySequence::listFromString(QString::fromUtf8(keys));
    showLockedKeys(item);
}

void MainFrame::showLockedKeys(QAction* item)
{
    const auto keys = lockedKeys_.find(item);
    if (keys == lockedKeys_.end() || keys->second.isEmpty())
        return;
    item->setText(detail::translated(menuSources_[item]) + QLatin1Char('\t') +
                  keys->second.first().toString(QKeySequence::NativeText));
}

void MainFrame::createMenus()
{
    for (const resources::MenuTitle& t : resources::menuTitles()) {
        QMenu* menu = addTitle(t.text);
        addEntries(menu, t.entries);
    }
}

void MainFrame::addEntries(QMenu* menu, std::span<const resources::MenuEntry> entries)
{
    for (const resources::MenuEntry& e : entries) {
        switch (e.kind) {
            case resources::MenuEntryKind::Item:
                if (e.checked) {
                    detail::windowSystemState().items[e.id].checked = true;
                }
                if (e.whileLocked) {
                    addLockedShortcut(addItem(menu, e.id, e.text), e.shortcut);
                } else {
                    addShortcuts(addItem(menu, e.id, e.text), e.shortcut);
                }
                break;
            case resources::MenuEntryKind::Separator:
                addSeparator(menu);
                break;
            case resources::MenuEntryKind::Submenu:
                addEntries(addSubmenu(menu, e.text), e.children);
                break;
        }
    }
}

QMenu* MainFrame::addTitle(const std::string& text)
{
    QMenu* menu = menuBar()->addMenu(detail::translated(text));
    menuSources_[menu->menuAction()] = text;
    titles_.push_back(menu);
    int position = static_cast<int>(titles_.size()) - 1;
    auto it = detail::windowSystemState().titles.find(position);
    if (it != detail::windowSystemState().titles.end()) {
        menu->menuAction()->setEnabled((it->second.flags & (MF_GRAYED | MF_DISABLED)) == 0);
    }
    return menu;
}

QMenu* MainFrame::addSubmenu(QMenu* parent, const std::string& text)
{
    QMenu* menu = parent->addMenu(detail::translated(text));
    menuSources_[menu->menuAction()] = text;
    return menu;
}

QAction* MainFrame::addItem(QMenu* menu, int id, const std::string& text)
{
    QAction* action = menu->addAction(detail::translated(text));
    menuSources_[action] = text;
    actions_[id] = action;
    QObject::connect(action, &QAction::triggered, action, [id, action] {
        if (QApplication::activeModalWidget() != nullptr || guideIsActive() || !itemActs(id) ||
            !action->isEnabled())
            return;
        // The program sets the check marks itself.
        if (action->isCheckable()) {
            action->setChecked(detail::windowSystemState().items[id].checked);
        }
        deliverInput(Window::Main, WM_COMMAND, static_cast<uint16_t>(id), 0);
    });
    auto it = detail::windowSystemState().items.find(id);
    if (it != detail::windowSystemState().items.end()) {
        action->setEnabled((it->second.flags & (MF_GRAYED | MF_DISABLED)) == 0);
        if (it->second.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    return action;
}

void MainFrame::setItemText(int id, const std::string& text)
{
    if (QAction* a = action(id)) {
        menuSources_[a] = text;
        a->setText(detail::translated(text));
    }
}

void MainFrame::retranslate()
{
    for (const auto& [action, source] : menuSources_) {
        action->setText(detail::translated(source));
        showLockedKeys(action);
    }
    setWindowTitle(detail::translated(texts::kMainWindowTitle));
    for (const resources::ControlLayout& c : resources::mainWindowControls()) {
        const auto given = detail::windowSystemState().controlTexts.find(c.id);
        setControlLabel(c.id, given != detail::windowSystemState().controlTexts.end()
                                  ? given->second
                                  : std::string(c.text));
    }
    for (int index = 0; index < kWindowCount; ++index) {
        const auto window = static_cast<Window>(index);
        if (window == Window::Main || window == Window::None || subs_[index] == nullptr)
            continue;
        const auto& texts = detail::windowSystemState().texts[index];
        const auto given = texts.find(0);
        subs_[index]->setWindowTitle(detail::translated(
            given != texts.end() ? given->second : std::string(detail::defaultCaption(window))));
    }
}

void MainFrame::addSeparator(QMenu* menu)
{
    menu->addSeparator();
}

QAction* MainFrame::action(int id) const
{
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainFrame::title(int position) const
{
    if (position < 0 || position >= static_cast<int>(titles_.size())) {
        return nullptr;
    }
    return titles_[position];
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::frame;
using qt::detail::windowSystemState;

void EnableMenuItem(int id, unsigned flags)
{
    windowSystemState().items[id].flags = flags;
    if (QAction* a = frame().action(id)) {
        a->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
    }
}

void EnableMenuTitle(int position, unsigned flags)
{
    windowSystemState().titles[position].flags = flags;
    if (QMenu* m = frame().title(position)) {
        m->menuAction()->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
    }
}

void CheckMenuItem(int id, bool checked)
{
    windowSystemState().items[id].checked = checked;
    if (QAction* a = frame().action(id)) {
        if (checked) {
            a->setCheckable(true);
        }
        a->setChecked(checked);
    }
}

unsigned GetMenuItemState(int id)
{
    auto it = windowSystemState().items.find(id);
    return it == windowSystemState().items.end() ? MF_ENABLED : it->second.flags;
}

unsigned GetMenuTitleState(int position)
{
    auto it = windowSystemState().titles.find(position);
    return it == windowSystemState().titles.end() ? MF_ENABLED : it->second.flags;
}

bool IsMenuItemChecked(int id)
{
    auto it = windowSystemState().items.find(id);
    return it != windowSystemState().items.end() && it->second.checked;
}

void DrawMenuBar()
{
    frame().menuBar()->update();
}

void SetMenuItemText(int id, const std::string& text)
{
    frame().setItemText(id, text);
}

void ShowMenuItem(int id, bool shown)
{
    if (QAction* a = frame().action(id)) {
        a->setVisible(shown);
    }
}

}  // namespace kestrix::ws
