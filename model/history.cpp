/*
 * Implements undo and redo with whole images of the model taken before and after each step.
 * captureModel builds an image but shares each figure and table that equals the one in the
 * previous image, so a step costs little more than what it changed. record compares the model with
 * baseline, the last image taken over, and adds a step when a considered part differs; undo and
 * redo write back only the parts of their step and then renew baseline. done counts the steps in
 * force: those before it can be undone, those from it on can be redone. savedAt is the value of
 * done at the last save, or -1 when no remaining step position matches it.
 */
#include "model/history.h"

#include "model/modelstate.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_set>

namespace kestrix {

namespace {

// One past the last entry of the figure that is not all zero.
int highWater(const Figure& f)
{
    // Searching from the end keeps zero points that lie between others. If entry 5 is the last one
    // that is not zero the result is 6; a cleared figure gives 0.
    int end = MAX_ENTRIES;
    while (end > 0 && f.x[end - 1] == 0 && f.y[end - 1] == 0 && f.z[end - 1] == 0)
        --end;
    return end;
}

bool sameFigure(const FigureImage& image, const Figure& f, bool withSelection)
{
    if (image.lastIndex != f.lastIndex || image.kind != f.kind)
        return false;
    if (withSelection && image.selected != f.selected)
        return false;
    // An image holds exactly the entries up to this mark, so a different size already proves a
    // different figure, and equal sizes leave only zeros uncompared.
    const int end = highWater(f);
    if (static_cast<int>(image.entries.size()) != end)
        return false;
    for (int i = 0; i < end; ++i) {
        if (!(image.entries[static_cast<size_t>(i)] == f.entry(i)))
            return false;
    }
    return true;
}

std::shared_ptr<const FigureImage> imageOf(const Figure& f)
{
    auto image = std::make_shared<FigureImage>();
    image->lastIndex = f.lastIndex;
    image->kind = f.kind;
    image->selected = f.selected;
    const int end = highWater(f);
    image->entries.reserve(static_cast<size_t>(end));
    for (int i = 0; i < end; ++i)
        image->entries.push_back(f.entry(i));
    return image;
}

// Figures that did not change usually share one image, so the pointer test settles them without
// comparing points.
bool sameImageIgnoringSelection(const FigureImage* a, const FigureImage* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return a->lastIndex == b->lastIndex && a->kind == b->kind && a->entries == b->entries;
}

template <typename T>
bool sameBytes(const T* a, const T* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return std::memcmp(static_cast<const void*>(a), static_cast<const void*>(b), sizeof(T)) == 0;
}

// The table of the model now, shared with the previous image's while it is the same.
template <typename T, typename Fill, typename Same>
std::shared_ptr<const T> tableOf(const std::shared_ptr<const T>* previous, Fill fill, Same same)
{
    // The table is always built anew for the comparison; when it equals the previous one it is
    // dropped and the shared one is returned.
    auto now = std::make_shared<T>();
    fill(*now);
    if (previous != nullptr && same(previous->get(), now.get()))
        return *previous;
    return now;
}

// Field by field: the entry holds doubles after 16-bit fields, so its padding is not to be
// compared.
bool sameEntry(const MappingEntry& a, const MappingEntry& b)
{
    return a.figure == b.figure && a.face == b.face && a.kind == b.kind &&
           std::memcmp(a.directory, b.directory, sizeof a.directory) == 0 &&
           std::memcmp(a.fileName, b.fileName, sizeof a.fileName) == 0 &&
           a.placement.x == b.placement.x && a.placement.y == b.placement.y &&
           a.placement.z == b.placement.z && a.faceVertexCount == b.faceVertexCount &&
           std::memcmp(a.faceVertices, b.faceVertices, sizeof a.faceVertices) == 0;
}

bool sameMapping(const MappingTable* a, const MappingTable* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    for (int i = 0; i < MAPPING_COUNT; ++i) {
        if (!sameEntry(a->entries[i], b->entries[i]))
            return false;
    }
    return true;
}

bool sameViewPoint(const ViewPoint& a, const ViewPoint& b)
{
    return a.eye.x == b.eye.x && a.eye.y == b.eye.y && a.eye.z == b.eye.z &&
           a.lookAt.x == b.lookAt.x && a.lookAt.y == b.lookAt.y && a.lookAt.z == b.lookAt.z;
}

// The parts a change of the model's content is made of; the viewpoint is where the user looks
// from, kept with the scene but no edit of the model.
constexpr uint8_t kContentParts = PART_STORE | PART_MATERIALS | PART_LIGHTS | PART_MAPPING;

}  // namespace

ModelImage captureModel(const ModelState& state, const ModelImage* previous)
{
    ModelImage image;
    const FigureStore& store = state.store;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        const std::shared_ptr<const FigureImage>* kept =
            previous != nullptr ? &previous->figures[f] : nullptr;
        // The selection is compared here, although it makes no step, because the image must
        // restore it correctly. A figure that was only selected therefore gets a new image.
        if (kept != nullptr && *kept && sameFigure(**kept, store.figures[f], true))
            image.figures[f] = *kept;
        else
            image.figures[f] = imageOf(store.figures[f]);
    }
    image.figureCount = store.figureCount;
    image.currentFigure = store.currentFigure;
    image.singleSelect = store.singleSelect;
    image.undoKind = store.undoKind;
    image.undoFigure = store.undoFigure;
    image.undoSavedKind = store.undoSavedKind;
    std::copy(std::begin(store.undoKinds), std::end(store.undoKinds), std::begin(image.undoKinds));
    const Scene& scene = state.scene;
    image.materials = tableOf<MaterialTable>(
        previous ? &previous->materials : nullptr,
        [&](MaterialTable& t) {
            std::copy(std::begin(scene.materials), std::end(scene.materials),
                      std::begin(t.materials));
        },
        sameBytes<MaterialTable>);
    image.lights = tableOf<LightSet>(
        previous ? &previous->lights : nullptr,
        [&](LightSet& t) {
            t.lights = scene.lights;
            t.ambient = scene.ambient;
        },
        sameBytes<LightSet>);
    image.viewPoint = scene.viewPoint;
    image.mapping = tableOf<MappingTable>(
        previous ? &previous->mapping : nullptr,
        [&](MappingTable& t) {
            std::copy(std::begin(scene.mapping), std::end(scene.mapping), std::begin(t.entries));
        },
        sameMapping);
    return image;
}

