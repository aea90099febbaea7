// The edit operations on the targets: move, copy, rotate, scale, and move point.

#include "model/editops.h"

#include "model/capacity.h"
#include "model/feedback.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/orient.h"

#include <cmath>
#include <vector>

namespace kestrix {

namespace {

// Only x tells a marker from a point, which is why a stored point must keep its x off the mark
// values.
bool isMarker(int16_t x)
{
    return x == END_MARK || x == ROW_MARK;
}

// A target of an edit: selected or current as the selection mode says, and in use.
bool isEditTarget(const FigureStore& store, int index)
{
    return isTarget(store, index) && store.figures[index].kind != FIGURE_EMPTY;
}

// Calls visit(entry index) for each point of the figure: entries 0 ... lastIndex up to the
// first end mark, row markers skipped.
template <typename Visit>
void forEachPoint(const Figure& figure, Visit visit)
{
    const int last = lastVisitedEntry(figure);
    for (int i = 0; i <= last; ++i) {
        if (figure.x[i] == END_MARK)
            break;
        if (figure.x[i] != ROW_MARK)
            visit(i);
    }
}

// Computes the new position of every point of every target with `transform`; stores them all
// when every one fits, or refuses the whole edit.
template <typename Transform>
bool transformTargets(FigureStore& store, Transform transform)
{
    struct Change {
        int figure;
        int entry;
        ExactPoint point;
    };
    // Every result is collected and tested before the first is stored, so a point out of range in
    // the last target still leaves the first target untouched.
    std::vector<Change> changes;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        if (!isEditTarget(store, f))
            continue;
        const Figure& figure = store.figures[f];
        forEachPoint(figure, [&](int i) { changes.push_back({f, i, transform(figure.entry(i))}); });
    }
    for (const Change& change : changes) {
        if (!isStorable(change.point.x, change.point.y, change.point.z)) {
            showRefusal(Refusal::OutOfRange);
            return false;
        }
    }
    for (const Change& change : changes) {
        // The casts lose nothing: isStorable has passed each value, and the transforms of move,
        // rotate and scale all deliver whole numbers.
        store.figures[change.figure].setEntry(change.entry, {static_cast<int16_t>(change.point.x),
                                                             static_cast<int16_t>(change.point.y),
                                                             static_cast<int16_t>(change.point.z)});
    }
    return true;
}

}  // namespace

// Clamps lastIndex to the entries a figure has room for, so loops from 0 to the result stay in
// bounds. A negative lastIndex gives -1, and such loops do not run at all.
int lastVisitedEntry(const Figure& figure)
{
    return figure.lastIndex < 0
               ? -1
               : (figure.lastIndex < MAX_ENTRIES ? figure.lastIndex : MAX_ENTRIES - 1);
}

// Takes off an end mark found in one of the last two entries. With a last entry of 9, a mark at 8
// gives 7, a mark at 9 gives 8 and no mark gives 9. A figure without entries gives 0, so a result
// of 0 does not prove that there is a point.
int16_t lastPointIndex(const Figure& figure)
{
    const int last = lastVisitedEntry(figure);
    int index = last;
    if (last >= 1 && figure.x[last - 1] == END_MARK)
        index = last - 2;
    else if (last >= 0 && figure.x[last] == END_MARK)
        index = last - 1;
    return static_cast<int16_t>(index < 0 ? 0 : index);
}

// Steps round the figure and over a row marker. With the last point at 7 and a marker at 4,
// Forward goes from 3 to 5 and from 7 to 0, while Back goes from 5 to 3 and from 0 to 7. Any other
// step returns the index unchanged.
int16_t stepPointIndex(const Figure& figure, int16_t index, PointStep step)
{
    const int last = lastPointIndex(figure);
    int i = index;
    if (step == PointStep::Back) {
        i = i <= 0 ? last : i - 1;
        // An index from beyond the end is pulled in before it is used on the array: with last 7,
        // 12 becomes 11 and then 7.
        if (i > last)
            i = last;
        if (i > 0 && figure.x[i] == ROW_MARK)
            --i;
    } else if (step == PointStep::Forward) {
        ++i;
        if (i > last || figure.x[i] == END_MARK)
            i = 0;
        else if (figure.x[i] == ROW_MARK)
            i = i + 1 > last ? 0 : i + 1;
    }
    return static_cast<int16_t>(i);
}

bool moveTargets(FigureStore& store, ModelPoint from, ModelPoint to)
{
    // Doubles hold the full offset: from -30000 to 30000 is 60000, more than 16 bits can take. The
    // sums therefore reach isStorable exact instead of wrapped.
    const double dx = double(to.x) - from.x;
    const double dy = double(to.y) - from.y;
    const double dz = double(to.z) - from.z;
    return transformTargets(store, [&](ModelPoint p) {
        return ExactPoint{p.x + dx, p.y + dy, p.z + dz};
    });
}

