/*
 * Handles the window messages of the program's dialogs for numbers, figure selection, material,
 * colour, lights and picture mapping. WM_INITDIALOG fills the controls from the stored values. A
 * scroll message then passes through scrollTarget, is limited to its range, stored, and shown
 * again in the edit and the scroll bar. Clicks on OK or cancel end in endOnOkOrCancel, which
 * closes with 1 or 0, while the light and mapping dialogs can also close with DIALOG_PICK. Values
 * change in place while a dialog is open and nothing here restores them on cancel, so the result
 * decides whether they count. The figure and mapping dialogs also write to the shared model and
 * dialogs state as they run.
 */
#include "dialogs/dialogs.h"

#include "dialogs/dialogsstate.h"
#include "dialogs/filedialogs.h"
#include "model/decimal.h"
#include "model/modelstate.h"
#include "model/modes.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "raytrace/bmp.h"
#include "resources/controlids.h"
#include "resources/texts.h"
#include "ui/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kestrix {

namespace {

// The highest figure index the first button of a page can show. By the assertion below, the last
// button of that page is figure MAX_FIGURES - 1, so a page start clamped to this value cannot
// index past the figures.
constexpr int PAGE_LAST = 90;
// Entries count from 0 here and from 1 on the screen.
constexpr int MAP_LAST_ENTRY = MAPPING_COUNT - 1;

// The rows of the dialogs are those of the data they show.
static_assert(PAGE_LAST + FIGURE_BUTTONS == MAX_FIGURES);
// The light dialog adds a light's index to the first control id of each group, so there must be
// one row of controls for every light.
static_assert(LIGHT_ROWS == LIGHT_COUNT);

std::string number(int value)
{
    return std::to_string(value);
}

// Saturates where a plain cast would wrap: 40000 becomes 32767, not -25536.
int16_t toInt16(int value)
{
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// The scroll bar a WM_HSCROLL / WM_VSCROLL came from, and its thumb position.
int scrollBarOf(int32_t lParam)
{
    // The high word holds the control id of the bar, which the handlers compare with their own ids
    // or turn into a row number.
    return ws::HIWORD_Y(lParam);
}
int thumbOf(int32_t lParam)
{
    return ws::LOWORD_X(lParam);
}

// A click on the OK button (okId) ends the dialog with 1, on cancel with 0; true when the
// click was one of them.
bool endOnOkOrCancel(ws::DialogHost& host, uint16_t wParam, int okId = ID_OK)
{
    // The mapping dialog passes its own okId, because there ID_OK takes the selected list line and
    // must not close the dialog. False leaves the click to be reported as not handled.
    if (wParam != okId && wParam != ID_CANCEL)
        return false;
    host.EndDialog(wParam == okId ? 1 : 0);
    return true;
}

// "001:", and for a figure in use its kind and how many points it has beside the number.
std::string figureLabel(int figure)
{
    char text[48];
    // Figures are indexed from 0 but numbered from 1.
    std::snprintf(text, sizeof text, texts::kFigureButtonFormat, figure + 1);
    const Figure& f = model.store.figures[figure];
    if (f.kind == FIGURE_EMPTY)
        return text;
    int points = 0;
    // A lastIndex of -1 means no entries, so the loop below does not run. The upper limit stops a
    // larger value from leading the loop past MAX_ENTRIES.
    const int last = std::clamp<int>(f.lastIndex, -1, MAX_ENTRIES - 1);
    // Counts points only: ROW_MARK separates rows and is passed over, END_MARK stops the count
    // early. Entries 5, 8, ROW_MARK, 3, END_MARK give 3 points.
    for (int i = 0; i <= last && f.x[i] != END_MARK; ++i)
        points += f.x[i] != ROW_MARK ? 1 : 0;
    char detail[48];
    // The translated text has no fixed length; snprintf cuts it at 47 bytes plus the terminator.
    std::snprintf(
        detail, sizeof detail, ws::tr(texts::kFigureDetailFormat).c_str(),
        ws::tr(f.kind == FIGURE_SURFACE ? texts::kKindSurface : texts::kKindProfile).c_str(),
        points);
    return std::string(text) + detail;
}

}  // namespace

// Applies no dialog range. A caller that uses the number as an index, as the mapping dialog does
// for its entry, has to clamp it.
int16_t convertDialogNumber(const std::string& text)
{
    return leadingInteger(text);
}

// Gives the position a scroll code asks for without limiting it: a line up from 0 returns -1. Each
// caller brings the result into its range, and they differ in how they do it. The thumb position
// counts only for the two thumb codes.
int scrollTarget(uint16_t code, int value, int pageStep, int thumb, int minimum, int maximum)
{
    switch (code) {
        case ws::SB_LINEUP:
            return value - 1;
        case ws::SB_LINEDOWN:
            return value + 1;
        case ws::SB_PAGEUP:
            return value - pageStep;
        case ws::SB_PAGEDOWN:
            return value + pageStep;
        // Taking the tracking code as well makes the value follow the thumb during the drag, not
        // just on release.
        case ws::SB_THUMBPOSITION:
        case ws::SB_THUMBTRACK:
            return thumb;
        case ws::SB_TOP:
            return minimum;
        case ws::SB_BOTTOM:
            return maximum;
        // Other codes, such as the end of a scroll, leave the value where it is.
        default:
            return value;
    }
}

// ---- DATA_IN1 and SC_DATA ----

bool DLGBOXPROC::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam)
{
    switch (message) {
        case ws::WM_INITDIALOG:
            host.SetCaption(params_.caption);
            // What the number is, inside the dialog too: not every window manager shows the
            // caption.
            host.SetDlgItemText(LABEL_1, ws::tr(params_.caption.c_str()));
            host.SetDlgFocus(EDIT_1);
            host.SetDlgItemText(EDIT_1, number(params_.value1));
            host.SetDlgScrollRange(SCROLL_1, params_.min1, params_.max1);
            host.SetDlgScrollPos(SCROLL_1, params_.value1);
            return true;
        case ws::WM_HSCROLL: {
            int value = scrollTarget(wParam, params_.value1, pageStep_, thumbOf(lParam),
                                     params_.min1, params_.max1);
            // The clamp compares the 16-bit words as unsigned numbers, so a step below zero
            // lands on the maximum.
            const auto word = static_cast<uint16_t>(value);
            // With a range of 0 to 100, a line up from 0 gives -1, which is 65535 as a word and so
            // becomes 100. A step from 95 to 105 also ends at 100. The signed clamp of the
            // two-number dialog would stop the first case at 0.
            if (word < static_cast<uint16_t>(params_.min1))
                value = params_.min1;
            else if (word > static_cast<uint16_t>(params_.max1))
                value = params_.max1;
            params_.value1 = toInt16(value);
            host.SetDlgItemText(EDIT_1, number(params_.value1));
            host.SetDlgScrollPos(SCROLL_1, params_.value1);
            return true;
        }
        case ws::WM_COMMAND:
            // Typing moves the scroll bar but does not rewrite the edit, so half-typed text is
            // left as the user has it.
            if (wParam == EDIT_1 && ws::NOTIFY_CODE(lParam) == ws::EN_CHANGE) {
                params_.value1 = convertDialogNumber(host.GetDlgItemText(EDIT_1, editChars_));
                host.SetDlgScrollPos(SCROLL_1, params_.value1);
                return true;
            }
            // Other notifications of the controls also arrive as WM_COMMAND and must not be taken
            // for clicks.
            if (ws::NOTIFY_CODE(lParam) != ws::BN_CLICKED)
                return false;
            // The text is read once more so that the result matches what the edit shows when OK is
            // clicked. Cancel skips this, but value1 may already have changed by scrolling or
            // typing; the result 0 is what tells the two apart.
            if (wParam == ID_OK)
                params_.value1 = convertDialogNumber(host.GetDlgItemText(EDIT_1, editChars_));
            return endOnOkOrCancel(host, wParam);
        default:
            return false;
    }
}

