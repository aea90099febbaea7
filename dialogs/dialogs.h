#pragma once

// The logic of the parameter dialogs: what each control does, the ranges and steps of the
// scroll bars, the clamps, and the result each dialog ends with. The window system builds the
// dialog from its resource layout and forwards the user's actions; the caller fills the inputs,
// runs the dialog with ws::DialogBox and applies the result. Every dialog here changes only
// the data it is given (the caller's working copies), except where a comment says otherwise.

#include "model/figurestore.h"
#include "model/scene.h"
#include "platform/windowsystem.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kestrix {

// Texts, limits and values of the numeric dialogs DATA_IN1, DATA_IN2 and SC_DATA.
struct DialogParams {
    std::string caption;
    std::string label1;
    std::string label2;
    int16_t value1 = 0;
    int16_t value2 = 0;
    int16_t min1 = 0;
    int16_t max1 = 0;
    int16_t min2 = 0;
    int16_t max2 = 0;
};

// The figure-selection dialog's working flags and figure number.
struct SelectionWork {
    int16_t workingSelected[MAX_FIGURES] = {};
    int16_t workingFigure = 0;
};

// The page starts of P_SELECT (0 ... 90), kept between openings.
struct SelectPages {
    int16_t multiPageStart = 0;
    int16_t singlePageStart = 0;
};

// The result of a dialog that ends for a pick in the views (a position button of D_LIGHT or
// W_MAPPING).
inline constexpr int DIALOG_PICK = 99;

// The decimal conversion of the dialogs' edit texts: optional blanks, an optional sign, then
// digits up to the first other character; no digits gives 0. Saturates at the 16-bit range.
int16_t convertDialogNumber(const std::string& text);

// The value a scroll code gives (before the dialog's clamp): line, page, thumb, top, bottom;
// other codes leave it.
int scrollTarget(uint16_t code, int value, int pageStep, int thumb, int minimum, int maximum);

// DATA_IN1: one value in EDIT_1 and SCROLL_1. Ends with 1 (OK) or 0.
class DLGBOXPROC : public ws::DialogProc {
public:
    explicit DLGBOXPROC(DialogParams& params) : params_(params) {}
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

protected:
    DLGBOXPROC(DialogParams& params, int editChars, int pageStep)
        : params_(params), editChars_(editChars), pageStep_(pageStep)
    {
    }

private:
    DialogParams& params_;
    int editChars_ = 3;
    int pageStep_ = 3;
};

// SC_DATA: the field of view; DATA_IN1 with five-character edits and a page step of 200.
class DLGBOXPROC_SC : public DLGBOXPROC {
public:
    explicit DLGBOXPROC_SC(DialogParams& params) : DLGBOXPROC(params, 5, 200) {}
};

// DATA_IN2: two labelled values (EDIT_1 and SCROLL_1, EDIT_2 and SCROLL_2). Ends with 1 or 0.
class DLGBOXPROC2 : public ws::DialogProc {
public:
    explicit DLGBOXPROC2(DialogParams& params) : params_(params) {}
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

private:
    void showValues(ws::DialogHost& host);
    DialogParams& params_;
};

// P_SELECT: pages of ten figures, multiple or single selection. It changes singleSelect of
// the store directly and, through "表示", the selection and the current figure; the caller
// restores them on cancel. Ends with 1 or 0.
class DLGBOXPROC_PLAN : public ws::DialogProc {
public:
    DLGBOXPROC_PLAN(SelectionWork& work, std::string caption)
        : work_(work), caption_(std::move(caption))
    {
    }
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

private:
    int16_t& pageStart();
    void drawPage(ws::DialogHost& host);
    void markMode(ws::DialogHost& host);
    void clickFigure(ws::DialogHost& host, int button);
    void showSelection();
    SelectionWork& work_;
    std::string caption_;
};

// DATA2: the six material values (a bar and an edit each) and the SMOOTHLY check box of the
// working copy; the colour of `material` is not touched.
class DLGBOXPROC_DATA : public ws::DialogProc {
public:
    explicit DLGBOXPROC_DATA(Material& material) : material_(material) {}
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

private:
    int16_t& value(int row);
    Material& material_;
};

// COLOR: red, green, blue (a bar and an edit each) and a swatch in the palette entry nearest
// to the colour.
class DLGBOXPROC_COLOR : public ws::DialogProc {
public:
    DLGBOXPROC_COLOR(int16_t (&colour)[3], const uint8_t* paletteRed, const uint8_t* paletteGreen,
                     const uint8_t* paletteBlue)
        : colour_(colour), red_(paletteRed), green_(paletteGreen), blue_(paletteBlue)
    {
    }
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

    // The palette entry the swatch is drawn in: the nearest by squared distance, the lowest
    // index on a tie.
    int swatchIndex() const;

private:
    void drawSwatch(ws::DialogHost& host);
    int16_t (&colour_)[3];
    const uint8_t* red_;
    const uint8_t* green_;
    const uint8_t* blue_;
};

// D_LIGHT: switch and brightness of ten lights. A "位置指定" button sets lightPickIndex and
// ends with DIALOG_PICK; OK 1, cancel 0.
class DLGBOXPROC_LIGHT : public ws::DialogProc {
public:
    DLGBOXPROC_LIGHT(Lights& lights, int16_t& lightPickIndex)
        : lights_(lights), lightPickIndex_(lightPickIndex)
    {
    }
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

private:
    void showSwitch(ws::DialogHost& host, int light);
    Lights& lights_;
    int16_t& lightPickIndex_;
};

// W_MAPPING: the entries of the picture-mapping table (working copy). "位置指定" (MAP_POSITION)
// sets mappingIndex and PickMode and ends with DIALOG_PICK for a partial or whole mapping;
// MAP_OK ends with 1, cancel with 0. Choosing a directory changes fileSelection.fileDirectory.
class DLGBOXPROC_MAPPING : public ws::DialogProc {
public:
    DLGBOXPROC_MAPPING(MappingEntry (&mapping)[MAPPING_COUNT], int16_t& mappingIndex)
        : mapping_(mapping), mappingIndex_(mappingIndex)
    {
    }
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

    int entry() const { return k_; }
    int figure() const { return f_; }

private:
    MappingEntry& current() { return mapping_[k_]; }
    void showFigure(ws::DialogHost& host);
    void showKind(ws::DialogHost& host);
    void showNames(ws::DialogHost& host);
    void listDirectory(ws::DialogHost& host, const std::string& directory);
    void loadEntry(ws::DialogHost& host, bool entryDirectory);
    void choose(ws::DialogHost& host);
    MappingEntry (&mapping_)[MAPPING_COUNT];
    int16_t& mappingIndex_;
    int k_ = 0;
    int f_ = 0;
};

}  // namespace kestrix
