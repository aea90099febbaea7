#pragma once

// The history of the model for undo and redo: each step keeps the parts of the model a change
// touched (the store, the materials, the lights with the ambient level, the viewpoint, the
// mapping table) as they were before and after it. Images of one figure or one table are
// shared between steps while they stay the same, so a step costs about what it changed.

#include "model/figurestore.h"
#include "model/scene.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kestrix {

struct ModelState;

// The parts of the model a step can change.
enum HistoryPart : uint8_t {
    PART_STORE = 1,
    PART_MATERIALS = 2,
    PART_LIGHTS = 4,  // with the ambient level
    PART_VIEWPOINT = 8,
    PART_MAPPING = 16,
    PART_ALL = 31,
};

// One figure as it was: its entries up to the last that is not all zero (every entry after it
// is), so that it comes back entry for entry.
struct FigureImage {
    int16_t lastIndex = 0;
    int16_t kind = FIGURE_EMPTY;
    int16_t selected = 0;
    std::vector<ModelPoint> entries;
};

struct MaterialTable {
    Material materials[MAX_FIGURES];
};
struct LightSet {
    Lights lights;
    int16_t ambient = 80;
};
struct MappingTable {
    MappingEntry entries[MAPPING_COUNT];
};

// The store and the scene's parts as they were at one moment.
struct ModelImage {
    std::shared_ptr<const FigureImage> figures[MAX_FIGURES];
    int16_t figureCount = 0;
    int16_t currentFigure = 0;
    int16_t singleSelect = 0;
    int16_t undoKind = UNDO_NONE;
    int16_t undoFigure = 0;
    int16_t undoSavedKind = 0;
    int16_t undoKinds[MAX_FIGURES] = {};
    std::shared_ptr<const MaterialTable> materials;
    std::shared_ptr<const LightSet> lights;
    ViewPoint viewPoint;
    std::shared_ptr<const MappingTable> mapping;
};

struct HistoryStep {
    std::string name;
    uint8_t parts = 0;
    ModelImage before;
    ModelImage after;
};

// The steps kept: at least this many, more while they take little memory.
inline constexpr size_t HISTORY_LEAST_STEPS = 100;
inline constexpr size_t HISTORY_MOST_STEPS = 500;
inline constexpr size_t HISTORY_BUDGET_BYTES = 64u << 20;

struct History {
    std::deque<HistoryStep> steps;
    // The entries before index `done` can be undone (the last first); those from it on can be
    // redone.
    size_t done = 0;
    // The model as the last step (or the start) left it, against which a change is found.
    ModelImage baseline;
    bool started = false;
    // The number of steps done when the model was last saved, or -1 when no state since the
    // last save is in the history any more.
    long savedAt = 0;
    // Counts every change the history made or recorded, so that a copy can tell it is behind.
    uint64_t revision = 0;

    // Forgets every step; the model as it is now is the start.
    void restart(const ModelState& now);
    // Records a step named `name` when the model differs from the baseline in one of the
    // `considered` parts (the store ignoring which figures are selected and the undo records).
    // The baseline follows the model after a step, and without one when `follow` is set.
    // Returns whether a step was recorded.
    bool record(const ModelState& now, const std::string& name, uint8_t considered = PART_ALL,
                bool follow = true);
    // Puts back the model as before the last step done (after the next step undone); the
    // step's name, or an empty string when there is none.
    std::string undo(ModelState& state);
    std::string redo(ModelState& state);
    bool canUndo() const { return done > 0; }
    bool canRedo() const { return done < steps.size(); }
    // The model has changed since it was last saved (or was never saved and has changed).
    bool changedSinceSaved(const ModelState& now) const;
    void markSaved(const ModelState& now);
    // The memory the steps hold, each shared image counted once.
    size_t bytes() const;
};

// The image of the model now; images of `previous` that are still the same are shared.
ModelImage captureModel(const ModelState& state, const ModelImage* previous);
// The parts in which two images differ (the store ignoring the selection and the undo records).
uint8_t changedParts(const ModelImage& a, const ModelImage& b);
// Puts the parts of the image back into the model.
void restoreModel(const ModelImage& image, uint8_t parts, ModelState& state);

}  // namespace kestrix