// ---- DATA_IN2 ----

void DLGBOXPROC2::showValues(ws::DialogHost& host)
{
    host.SetDlgItemText(EDIT_1, number(params_.value1));
    host.SetDlgItemText(EDIT_2, number(params_.value2));
}

bool DLGBOXPROC2::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam)
{
    switch (message) {
        case ws::WM_INITDIALOG:
            host.SetDlgItemText(LABEL_1, ws::tr(params_.label1.c_str()));
            host.SetDlgItemText(LABEL_2, ws::tr(params_.label2.c_str()));
            host.SetCaption(params_.caption);
            host.SetDlgFocus(EDIT_1);
            showValues(host);
            host.SetDlgScrollRange(SCROLL_1, params_.min1, params_.max1);
            host.SetDlgScrollPos(SCROLL_1, params_.value1);
            host.SetDlgScrollRange(SCROLL_2, params_.min2, params_.max2);
            host.SetDlgScrollPos(SCROLL_2, params_.value2);
            return true;
        case ws::WM_HSCROLL: {
            const int bar = scrollBarOf(lParam);
            if (bar != SCROLL_1 && bar != SCROLL_2)
                return false;
            const bool first = bar == SCROLL_1;
            // A reference into params_, so the assignment below changes the stored number of the
            // bar that moved and the rest of the case serves both bars.
            int16_t& value = first ? params_.value1 : params_.value2;
            const int minimum = first ? params_.min1 : params_.min2;
            const int maximum = first ? params_.max1 : params_.max2;
            // A page is a tenth of the range, rounded down: 0 to 255 gives 25.
            const int page = (maximum - minimum) / 10;
            const int target = scrollTarget(wParam, value, page, thumbOf(lParam), minimum, maximum);
            // std::clamp needs its upper bound to be no lower than its lower one. Should maximum
            // be below minimum, std::max makes both bounds the minimum, and the value becomes
            // that.
            value = toInt16(std::clamp(target, minimum, std::max(minimum, maximum)));
            showValues(host);
            host.SetDlgScrollPos(bar, value);
            return true;
        }
        case ws::WM_COMMAND:
            if ((wParam == EDIT_1 || wParam == EDIT_2) &&
                ws::NOTIFY_CODE(lParam) == ws::EN_CHANGE) {
                // The edit and the scroll bar of one number have separate ids, so the edit that
                // changed selects both the value and the bar to move.
                int16_t& value = wParam == EDIT_1 ? params_.value1 : params_.value2;
                value = convertDialogNumber(host.GetDlgItemText(wParam, 3));
                host.SetDlgScrollPos(wParam == EDIT_1 ? SCROLL_1 : SCROLL_2, value);
                return true;
            }
            if (ws::NOTIFY_CODE(lParam) != ws::BN_CLICKED)
                return false;
            if (wParam == ID_OK) {
                params_.value1 = convertDialogNumber(host.GetDlgItemText(EDIT_1, 3));
                params_.value2 = convertDialogNumber(host.GetDlgItemText(EDIT_2, 3));
            }
            return endOnOkOrCancel(host, wParam);
        default:
            return false;
    }
}