bool copyTargets(ModelState& state, ModelPoint from, ModelPoint to)
{
    FigureStore& store = state.store;
    const double dx = double(to.x) - from.x;
    const double dy = double(to.y) - from.y;
    const double dz = double(to.z) - from.z;

    // The sources are listed before any copy exists, so the loop that fills slots never meets a
    // new copy as a source.
    std::vector<int> sources;
    for (int s = 0; s < MAX_FIGURES; ++s) {
        if (isEditTarget(store, s))
            sources.push_back(s);
    }
    // Every copy must fit before the first is made.
    for (int s : sources) {
        // The visitor cannot stop forEachPoint early; once fits is false, the remaining points
        // pass without being tested.
        bool fits = true;
        forEachPoint(store.figures[s], [&](int i) {
            const ModelPoint p = store.figures[s].entry(i);
            fits = fits && isStorable(p.x + dx, p.y + dy, p.z + dz);
        });
        if (!fits) {
            showRefusal(Refusal::OutOfRange);
            return false;
        }
    }

    for (int s : sources) {
        const int16_t t = findFreeSlot(store, static_cast<int16_t>(s));
        if (t == -1) {
            cautionNoFreeSlot(state);
            feedback().caution(2);
            return false;
        }
        const Figure& source = store.figures[s];
        Figure& copy = store.figures[t];
        const int last = lastVisitedEntry(source);
        for (int i = 0; i <= last; ++i) {
            const ModelPoint p = source.entry(i);
            // Markers carry over without the offset, which would turn them into points, and the
            // copying ends with the first end mark.
            if (p.x == END_MARK) {
                copy.setMarker(i, END_MARK);
                break;
            }
            if (p.x == ROW_MARK)
                copy.setMarker(i, ROW_MARK);
            else
                copy.setEntry(i, {static_cast<int16_t>(p.x + dx), static_cast<int16_t>(p.y + dy),
                                  static_cast<int16_t>(p.z + dz)});
        }
        copy.kind = source.kind;
        copy.lastIndex = source.lastIndex;
        copy.selected = 0;
        ++store.figureCount;
    }
    return true;
}

// Turns the targets about c1, with the rotation built from the arms c1 to c0 and c1 to `to`. An
// arm of no length has no direction, and equal ends ask for no turn, so both cases are cautioned
// before rotationBetween is called.
bool rotateTargets(FigureStore& store, ModelPoint c0, ModelPoint c1, ModelPoint to, ViewAxis axis)
{
    const Vec3d r{double(c0.x) - c1.x, double(c0.y) - c1.y, double(c0.z) - c1.z};
    const Vec3d d{double(to.x) - c1.x, double(to.y) - c1.y, double(to.z) - c1.z};
    const auto zero = [](Vec3d v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; };
    if (c0 == to || zero(d) || zero(r)) {
        feedback().caution(1);
        return false;
    }
    const Rotation rotation = rotationBetween(r, d, axis);
    return transformTargets(store, [&](ModelPoint p) {
        const Vec3d q =
            rotation.apply({double(p.x) - c1.x, double(p.y) - c1.y, double(p.z) - c1.z});
        // Rounding comes after the centre is added back, so halves go away from the origin, not
        // from the centre: 10 + 2.5 gives 13 and -10 - 2.5 gives -13.
        return ExactPoint{roundHalfAway(c1.x + q.x), roundHalfAway(c1.y + q.y),
                          roundHalfAway(c1.z + q.z)};
    });
}

// Scales about c0, with a ratio of its own for each axis: the reach of `to` from c0 over the reach
// of c1. With c0.x = 0, c1.x = 10 and to.x = 25 the ratio is 2.5, and a point at x = 5 goes to 12.
bool scaleTargets(FigureStore& store, ModelPoint c0, ModelPoint c1, ModelPoint to)
{
    const int ax = c1.x - c0.x;
    const int ay = c1.y - c0.y;
    const int az = c1.z - c0.z;
    const int bx = to.x - c0.x;
    const int by = to.y - c0.y;
    const int bz = to.z - c0.z;
    if ((ax == bx && ay == by && az == bz) || (ax == 0 && ay == 0 && az == 0) ||
        (bx == 0 && by == 0 && bz == 0)) {
        feedback().caution(1);
        return false;
    }
    // A ratio of 0 stands for two cases: c1 level with c0, where the division would be by zero,
    // and `to` level with c0, which would flatten the figure along that axis.
    const double sx = ax != 0 ? double(bx) / ax : 0.0;
    const double sy = ay != 0 ? double(by) / ay : 0.0;
    const double sz = az != 0 ? double(bz) / az : 0.0;
    // An axis whose ratio is 0 keeps its coordinates.
    const auto scaled = [](int16_t v, int16_t centre, double ratio) {
        // The offset is truncated, not the coordinate, so points are drawn toward the centre on
        // both sides: with centre 10 and ratio 1.5, 7 gives 10 - 4 = 6 and 13 gives 14.
        return ratio == 0.0 ? double(v) : centre + std::trunc(ratio * (double(v) - centre));
    };
    const bool stored = transformTargets(store, [&](ModelPoint p) {
        return ExactPoint{scaled(p.x, c0.x, sx), scaled(p.y, c0.y, sy), scaled(p.z, c0.z, sz)};
    });
    // A refusal has already given its caution inside transformTargets.
    if (stored)
        feedback().success();
    return stored;
}

bool movePoint(FigureStore& store, int16_t pointIndex, ModelPoint to)
{
    Figure* slot = currentFigureSlot(store);
    if (slot == nullptr)
        return false;
    Figure& figure = *slot;
    const int last = lastVisitedEntry(figure);
    // The bounds come first because they guard the array access; a marker has no position to move.
    if (pointIndex < 0 || pointIndex > last || isMarker(figure.x[pointIndex]))
        return false;
    // One test is enough, as every entry that moves gets this same position, and a refusal comes
    // before anything is written.
    if (!isStorable(to.x, to.y, to.z)) {
        showRefusal(Refusal::OutOfRange);
        return false;
    }
    // Every copy of the position moves, so closed rings and joined rows stay joined.
    const ModelPoint q = figure.entry(pointIndex);
    for (int i = 0; i < last; ++i) {
        if (figure.entry(i) == q)
            figure.setEntry(i, to);
    }
    return true;
}

}  // namespace kestrix
