#include "model/figurestore.h"

#include "model/check.h"
#include "model/feedback.h"
#include "model/modelstate.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kestrix {

namespace {

bool validIndex(int index)
{
    return index >= 0 && index < MAX_FIGURES;
}

void clearFigure(Figure& f)
{
    std::memset(f.x, 0, sizeof f.x);
    std::memset(f.y, 0, sizeof f.y);
    std::memset(f.z, 0, sizeof f.z);
    f.lastIndex = 0;
    f.kind = FIGURE_EMPTY;
    f.selected = 0;
}

// Visits from+1 ... 99, then 0 ... from-1, and returns the first slot the test accepts.
template <typename Test>
int16_t searchSlots(int16_t from, Test accept)
{
    for (int i = std::max(from + 1, 0); i < MAX_FIGURES; ++i) {
        if (accept(model.store.figures[i])) {
            return static_cast<int16_t>(i);
        }
    }
    for (int i = 0; i < std::min<int>(from, MAX_FIGURES); ++i) {
        if (accept(model.store.figures[i])) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

}  // namespace

void createStore()
{
    for (Figure& f : model.store.figures) {
        clearFigure(f);
    }
    model.store.figureCount = 0;
    model.store.currentFigure = 0;
    model.store.singleSelect = 0;
    model.store.undoKind = UNDO_NONE;
    model.store.undoFigure = 0;
    model.store.undoSavedKind = 0;
    std::fill(std::begin(model.store.undoKinds), std::end(model.store.undoKinds), int16_t{0});
    std::memset(model.backupFigure.x, 0, sizeof model.backupFigure.x);
    std::memset(model.backupFigure.y, 0, sizeof model.backupFigure.y);
    std::memset(model.backupFigure.z, 0, sizeof model.backupFigure.z);
}

void destroyStore()
{
    // The storage is static; releasing it leaves an empty store that nothing can reach.
    clearStore();
    model.store.undoKind = UNDO_NONE;
}

void clearStore()
{
    for (int i = 0; i < MAX_FIGURES; ++i) {
        model.store.undoKinds[i] = 0;
        model.store.figures[i].selected = 0;
        model.store.figures[i].kind = FIGURE_EMPTY;
        model.store.figures[i].lastIndex = 0;
    }
    model.store.undoSavedKind = 0;
    model.store.singleSelect = 0;
    model.store.currentFigure = 0;
    model.store.figureCount = 0;
}

int16_t findFreeSlot(int16_t from)
{
    return searchSlots(from, [](const Figure& f) { return f.kind == FIGURE_EMPTY; });
}

int16_t slotForNewFigure()
{
    const int16_t current = model.store.currentFigure;
    if (!validIndex(current))
        return findFreeSlot(-1);
    return model.store.figures[current].kind == FIGURE_EMPTY ? current : findFreeSlot(current);
}

int16_t findNextUsed(int16_t from)
{
    const int16_t found = searchSlots(from, [](const Figure& f) { return f.kind != FIGURE_EMPTY; });
    return found < 0 ? 0 : found;
}

void commitProfile(bool closed)
{
    // The views keep the sketch within its arrays.
    KESTRIX_CHECK_GE(model.sketch.sketchCount, 0);
    KESTRIX_CHECK_LE(model.sketch.sketchCount, MAX_SKETCH_POINTS);
    model.store.currentFigure = slotForNewFigure();
    if (model.store.currentFigure == -1) {
        cautionNoFreeSlot();
        return;
    }
    Figure& f = model.store.figures[model.store.currentFigure];
    int count = model.sketch.sketchCount;
    for (int i = 0; i < count; ++i) {
        f.setEntry(i, model.sketch.entry(i));
    }
    if (closed) {
        f.setEntry(count, f.entry(0));
        ++count;
    }
    f.setMarker(count, END_MARK);
    f.kind = FIGURE_PROFILE;
    f.lastIndex = static_cast<int16_t>(count);
    ++model.store.figureCount;
    model.sketch.sketchCount = 0;
    feedback().success();
    if (model.store.figureCount == MAX_FIGURES) {
        feedback().caution(2);
    }
}

Figure* currentFigureSlot()
{
    return validIndex(model.store.currentFigure) ? &model.store.figures[model.store.currentFigure]
                                                 : nullptr;
}

bool currentFigureValid()
{
    return validIndex(model.store.currentFigure);
}

int16_t currentKind()
{
    return currentFigureValid() ? model.store.figures[model.store.currentFigure].kind
                                : FIGURE_EMPTY;
}

bool isTarget(int index)
{
    if (!validIndex(index)) {
        return false;
    }
    if (model.store.singleSelect != 0) {
        return index == model.store.currentFigure;
    }
    const Figure& f = model.store.figures[index];
    return f.selected == 1 && f.kind != FIGURE_EMPTY;
}

int16_t deleteTargets()
{
    if (model.store.singleSelect != 0) {
        Figure* f = currentFigureSlot();
        if (f == nullptr) {
            return 1;
        }
        model.store.undoSavedKind = f->kind;
        // A free slot counts no figure: freeing it again must not lower the count.
        if (f->kind != FIGURE_EMPTY) {
            f->kind = FIGURE_EMPTY;
            --model.store.figureCount;
        }
        return 1;
    }
    for (int i = 0; i < MAX_FIGURES; ++i) {
        if (isTarget(i)) {
            Figure& f = model.store.figures[i];
            model.store.undoKinds[i] = f.kind;
            f.kind = FIGURE_EMPTY;
            --model.store.figureCount;
        }
    }
    return 1;
}

void deselectDeleted()
{
    int highest = 0;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        Figure& f = model.store.figures[i];
        if (f.kind == FIGURE_EMPTY && f.selected == 1) {
            f.selected = 0;
            highest = i;
        }
    }
    model.store.undoFigure = findNextUsed(static_cast<int16_t>(highest));
    model.store.figures[model.store.undoFigure].selected = 1;
}

void restoreDeleted()
{
    if (model.store.singleSelect != 0) {
        if (validIndex(model.store.undoFigure)) {
            model.store.currentFigure = model.store.undoFigure;
            Figure& f = model.store.figures[model.store.undoFigure];
            if (f.kind == FIGURE_EMPTY && model.store.undoSavedKind != FIGURE_EMPTY) {
                f.kind = model.store.undoSavedKind;
                ++model.store.figureCount;
            }
        }
    } else {
        if (validIndex(model.store.undoFigure)) {
            model.store.figures[model.store.undoFigure].selected = 0;
        }
        for (int i = 0; i < MAX_FIGURES; ++i) {
            if (model.store.undoKinds[i] != 0) {
                Figure& f = model.store.figures[i];
                f.selected = 1;
                // Only a slot that is still free takes its figure back, so nothing is
                // counted twice.
                if (f.kind == FIGURE_EMPTY) {
                    f.kind = model.store.undoKinds[i];
                    ++model.store.figureCount;
                }
            }
        }
    }
    // Once the figures are back the deletion record is spent: a second UNDO, or the UNDO of a
    // later deletion, must not bring them back again.
    forgetUndo();
}

void truncateToProfile()
{
    Figure* f = currentFigureSlot();
    if (f == nullptr) {
        return;
    }
    for (int i = 0; i < MAX_SKETCH_POINTS; ++i) {
        if (f->x[i] == ROW_MARK) {
            f->setMarker(i, END_MARK);
            f->lastIndex = static_cast<int16_t>(i + 1);
            f->kind = FIGURE_PROFILE;
            return;
        }
    }
}

void forgetUndo()
{
    model.store.undoKind = UNDO_NONE;
    std::fill(std::begin(model.store.undoKinds), std::end(model.store.undoKinds), int16_t{0});
    model.store.undoSavedKind = 0;
}

int16_t countFaces()
{
    const Figure* f = currentFigureSlot();
    if (f == nullptr) {
        return 0;
    }
    const int last = std::clamp<int>(f->lastIndex, 0, MAX_ENTRIES - 1);
    int rowMark = -1;
    int end = last + 1;
    for (int i = 0; i <= last; ++i) {
        if (f->x[i] == END_MARK) {
            end = i;
            break;
        }
        if (f->x[i] == ROW_MARK) {
            rowMark = i;
        }
    }
    // A row marker at entry 0 leaves rows of no points: one face, and no division by zero.
    if (rowMark <= 0) {
        return 1;
    }
    const int rows = end / rowMark;
    return static_cast<int16_t>(rows + (rows - 1) * (rowMark - 1));
}

void saveBackupFigure()
{
    const Figure* f = currentFigureSlot();
    if (f == nullptr) {
        return;
    }
    std::copy(std::begin(f->x), std::end(f->x), std::begin(model.backupFigure.x));
    std::copy(std::begin(f->y), std::end(f->y), std::begin(model.backupFigure.y));
    std::copy(std::begin(f->z), std::end(f->z), std::begin(model.backupFigure.z));
}

void restoreBackupFigure()
{
    Figure* f = currentFigureSlot();
    if (f == nullptr) {
        return;
    }
    std::copy(std::begin(model.backupFigure.x), std::end(model.backupFigure.x), std::begin(f->x));
    std::copy(std::begin(model.backupFigure.y), std::end(model.backupFigure.y), std::begin(f->y));
    std::copy(std::begin(model.backupFigure.z), std::end(model.backupFigure.z), std::begin(f->z));
}

}  // namespace kestrix