// ---- P_SELECT ----

int16_t& DLGBOXPROC_PLAN::pageStart()
{
    // Multiple and single selection each remember their own page. The positions live in the shared
    // dialogs state, not in this object, so they outlast it. The result depends on singleSelect
    // and has to be fetched again after the mode changes.
    return model.store.singleSelect == 0 ? dialogs.selectPages.multiPageStart
                                         : dialogs.selectPages.singlePageStart;
}

void DLGBOXPROC_PLAN::drawPage(ws::DialogHost& host)
{
    // Clamped for use only; the stored position is not changed by drawing.
    const int start = std::clamp<int>(pageStart(), 0, PAGE_LAST);
    for (int i = 0; i < FIGURE_BUTTONS; ++i) {
        const int figure = start + i;
        const int button = FIRST_FIGURE_BUTTON + i;
        host.SetDlgItemText(button, figureLabel(figure));
        const bool used = model.store.figures[figure].kind != FIGURE_EMPTY;
        // In multiple mode the marks are the working flags, and just the figures in use can be
        // toggled.
        if (model.store.singleSelect == 0) {
            host.CheckDlgButton(button, work_.workingSelected[figure] == 1);
            host.EnableDlgItem(button, used);
        } else {
            // The mark shows the figure that OK will choose.
            host.CheckDlgButton(button, figure == work_.workingFigure);
            // Creating needs a free place, so there the empty figures can be chosen and the used
            // ones cannot; every other pick mode is the reverse.
            host.EnableDlgItem(button, model.PickMode == PICK_SELECT_CREATE ? !used : used);
        }
    }
}

void DLGBOXPROC_PLAN::markMode(ws::DialogHost& host)
{
    host.CheckDlgButton(RADIO_MULTIPLE, model.store.singleSelect == 0);
    host.CheckDlgButton(RADIO_SINGLE, model.store.singleSelect == 1);
}