// Selection, current figure and UNDO fields do not count as a change of the store, so picking
// another figure makes no step. The loop over the figures stops at the first difference.
uint8_t changedParts(const ModelImage& a, const ModelImage& b)
{
    uint8_t parts = 0;
    bool store = a.figureCount != b.figureCount;
    for (int f = 0; f < MAX_FIGURES && !store; ++f)
        store = !sameImageIgnoringSelection(a.figures[f].get(), b.figures[f].get());
    if (store)
        parts |= PART_STORE;
    if (!sameBytes(a.materials.get(), b.materials.get()))
        parts |= PART_MATERIALS;
    if (!sameBytes(a.lights.get(), b.lights.get()))
        parts |= PART_LIGHTS;
    if (!sameViewPoint(a.viewPoint, b.viewPoint))
        parts |= PART_VIEWPOINT;
    if (!sameMapping(a.mapping.get(), b.mapping.get()))
        parts |= PART_MAPPING;
    return parts;
}

// The store is restored as a whole, with selection and UNDO fields, even if only one figure
// differed. Parts not named in the mask stay as they are in the state.
void restoreModel(const ModelImage& image, uint8_t parts, ModelState& state)
{
    if ((parts & PART_STORE) != 0) {
        FigureStore& store = state.store;
        for (int f = 0; f < MAX_FIGURES; ++f) {
            Figure& figure = store.figures[f];
            const FigureImage* kept = image.figures[f].get();
            const FigureImage empty;
            // A missing image restores the slot from a default one instead of leaving the old
            // figure in it.
            const FigureImage& from = kept != nullptr ? *kept : empty;
            const int end = static_cast<int>(from.entries.size());
            for (int i = 0; i < end; ++i)
                figure.setEntry(i, from.entries[static_cast<size_t>(i)]);
            // The image leaves out the zeros at the end, so they are written back here; otherwise
            // points of the figure being replaced would remain behind the restored ones.
            for (int i = end; i < MAX_ENTRIES; ++i)
                figure.setEntry(i, {0, 0, 0});
            figure.lastIndex = from.lastIndex;
            figure.kind = from.kind;
            figure.selected = from.selected;
        }
        store.figureCount = image.figureCount;
        store.currentFigure = image.currentFigure;
        store.singleSelect = image.singleSelect;
        store.undoKind = image.undoKind;
        store.undoFigure = image.undoFigure;
        store.undoSavedKind = image.undoSavedKind;
        std::copy(std::begin(image.undoKinds), std::end(image.undoKinds),
                  std::begin(store.undoKinds));
    }
    Scene& scene = state.scene;
    if ((parts & PART_MATERIALS) != 0 && image.materials)
        std::copy(std::begin(image.materials->materials), std::end(image.materials->materials),
                  std::begin(scene.materials));
    if ((parts & PART_LIGHTS) != 0 && image.lights) {
        scene.lights = image.lights->lights;
        scene.ambient = image.lights->ambient;
    }
    if ((parts & PART_VIEWPOINT) != 0)
        scene.viewPoint = image.viewPoint;
    if ((parts & PART_MAPPING) != 0 && image.mapping)
        std::copy(std::begin(image.mapping->entries), std::end(image.mapping->entries),
                  std::begin(scene.mapping));
}

