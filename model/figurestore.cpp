/*
 * Manages the figure table: finds slots for new figures, turns the sketch into a stored profile,
 * and deletes and restores figures. A slot is free when its kind is FIGURE_EMPTY, so a deletion
 * changes the kind and leaves the points in the arrays; the kinds kept in undoKinds or
 * undoSavedKind are then enough to bring the figures back. figureCount has to follow every change
 * between free and used. singleSelect decides whether an edit goes to the current figure or to the
 * selected ones, and currentFigure may be -1 after a failed search, so it is checked before it is
 * used as an index.
 */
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
int16_t searchSlots(const FigureStore& store, int16_t from, Test accept)
{
    // From 98 this visits 99 and the second loop 0 to 97. From -1 it covers the whole table and
    // the second loop does nothing.
    for (int i = std::max(from + 1, 0); i < MAX_FIGURES; ++i) {
        if (accept(store.figures[i])) {
            return static_cast<int16_t>(i);
        }
    }
    for (int i = 0; i < std::min<int>(from, MAX_FIGURES); ++i) {
        if (accept(store.figures[i])) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

}  // namespace

void createStore(FigureStore& store, BackupFigure& backup)
{
    for (Figure& f : store.figures) {
        clearFigure(f);
    }
    store.figureCount = 0;
    store.currentFigure = 0;
    store.singleSelect = 0;
    store.undoKind = UNDO_NONE;
    store.undoFigure = 0;
    store.undoSavedKind = 0;
    std::fill(std::begin(store.undoKinds), std::end(store.undoKinds), int16_t{0});
    std::memset(backup.x, 0, sizeof backup.x);
    std::memset(backup.y, 0, sizeof backup.y);
    std::memset(backup.z, 0, sizeof backup.z);
}

void destroyStore(FigureStore& store)
{
    // The storage is static; releasing it leaves an empty store that nothing can reach.
    clearStore(store);
    // clearStore leaves undoKind as it is, so it is reset here.
    store.undoKind = UNDO_NONE;
}

void clearStore(FigureStore& store)
{
    for (int i = 0; i < MAX_FIGURES; ++i) {
        store.undoKinds[i] = 0;
        store.figures[i].selected = 0;
        store.figures[i].kind = FIGURE_EMPTY;
        store.figures[i].lastIndex = 0;
    }
    store.undoSavedKind = 0;
    store.singleSelect = 0;
    store.currentFigure = 0;
    store.figureCount = 0;
}

int16_t findFreeSlot(const FigureStore& store, int16_t from)
{
    return searchSlots(store, from, [](const Figure& f) { return f.kind == FIGURE_EMPTY; });
}

int16_t slotForNewFigure(const FigureStore& store)
{
    const int16_t current = store.currentFigure;
    if (!validIndex(current))
        return findFreeSlot(store, -1);
    // The search never returns its starting slot, so the current slot has to be tested first.
    return store.figures[current].kind == FIGURE_EMPTY ? current : findFreeSlot(store, current);
}

int16_t findNextUsed(const FigureStore& store, int16_t from)
{
    const int16_t found =
        searchSlots(store, from, [](const Figure& f) { return f.kind != FIGURE_EMPTY; });
    // The result 0 can mean slot 0 or no used slot at all; a caller that must know the difference
    // has to check the kind of slot 0.
    return found < 0 ? 0 : found;
}

// Four sketch points stored closed become entries 0 to 3, a copy of the first point at 4 and
// END_MARK at 5, with lastIndex 5. Stored open, the marker and lastIndex are at 4. When no slot is
// free the sketch keeps its points, since sketchCount is cleared only after the figure is stored.
void commitProfile(ModelState& state, bool closed)
{
    FigureStore& store = state.store;
    SketchBuffer& sketch = state.sketch;
    // The views keep the sketch within its arrays.
    KESTRIX_CHECK_GE(sketch.sketchCount, 0);
    KESTRIX_CHECK_LE(sketch.sketchCount, MAX_SKETCH_POINTS);
    store.currentFigure = slotForNewFigure(store);
    // This test must come before the table is indexed, because the failed search has just put -1
    // into currentFigure.
    if (store.currentFigure == -1) {
        cautionNoFreeSlot(state);
        return;
    }
    Figure& f = store.figures[store.currentFigure];
    int count = sketch.sketchCount;
    for (int i = 0; i < count; ++i) {
        f.setEntry(i, sketch.entry(i));
    }
    if (closed) {
        f.setEntry(count, f.entry(0));
        ++count;
    }
    f.setMarker(count, END_MARK);
    f.kind = FIGURE_PROFILE;
    f.lastIndex = static_cast<int16_t>(count);
    ++store.figureCount;
    sketch.sketchCount = 0;
    feedback().success();
    // The figure is already stored here; the caution tells that it took the last free slot.
    if (store.figureCount == MAX_FIGURES) {
        feedback().caution(2);
    }
}

Figure* currentFigureSlot(FigureStore& store)
{
    return validIndex(store.currentFigure) ? &store.figures[store.currentFigure] : nullptr;
}

const Figure* currentFigureSlot(const FigureStore& store)
{
    return validIndex(store.currentFigure) ? &store.figures[store.currentFigure] : nullptr;
}

bool currentFigureValid(const FigureStore& store)
{
    return validIndex(store.currentFigure);
}

int16_t currentKind(const FigureStore& store)
{
    return currentFigureValid(store) ? store.figures[store.currentFigure].kind : FIGURE_EMPTY;
}

bool isTarget(const FigureStore& store, int index)
{
    if (!validIndex(index)) {
        return false;
    }
    if (store.singleSelect != 0) {
        // The kind is not looked at in this mode, so a free current slot counts as a target too.
        return index == store.currentFigure;
    }
    const Figure& f = store.figures[index];
    return f.selected == 1 && f.kind != FIGURE_EMPTY;
}

int16_t deleteTargets(FigureStore& store)
{
    if (store.singleSelect != 0) {
        Figure* f = currentFigureSlot(store);
        if (f == nullptr) {
            return 1;
        }
        // A free slot saves FIGURE_EMPTY, which restoreDeleted takes as nothing to bring back.
        // undoFigure, by which restoreDeleted finds the slot, is not set here.
        store.undoSavedKind = f->kind;
        // A free slot counts no figure: freeing it again must not lower the count.
        if (f->kind != FIGURE_EMPTY) {
            f->kind = FIGURE_EMPTY;
            --store.figureCount;
        }
        return 1;
    }
    for (int i = 0; i < MAX_FIGURES; ++i) {
        if (isTarget(store, i)) {
            Figure& f = store.figures[i];
            // The kind must be saved before it is overwritten; a nonzero entry is also what marks
            // the slot as deleted for restoreDeleted.
            store.undoKinds[i] = f.kind;
            f.kind = FIGURE_EMPTY;
            --store.figureCount;
        }
    }
    return 1;
}

// Has to run after deleteTargets, since it recognises the deleted slots by being free and still
// selected.
void deselectDeleted(FigureStore& store)
{
    int highest = 0;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        Figure& f = store.figures[i];
        if (f.kind == FIGURE_EMPTY && f.selected == 1) {
            f.selected = 0;
            highest = i;
        }
    }
    // With slots 3 and 7 freed the search starts at 8 and wraps round to 0.
    store.undoFigure = findNextUsed(store, static_cast<int16_t>(highest));
    // With no figure left this marks free slot 0, which isTarget still rejects in multiple
    // selection because of its kind.
    store.figures[store.undoFigure].selected = 1;
}