void DLGBOXPROC_PLAN::clickFigure(ws::DialogHost& host, int button)
{
    // drawPage disables the buttons of figures that cannot be chosen in the current mode, so this
    // test is what enforces that rule on a click.
    if (!host.IsDlgItemEnabled(button))
        return;
    // The same page start as in drawPage, so the click reaches the figure on the label: with the
    // page at 20, the fourth button is index 23, labelled 24.
    const int figure = std::clamp<int>(pageStart(), 0, PAGE_LAST) + button - FIRST_FIGURE_BUTTON;
    if (model.store.singleSelect == 0) {
        int16_t& flag = work_.workingSelected[figure];
        // Only 1 counts as selected; any other value turns into 1.
        flag = flag == 1 ? 0 : 1;
        host.CheckDlgButton(button, flag == 1);
        return;
    }
    // Single mode keeps one figure, so all buttons of the page are marked anew and the former
    // choice loses its mark.
    work_.workingFigure = static_cast<int16_t>(figure);
    for (int i = 0; i < FIGURE_BUTTONS; ++i)
        host.CheckDlgButton(FIRST_FIGURE_BUTTON + i, FIRST_FIGURE_BUTTON + i == button);
}

// Puts the working choice into the model while the dialog stays open, so that the views can show
// it. Cancelling afterwards does not take it back here.
void DLGBOXPROC_PLAN::showSelection()
{
    for (int i = 0; i < MAX_FIGURES; ++i)
        model.store.figures[i].selected = work_.workingSelected[i];
    model.store.currentFigure = work_.workingFigure;
    // The model is written first, so the repaint asked for by InvalidateRect finds the new
    // selection.
    for (ws::Window view :
         {ws::Window::Perspective, ws::Window::Top, ws::Window::Front, ws::Window::Side}) {
        ws::UpdateWindow(view);
        ws::InvalidateRect(view, true);
    }
}

bool DLGBOXPROC_PLAN::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam,
                             int32_t lParam)
{
    switch (message) {
        case ws::WM_INITDIALOG:
            host.SetCaption(caption_);
            // A new figure takes one place, so creating forces single mode and locks the other
            // button. This comes before markMode, pageStart and drawPage because all three read
            // singleSelect.
            if (model.PickMode == PICK_SELECT_CREATE) {
                model.store.singleSelect = 1;
                host.EnableDlgItem(RADIO_MULTIPLE, false);
            }
            markMode(host);
            host.SetDlgScrollRange(SELECT_PAGE_SCROLL, 0, PAGE_LAST);
            host.SetDlgScrollPos(SELECT_PAGE_SCROLL, pageStart());
            drawPage(host);
            return true;
        case ws::WM_VSCROLL: {
            if (scrollBarOf(lParam) != SELECT_PAGE_SCROLL)
                return false;
            // A reference to the stored position of the current mode, so the scroll is remembered
            // for that mode alone.
            int16_t& start = pageStart();
            start = toInt16(std::clamp(
                scrollTarget(wParam, start, 10, thumbOf(lParam), 0, PAGE_LAST), 0, PAGE_LAST));
            host.SetDlgScrollPos(SELECT_PAGE_SCROLL, start);
            drawPage(host);
            return true;
        }
        case ws::WM_COMMAND:
            if (ws::NOTIFY_CODE(lParam) != ws::BN_CLICKED)
                return false;
            if (wParam >= FIRST_FIGURE_BUTTON && wParam < FIRST_FIGURE_BUTTON + FIGURE_BUTTONS) {
                clickFigure(host, wParam);
                return true;
            }
            if (wParam == RADIO_MULTIPLE || wParam == RADIO_SINGLE) {
                // A click on the locked button counts as handled but changes nothing.
                if (!host.IsDlgItemEnabled(wParam))
                    return true;
                // The difference of the two ids is the mode itself, 0 for multiple and 1 for
                // single, so RADIO_SINGLE must directly follow RADIO_MULTIPLE.
                model.store.singleSelect = model.PickMode == PICK_SELECT_CREATE
                                               ? int16_t{1}
                                               : static_cast<int16_t>(wParam - RADIO_MULTIPLE);
                markMode(host);
                // Switching mode also switches to that mode's page, so both the buttons and the
                // scroll position are renewed after singleSelect is set.
                drawPage(host);
                host.SetDlgScrollPos(SELECT_PAGE_SCROLL, pageStart());
                return true;
            }
            if (wParam == SHOW_BUTTON) {
                showSelection();
                return true;
            }
            // OK copies nothing to the model here; the choice stays in work_, and the result tells
            // whether to use it.
            return endOnOkOrCancel(host, wParam);
        default:
            return false;
    }
}

// ---- DATA2 ----