void History::restart(const ModelState& now)
{
    steps.clear();
    done = 0;
    baseline = captureModel(now, nullptr);
    started = true;
    // The model at a restart counts as saved, with no steps done.
    savedAt = 0;
    ++revision;
}

// With follow false, a difference outside the considered parts stays out of baseline and is found
// again by a later call. With follow true, baseline moves on and that difference never becomes a
// step of its own.
bool History::record(const ModelState& now, const std::string& name, uint8_t considered,
                     bool follow)
{
    // A first call without a restart takes the present model as baseline, so it finds no change
    // and adds no step.
    if (!started)
        restart(now);
    ModelImage image = captureModel(now, &baseline);
    const uint8_t parts = changedParts(baseline, image) & considered;
    if (parts != 0) {
        // A step after steps undone: those can no longer be redone.
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(done), steps.end());
        // The saved state lay among the steps just erased. With three steps, saved at 3 and two
        // undone, done is 1 and 3 > 1, so no number of undos or redos leads back to it.
        if (savedAt > static_cast<long>(done))
            savedAt = -1;
        steps.push_back({name, parts, baseline, image});
        done = steps.size();
        ++revision;
        // The oldest steps go once there are more than the least kept and they take much memory.
        while (steps.size() > HISTORY_MOST_STEPS ||
               (steps.size() > HISTORY_LEAST_STEPS && bytes() > HISTORY_BUDGET_BYTES)) {
            steps.pop_front();
            // Removing the front step shifts the others down by one, so done and savedAt shift
            // with them. A savedAt of 0 stood for the model before the removed step, which can no
            // longer be reached, and becomes -1.
            --done;
            savedAt = savedAt > 0 ? savedAt - 1 : -1;
        }
    }
    // This comes after the step is stored, since the step needs the old baseline as its state
    // before the change.
    if (parts != 0 || follow)
        baseline = std::move(image);
    return parts != 0;
}

std::string History::undo(ModelState& state)
{
    if (!canUndo())
        return {};
    // The reference stays valid to the return because undoing moves done and removes no step.
    const HistoryStep& step = steps[done - 1];
    restoreModel(step.before, step.parts, state);
    --done;
    ++revision;
    // Taken from the state and not from step.before: parts outside the step, such as a viewpoint
    // moved since, keep their present values and must not show up as a change in the next record.
    baseline = captureModel(state, &baseline);
    return step.name;
}

std::string History::redo(ModelState& state)
{
    if (!canRedo())
        return {};
    // The step at index done is the first one undone; its after image leads forward again.
    const HistoryStep& step = steps[done];
    restoreModel(step.after, step.parts, state);
    ++done;
    ++revision;
    baseline = captureModel(state, &baseline);
    return step.name;
}

bool History::changedSinceSaved(const ModelState& now) const
{
    if (!started)
        return false;
    // Another position counts as changed without a comparison of the content.
    if (savedAt != static_cast<long>(done))
        return true;
    // At the saved position there may still be edits not yet recorded, so the model is compared
    // with baseline. A moved viewpoint alone does not count.
    const ModelImage image = captureModel(now, &baseline);
    return (changedParts(baseline, image) & kContentParts) != 0;
}

void History::markSaved(const ModelState& now)
{
    if (!started)
        restart(now);
    // Differences not recorded so far go into baseline, so they count as saved and later
    // comparisons start from the saved model.
    baseline = captureModel(now, &baseline);
    savedAt = static_cast<long>(done);
}

// Neighbouring images share figures and tables, so each address is counted once; the image
// structure itself is counted for every image. Only the steps are measured, not baseline.
size_t History::bytes() const
{
    std::unordered_set<const void*> seen;
    size_t total = 0;
    const auto count = [&](const ModelImage& image) {
        for (const auto& figure : image.figures) {
            if (figure && seen.insert(figure.get()).second)
                total += sizeof(FigureImage) + figure->entries.capacity() * sizeof(ModelPoint);
        }
        if (image.materials && seen.insert(image.materials.get()).second)
            total += sizeof(MaterialTable);
        if (image.lights && seen.insert(image.lights.get()).second)
            total += sizeof(LightSet);
        if (image.mapping && seen.insert(image.mapping.get()).second)
            total += sizeof(MappingTable);
        total += sizeof(ModelImage);
    };
    for (const HistoryStep& step : steps) {
        count(step.before);
        count(step.after);
    }
    return total;
}

}  // namespace kestrix