void restoreDeleted(FigureStore& store)
{
    if (store.singleSelect != 0) {
        if (validIndex(store.undoFigure)) {
            store.currentFigure = store.undoFigure;
            Figure& f = store.figures[store.undoFigure];
            if (f.kind == FIGURE_EMPTY && store.undoSavedKind != FIGURE_EMPTY) {
                f.kind = store.undoSavedKind;
                ++store.figureCount;
            }
        }
    } else {
        if (validIndex(store.undoFigure)) {
            // Takes back the selection made by deselectDeleted. This must precede the loop: when
            // every figure was deleted undoFigure is 0, and slot 0 may itself be one that the loop
            // selects again.
            store.figures[store.undoFigure].selected = 0;
        }
        for (int i = 0; i < MAX_FIGURES; ++i) {
            if (store.undoKinds[i] != 0) {
                Figure& f = store.figures[i];
                f.selected = 1;
                // Only a slot that is still free takes its figure back, so nothing is
                // counted twice.
                if (f.kind == FIGURE_EMPTY) {
                    f.kind = store.undoKinds[i];
                    ++store.figureCount;
                }
            }
        }
    }
    // Once the figures are back the deletion record is spent: a second UNDO, or the UNDO of a
    // later deletion, must not bring them back again.
    forgetUndo(store);
}

// Leaves the figure alone when no row marker is found within the first MAX_SKETCH_POINTS entries.
// The entries behind the marker keep their values.
void truncateToProfile(FigureStore& store)
{
    Figure* f = currentFigureSlot(store);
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

void forgetUndo(FigureStore& store)
{
    store.undoKind = UNDO_NONE;
    std::fill(std::begin(store.undoKinds), std::end(store.undoKinds), int16_t{0});
    store.undoSavedKind = 0;
}

int16_t countFaces(const FigureStore& store)
{
    const Figure* f = currentFigureSlot(store);
    if (f == nullptr) {
        return 0;
    }
    // Keeps the scan inside the arrays whatever lastIndex holds.
    const int last = std::clamp<int>(f->lastIndex, 0, MAX_ENTRIES - 1);
    int rowMark = -1;
    // Without an END_MARK the figure ends after its last entry.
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
    // The division drops the entry taken by the row marker itself. With the marker at 5 and the
    // end at 16, 16 / 5 gives 3 rows, and the result is 3 + 2 * 4 = 11 faces: one for each row and
    // four between each pair of neighbouring rows.
    const int rows = end / rowMark;
    return static_cast<int16_t>(rows + (rows - 1) * (rowMark - 1));
}

// Saves coordinates only, not lastIndex, kind or the selection. The restore writes to whichever
// figure is current then, so currentFigure must not change between the two calls.
void saveBackupFigure(const FigureStore& store, BackupFigure& backup)
{
    const Figure* f = currentFigureSlot(store);
    if (f == nullptr) {
        return;
    }
    std::copy(std::begin(f->x), std::end(f->x), std::begin(backup.x));
    std::copy(std::begin(f->y), std::end(f->y), std::begin(backup.y));
    std::copy(std::begin(f->z), std::end(f->z), std::begin(backup.z));
}

void restoreBackupFigure(FigureStore& store, const BackupFigure& backup)
{
    Figure* f = currentFigureSlot(store);
    if (f == nullptr) {
        return;
    }
    std::copy(std::begin(backup.x), std::end(backup.x), std::begin(f->x));
    std::copy(std::begin(backup.y), std::end(backup.y), std::begin(f->y));
    std::copy(std::begin(backup.z), std::end(backup.z), std::begin(f->z));
}

}  // namespace kestrix