int16_t& DLGBOXPROC_DATA::value(int row)
{
    // The order must be that of the rows in the dialog, since the row number is also the offset of
    // the edit and scroll bar ids. The row is not checked here: callers pass 0 to MATERIAL_ROWS -
    // 1.
    int16_t* values[MATERIAL_ROWS] = {&material_.mirror,  &material_.trans,    &material_.refract,
                                      &material_.diffuse, &material_.specular, &material_.hilight};
    return *values[row];
}

bool DLGBOXPROC_DATA::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam,
                             int32_t lParam)
{
    switch (message) {
        case ws::WM_INITDIALOG:
            for (int row = 0; row < MATERIAL_ROWS; ++row) {
                host.SetDlgScrollRange(MATERIAL_SCROLL + row, 0, 255);
                host.SetDlgScrollPos(MATERIAL_SCROLL + row, value(row));
                host.SetDlgItemText(MATERIAL_EDIT + row, number(value(row)));
            }
            host.CheckDlgButton(SMOOTHLY_CHECK, material_.smoothly == 1);
            return true;
        case ws::WM_HSCROLL: {
            // The id of a foreign bar gives a row outside the table, which the next test turns
            // away before value() indexes with it.
            const int row = scrollBarOf(lParam) - MATERIAL_SCROLL;
            if (row < 0 || row >= MATERIAL_ROWS)
                return false;
            int16_t& v = value(row);
            v = toInt16(std::clamp(scrollTarget(wParam, v, 10, thumbOf(lParam), 0, 255), 0, 255));
            host.SetDlgItemText(MATERIAL_EDIT + row, number(v));
            host.SetDlgScrollPos(MATERIAL_SCROLL + row, v);
            return true;
        }
        case ws::WM_COMMAND:
            if (ws::NOTIFY_CODE(lParam) != ws::BN_CLICKED)
                return false;
            if (wParam == SMOOTHLY_CHECK) {
                material_.smoothly = material_.smoothly == 1 ? 0 : 1;
                host.CheckDlgButton(SMOOTHLY_CHECK, material_.smoothly == 1);
                return true;
            }
            // Edit changes are not followed in this dialog, so typed numbers reach material_ only
            // here. All rows are read, which leaves scrolled rows at the number the scroll wrote
            // into their edit.
            if (wParam == ID_OK) {
                for (int row = 0; row < MATERIAL_ROWS; ++row)
                    value(row) = convertDialogNumber(host.GetDlgItemText(MATERIAL_EDIT + row, 6));
            }
            return endOnOkOrCancel(host, wParam);
        default:
            return false;
    }
}

// ---- COLOR ----

int DLGBOXPROC_COLOR::swatchIndex() const
{
    // Finds the palette entry nearest to the mixed colour by the sum of the squared differences;
    // the order is the same as for true distances, so no root is needed. For 250, 10, 0 the entry
    // 255, 0, 0 scores 25 + 100 = 125 and beats 240, 0, 0 with 200. On a tie the lower index wins.
    int best = 0;
    // Negative means that no entry has been compared yet, so the first one is always taken.
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const long dr = red_[i] - colour_[0];
        const long dg = green_[i] - colour_[1];
        const long db = blue_[i] - colour_[2];
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void DLGBOXPROC_COLOR::drawSwatch(ws::DialogHost& host)
{
    // When the host gives no DC, it is asked to repaint instead; the WM_PAINT case of this dialog
    // also draws through this method.
    const std::unique_ptr<ws::DC> dc = host.GetDialogDC();
    if (!dc) {
        host.Repaint();
        return;
    }
    // The swatch shows the nearest palette colour, not the exact mix, so small scroll steps may
    // leave it unchanged.
    const int index = swatchIndex();
    const ws::Colour colour{red_[index], green_[index], blue_[index]};
    // The copy mode replaces what is there, so an earlier swatch does not mix with the new one.
    // Pen and brush share the colour, which makes the border part of the filled area.
    dc->SetROP2(ws::R2_COPYPEN);
    dc->SelectPen(ws::Pen{colour, ws::PenStyle::Solid});
    dc->SelectBrush(ws::Brush{colour, false});
    dc->Rectangle(336, 9, 376, 117);
}

bool DLGBOXPROC_COLOR::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam,
                              int32_t lParam)
{
    switch (message) {
        case ws::WM_INITDIALOG:
            for (int c = 0; c < COLOR_ROWS; ++c) {
                host.SetDlgScrollRange(COLOR_SCROLL + c, 0, 255);
                host.SetDlgScrollPos(COLOR_SCROLL + c, colour_[c]);
                host.SetDlgItemText(COLOR_EDIT + c, number(colour_[c]));
            }
            return true;
        case ws::WM_HSCROLL: {
            const int c = scrollBarOf(lParam) - COLOR_SCROLL;
            if (c < 0 || c >= COLOR_ROWS)
                return false;
            // Index 0 is red, 1 green and 2 blue, as swatchIndex reads them.
            int16_t& v = colour_[c];
            v = toInt16(std::clamp(scrollTarget(wParam, v, 10, thumbOf(lParam), 0, 255), 0, 255));
            host.SetDlgItemText(COLOR_EDIT + c, number(v));
            host.SetDlgScrollPos(COLOR_SCROLL + c, v);
            // Drawn after colour_ is updated, since the swatch is worked out from it.
            drawSwatch(host);
            return true;
        }
        case ws::WM_PAINT:
            drawSwatch(host);
            return true;
        case ws::WM_COMMAND:
            if (ws::NOTIFY_CODE(lParam) != ws::BN_CLICKED)
                return false;
            // Typed numbers enter colour_ only here; until then the swatch follows the scroll bars
            // alone.
            if (wParam == ID_OK) {
                for (int c = 0; c < COLOR_ROWS; ++c)
                    colour_[c] = convertDialogNumber(host.GetDlgItemText(COLOR_EDIT + c, 6));
            }
            return endOnOkOrCancel(host, wParam);
        default:
            return false;
    }
}

