#pragma once

// The model: a fixed table of figure slots, each a list of integer 3-D points, with the
// selection, the figure count, one level of UNDO and the sketch buffer of the figure being
// drawn. The program's instances live in its model state (model/modelstate.h).

#include <cstdint>

namespace kestrix {

inline constexpr int MAX_FIGURES = 100;
inline constexpr int MAX_ENTRIES = 2560;
inline constexpr int MAX_SKETCH_POINTS = 127;
inline constexpr int16_t END_MARK = -32768;
inline constexpr int16_t ROW_MARK = -30000;
inline constexpr int16_t FIGURE_EMPTY = 0;
inline constexpr int16_t FIGURE_PROFILE = 1;
inline constexpr int16_t FIGURE_SURFACE = 2;
inline constexpr int16_t UNDO_NONE = 0;
inline constexpr int16_t UNDO_DELETE = 1;
inline constexpr int16_t UNDO_SURFACE = 3;

// A model point, X, Y, Z (Z is the height).
struct ModelPoint {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    bool operator==(const ModelPoint&) const = default;
};

struct Figure {
    int16_t x[MAX_ENTRIES] = {};
    int16_t y[MAX_ENTRIES] = {};
    int16_t z[MAX_ENTRIES] = {};
    int16_t lastIndex = 0;
    int16_t kind = FIGURE_EMPTY;
    int16_t selected = 0;

    ModelPoint entry(int i) const { return {x[i], y[i], z[i]}; }
    void setEntry(int i, ModelPoint p)
    {
        x[i] = p.x;
        y[i] = p.y;
        z[i] = p.z;
    }
    // Writes a marker value into all three coordinates of entry i.
    void setMarker(int i, int16_t marker)
    {
        x[i] = marker;
        y[i] = marker;
        z[i] = marker;
    }
};

struct FigureStore {
    Figure figures[MAX_FIGURES];
    int16_t figureCount = 0;
    int16_t currentFigure = 0;
    int16_t singleSelect = 0;
    int16_t undoKind = UNDO_NONE;
    int16_t undoFigure = 0;
    int16_t undoSavedKind = 0;
    int16_t undoKinds[MAX_FIGURES] = {};
};

struct SketchBuffer {
    int16_t sketchX[MAX_SKETCH_POINTS] = {};
    int16_t sketchY[MAX_SKETCH_POINTS] = {};
    int16_t sketchZ[MAX_SKETCH_POINTS] = {};
    int16_t sketchCount = 0;

    ModelPoint entry(int i) const { return {sketchX[i], sketchY[i], sketchZ[i]}; }
    void setEntry(int i, ModelPoint p)
    {
        sketchX[i] = p.x;
        sketchY[i] = p.y;
        sketchZ[i] = p.z;
    }
};

// The backup of the current figure kept while a point is moved.
struct BackupFigure {
    int16_t x[MAX_ENTRIES] = {};
    int16_t y[MAX_ENTRIES] = {};
    int16_t z[MAX_ENTRIES] = {};
};

struct ModelState;

// Store operations, on the store they are given.

// Allocates (clears) every slot and the backup figure; called once at start-up.
void createStore(FigureStore& store, BackupFigure& backup);
// Releases the store at exit.
void destroyStore(FigureStore& store);
// Menu New: frees every slot; point data stays in the arrays but is unreachable.
void clearStore(FigureStore& store);
// The first free slot after `from` (wrapping; `from` itself is never returned), or -1.
int16_t findFreeSlot(const FigureStore& store, int16_t from);
// The slot a new figure goes to: the current figure when it is a free slot, else the first
// free slot after it (after -1, a failed search, the whole store is searched); -1 when none
// is free.
int16_t slotForNewFigure(const FigureStore& store);
// The first used slot after `from` (wrapping), or 0 when there is none.
int16_t findNextUsed(const FigureStore& store, int16_t from);
// Stores the sketch buffer as a new profile in the current (or next free) slot; with no free
// slot the input mode ends (cautionNoFreeSlot).
void commitProfile(ModelState& state, bool closed);
// Deletes the targets (the caller has asked the user); returns 1 (UNDO_DELETE).
int16_t deleteTargets(FigureStore& store);
// After a multiple-selection delete: deselects the freed slots and selects the next figure.
void deselectDeleted(FigureStore& store);
// UNDO after a deletion.
void restoreDeleted(FigureStore& store);
// UNDO after a sweep, revolve or slice: cuts the current figure back at its row marker.
void truncateToProfile(FigureStore& store);
// Forgets the UNDO information.
void forgetUndo(FigureStore& store);
// Number of faces of the current figure, as a mapping pick steps through them.
int16_t countFaces(const FigureStore& store);
// The slot of the current figure, or null while currentFigure names no slot (-1 after a
// failed search).
Figure* currentFigureSlot(FigureStore& store);
const Figure* currentFigureSlot(const FigureStore& store);
// True when currentFigure names a slot (0 ... 99).
bool currentFigureValid(const FigureStore& store);
// The current figure's kind; FIGURE_EMPTY when currentFigure names no slot.
int16_t currentKind(const FigureStore& store);
// True when slot `index` is a target of an edit: the current figure in single-selection
// mode, a selected figure in use in multiple-selection mode.
bool isTarget(const FigureStore& store, int index);
// Saves / restores the current figure for the move-point operation.
void saveBackupFigure(const FigureStore& store, BackupFigure& backup);
void restoreBackupFigure(FigureStore& store, const BackupFigure& backup);

}  // namespace kestrix