// ---- D_LIGHT ----

void DLGBOXPROC_LIGHT::showSwitch(ws::DialogHost& host, int light)
{
    // Brings label, mark and position button in line with the stored switch, so it is called after
    // every change of on. A light that is off cannot have its position picked.
    const bool on = lights_.on[light] == 1;
    host.SetDlgItemText(LIGHT_SWITCH + light, ws::tr(on ? texts::kLightOn : texts::kLightOff));
    host.CheckDlgButton(LIGHT_SWITCH + light, on);
    host.EnableDlgItem(LIGHT_POSITION + light, on);
}

bool DLGBOXPROC_LIGHT::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam,
                              int32_t lParam)
{
    switch (message) {
        case ws::WM_INITDIALOG:
            for (int light = 0; light < LIGHT_COUNT; ++light) {
                showSwitch(host, light);
                host.SetDlgItemText(LIGHT_EDIT + light, number(lights_.intensity[light]));
                host.SetDlgScrollRange(LIGHT_SCROLL + light, 0, 255);
                host.SetDlgScrollPos(LIGHT_SCROLL + light, lights_.intensity[light]);
            }
            return true;
        case ws::WM_HSCROLL: {
            const int light = scrollBarOf(lParam) - LIGHT_SCROLL;
            if (light < 0 || light >= LIGHT_COUNT)
                return false;
            int16_t& v = lights_.intensity[light];
            v = toInt16(std::clamp(scrollTarget(wParam, v, 5, thumbOf(lParam), 0, 255), 0, 255));
            host.SetDlgItemText(LIGHT_EDIT + light, number(v));
            host.SetDlgScrollPos(LIGHT_SCROLL + light, v);
            return true;
        }
        case ws::WM_COMMAND: {
            if (ws::NOTIFY_CODE(lParam) != ws::BN_CLICKED)
                return false;
            if (wParam >= LIGHT_SWITCH && wParam < LIGHT_SWITCH + LIGHT_COUNT) {
                const int light = wParam - LIGHT_SWITCH;
                lights_.on[light] = lights_.on[light] == 1 ? 0 : 1;
                showSwitch(host, light);
                return true;
            }
            if (wParam >= LIGHT_POSITION && wParam < LIGHT_POSITION + LIGHT_COUNT) {
                // A light that is off has its position button disabled by showSwitch, and a click
                // on it is swallowed.
                if (!host.IsDlgItemEnabled(wParam))
                    return true;
                // The result DIALOG_PICK says only that a position is to be picked; this index
                // says for which light, so it is set before the dialog ends.
                lightPickIndex_ = static_cast<int16_t>(wParam - LIGHT_POSITION);
                host.EndDialog(DIALOG_PICK);
                return true;
            }
            // No edit is read on OK: the intensities are those the scroll bars have set.
            return endOnOkOrCancel(host, wParam);
        }
        default:
            return false;
    }
}

// ---- W_MAPPING ----

namespace {

// Copies text into a fixed field; false (field unchanged) when it does not fit.
template <size_t N>
bool storeText(char (&field)[N], const std::string& text)
{
    // The field also needs its terminating zero, so a field of 13 holds at most 12 characters.
    if (text.size() >= N)
        return false;
    // Clearing the whole field supplies the terminator and leaves nothing of a longer earlier text
    // behind.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
    return true;
}

}  // namespace

void DLGBOXPROC_MAPPING::listDirectory(ws::DialogHost& host, const std::string& directory)
{
    std::string prefix = directory;
    // An empty directory stays empty, so the filter stands alone and no slash turns it into the
    // root directory.
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    DlgDirList(host, prefix + texts::kBitmapFilter, MAP_FILE_LIST, MAP_DIRECTORY_TEXT);
}

namespace {

// Why the mapping cannot read the picture of that name in the listed directory; empty when
// it can (converted when it is not of the mapping's own form).
std::string unreadablePicture(ws::DialogHost& host, const std::string& name)
{
    // The directory is the one now listed, which may differ from the one stored in the entry.
    std::string path = host.GetDlgItemText(MAP_DIRECTORY_TEXT, 4096);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    // If the name cannot be resolved, the path is tried as built, so that the read itself supplies
    // the message.
    const MappingPicture picture =
        readMappingPicture(platform::resolveExisting(path).value_or(path));
    return picture.ok ? std::string() : picture.message;
}

}  // namespace

// The Enter key or a double click on the list: into a directory, or take the file.
void DLGBOXPROC_MAPPING::choose(ws::DialogHost& host)
{
    std::string name;
    const bool directory = DlgDirSelect(host, MAP_FILE_LIST, name);
    // Without a selected line there is nothing to enter or take.
    if (name.empty())
        return;
    if (directory) {
        dialogs.fileSelection.fileDirectory = name;
        // No slash is added, so the name must already end in one. The listing comes before the
        // directory is stored below, because that step reads the directory from
        // MAP_DIRECTORY_TEXT.
        DlgDirList(host, name + texts::kBitmapFilter, MAP_FILE_LIST, MAP_DIRECTORY_TEXT);
    } else if (const std::string refusal = unreadablePicture(host, name); !refusal.empty()) {
        // A picture the mapping cannot read is refused here, never mapped as noise.
        showMessage(refusal);
        return;
    } else if (!storeText(current().fileName, name)) {
        ws::MessageBeep(0);
        return;
    }
    // A directory too long for the entry would name another one: it is not stored.
    if (!storeText(current().directory, host.GetDlgItemText(MAP_DIRECTORY_TEXT, 4096)))
        ws::MessageBeep(0);
    if (!directory)
        host.SetDlgItemText(MAP_FILE_TEXT, current().fileName);
}

void DLGBOXPROC_MAPPING::showFigure(ws::DialogHost& host)
{
    // Shown from 1, stored from 0. The number is greyed when that figure is empty, though it can
    // still be chosen.
    host.SetDlgItemText(MAP_FIGURE_TEXT, number(f_ + 1));
    host.EnableDlgItem(MAP_FIGURE_TEXT, model.store.figures[f_].kind != FIGURE_EMPTY);
    host.SetDlgScrollRange(MAP_FIGURE_SCROLL, 0, MAX_FIGURES - 1);
    host.SetDlgScrollPos(MAP_FIGURE_SCROLL, f_);
}

void DLGBOXPROC_MAPPING::showKind(ws::DialogHost& host)
{
    // An entry stores its kind in steps of 4, and the buttons have consecutive ids: a kind of 8
    // gives 2 and marks the third button.
    const int kind = current().kind / 4;
    for (int id = MAP_KIND_NONE; id <= MAP_KIND_WHOLE; ++id)
        host.CheckDlgButton(id, id - MAP_KIND_NONE == kind);
}

void DLGBOXPROC_MAPPING::showNames(ws::DialogHost& host)
{
    host.SetDlgItemText(MAP_FILE_TEXT, current().fileName);
    host.SetDlgItemText(MAP_DIRECTORY_TEXT, current().directory);
}

// Reloads the fields of entry k; the list shows the entry's directory after a scroll, the
// directory listed last after typing the number.
void DLGBOXPROC_MAPPING::loadEntry(ws::DialogHost& host, bool entryDirectory)
{
    showNames(host);
    if (entryDirectory) {
        dialogs.fileSelection.fileDirectory = current().directory;
        listDirectory(host, current().directory);
    } else {
        listDirectory(host, std::string());  // the dialogs' current directory
    }
    // A stored figure outside the range is limited for display and scrolling; the entry itself
    // keeps its number until the figure bar is moved.
    f_ = std::clamp<int>(current().figure, 0, MAX_FIGURES - 1);
    showFigure(host);
    showKind(host);
}

bool DLGBOXPROC_MAPPING::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam,
                                int32_t lParam)
{
    switch (message) {
        case ws::WM_INITDIALOG:
            // The index from outside is limited before it is used for an entry.
            k_ = std::clamp<int>(mappingIndex_, 0, MAP_LAST_ENTRY);
            f_ = std::clamp<int>(current().figure, 0, MAX_FIGURES - 1);
            showNames(host);
            listDirectory(host, current().directory);
            host.ListSetCurSel(MAP_FILE_LIST, 0);
            host.SetDlgItemText(MAP_ENTRY_EDIT, number(k_ + 1));
            host.SetDlgScrollRange(MAP_ENTRY_SCROLL, 0, MAP_LAST_ENTRY);
            host.SetDlgScrollPos(MAP_ENTRY_SCROLL, k_);
            showFigure(host);
            showKind(host);
            return true;
        case ws::WM_HSCROLL: {
            const int bar = scrollBarOf(lParam);
            if (bar == MAP_ENTRY_SCROLL) {
                k_ = std::clamp(scrollTarget(wParam, k_, 10, thumbOf(lParam), 0, MAP_LAST_ENTRY), 0,
                                MAP_LAST_ENTRY);
                host.SetDlgItemText(MAP_ENTRY_EDIT, number(k_ + 1));
                host.SetDlgScrollPos(MAP_ENTRY_SCROLL, k_);
                // The full reload follows the entry change, so names, listing, figure and kind all
                // belong to the new entry.
                loadEntry(host, true);
                return true;
            }
            if (bar == MAP_FIGURE_SCROLL) {
                f_ = std::clamp(scrollTarget(wParam, f_, 10, thumbOf(lParam), 0, MAX_FIGURES - 1),
                                0, MAX_FIGURES - 1);
                // Written to the entry at once, so moving on to another entry does not lose it.
                current().figure = static_cast<int16_t>(f_);
                showFigure(host);
                return true;
            }
            return false;
        }
        case ws::WM_COMMAND: {
            const uint16_t code = ws::NOTIFY_CODE(lParam);
            if (wParam == MAP_ENTRY_EDIT && code == ws::EN_CHANGE) {
                // The edit keeps what was typed; the entry number is clamped.
                k_ = std::clamp(convertDialogNumber(host.GetDlgItemText(MAP_ENTRY_EDIT, 3)) - 1, 0,
                                MAP_LAST_ENTRY);
                // Typing 5 gives index 4; a number below 1 gives the first entry and one that is
                // too high the last.
                host.SetDlgScrollPos(MAP_ENTRY_SCROLL, k_);
                loadEntry(host, false);
                return true;
            }
            // Every notification of the list ends here, but only a double click acts; merely
            // moving the selection takes no file.
            if (wParam == MAP_FILE_LIST) {
                if (code == ws::LBN_DBLCLK)
                    choose(host);
                return true;
            }
            if (code != ws::BN_CLICKED)
                return false;
            // This id acts like a double click and keeps the dialog open. MAP_OK is the button
            // that closes it.
            if (wParam == ID_OK) {
                choose(host);
                return true;
            }
            if (wParam >= MAP_KIND_NONE && wParam <= MAP_KIND_WHOLE) {
                // The reverse of showKind: the third button has offset 2 and stores 8.
                current().kind = static_cast<int16_t>((wParam - MAP_KIND_NONE) * 4);
                showKind(host);
                return true;
            }
            if (wParam == MAP_POSITION) {
                // Keeps the entry being edited beyond this dialog, so the position picked
                // afterwards can be matched to it.
                mappingIndex_ = static_cast<int16_t>(k_);
                const int kind = current().kind / 4;
                if (kind == 1 || kind == 2) {
                    // Kind 1 sets pick mode 310 and kind 2 sets 311, before the dialog ends with
                    // DIALOG_PICK. For other kinds the click is handled, but the dialog stays open
                    // and the pick mode is unchanged.
                    model.PickMode = static_cast<int16_t>(309 + kind);
                    host.EndDialog(DIALOG_PICK);
                }
                return true;
            }
            return endOnOkOrCancel(host, wParam, MAP_OK);
        }
        default:
            return false;
    }
}

}  // namespace kestrix
