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

constexpr int kButtonUp = 300;
constexpr int kButtonDown = 301;

bool isMarker(int16_t x)
{
    return x == END_MARK || x == ROW_MARK;
}

// A target of an edit: selected or current as the selection mode says, and in use.
bool isEditTarget(int index)
{
    return isTarget(index) && model.store.figures[index].kind != FIGURE_EMPTY;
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
bool transformTargets(Transform transform)
{
    struct Change {
        int figure;
        int entry;
        ExactPoint point;
    };
    std::vector<Change> changes;
    for (int f = 0; f < MAX_FIGURES; ++f) {
        if (!isEditTarget(f))
            continue;
        const Figure& figure = model.store.figures[f];
        forEachPoint(figure, [&](int i) { changes.push_back({f, i, transform(figure.entry(i))}); });
    }
    for (const Change& change : changes) {
        if (!isStorable(change.point.x, change.point.y, change.point.z)) {
            showRefusal(Refusal::OutOfRange);
            return false;
        }
    }
    for (const Change& change : changes) {
        model.store.figures[change.figure].setEntry(
            change.entry,
            {static_cast<int16_t>(change.point.x), static_cast<int16_t>(change.point.y),
             static_cast<int16_t>(change.point.z)});
    }
    return true;
}

}  // namespace

int lastVisitedEntry(const Figure& figure)
{
    return figure.lastIndex < 0
               ? -1
               : (figure.lastIndex < MAX_ENTRIES ? figure.lastIndex : MAX_ENTRIES - 1);
}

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

int16_t stepPointIndex(const Figure& figure, int16_t index, int button)
{
    const int last = lastPointIndex(figure);
    int i = index;
    if (button == kButtonUp) {
        i = i <= 0 ? last : i - 1;
        if (i > last)
            i = last;
        if (i > 0 && figure.x[i] == ROW_MARK)
            --i;
    } else if (button == kButtonDown) {
        ++i;
        if (i > last || figure.x[i] == END_MARK)
            i = 0;
        else if (figure.x[i] == ROW_MARK)
            i = i + 1 > last ? 0 : i + 1;
    }
    return static_cast<int16_t>(i);
}

bool moveTargets()
{
    const ModelPoint c0 = model.sketch.entry(0);
    const double dx = double(model.cursorPoint.x) - c0.x;
    const double dy = double(model.cursorPoint.y) - c0.y;
    const double dz = double(model.cursorPoint.z) - c0.z;
    return transformTargets([&](ModelPoint p) { return ExactPoint{p.x + dx, p.y + dy, p.z + dz}; });
}

bool copyTargets()
{
    const ModelPoint c0 = model.sketch.entry(0);
    const double dx = double(model.cursorPoint.x) - c0.x;
    const double dy = double(model.cursorPoint.y) - c0.y;
    const double dz = double(model.cursorPoint.z) - c0.z;

    std::vector<int> sources;
    for (int s = 0; s < MAX_FIGURES; ++s) {
        if (isEditTarget(s))
            sources.push_back(s);
    }
    // Every copy must fit before the first is made.
    for (int s : sources) {
        bool fits = true;
        forEachPoint(model.store.figures[s], [&](int i) {
            const ModelPoint p = model.store.figures[s].entry(i);
            fits = fits && isStorable(p.x + dx, p.y + dy, p.z + dz);
        });
        if (!fits) {
            showRefusal(Refusal::OutOfRange);
            return false;
        }
    }

    for (int s : sources) {
        const int16_t t = findFreeSlot(static_cast<int16_t>(s));
        if (t == -1) {
            cautionNoFreeSlot();
            feedback().caution(2);
            return false;
        }
        const Figure& source = model.store.figures[s];
        Figure& copy = model.store.figures[t];
        const int last = lastVisitedEntry(source);
        for (int i = 0; i <= last; ++i) {
            const ModelPoint p = source.entry(i);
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
        ++model.store.figureCount;
    }
    return true;
}

bool rotateTargets(ViewAxis axis)
{
    const ModelPoint c0 = model.sketch.entry(0);
    const ModelPoint c1 = model.sketch.entry(1);
    const Vec3d r{double(c0.x) - c1.x, double(c0.y) - c1.y, double(c0.z) - c1.z};
    const Vec3d d{double(model.cursorPoint.x) - c1.x, double(model.cursorPoint.y) - c1.y,
                  double(model.cursorPoint.z) - c1.z};
    const auto zero = [](Vec3d v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; };
    if (c0 == model.cursorPoint || zero(d) || zero(r)) {
        feedback().caution(1);
        return false;
    }
    const Rotation rotation = rotationBetween(r, d, axis);
    return transformTargets([&](ModelPoint p) {
        const Vec3d q =
            rotation.apply({double(p.x) - c1.x, double(p.y) - c1.y, double(p.z) - c1.z});
        return ExactPoint{roundHalfAway(c1.x + q.x), roundHalfAway(c1.y + q.y),
                          roundHalfAway(c1.z + q.z)};
    });
}

bool scaleTargets()
{
    const ModelPoint c0 = model.sketch.entry(0);
    const ModelPoint c1 = model.sketch.entry(1);
    const int ax = c1.x - c0.x;
    const int ay = c1.y - c0.y;
    const int az = c1.z - c0.z;
    const int bx = model.cursorPoint.x - c0.x;
    const int by = model.cursorPoint.y - c0.y;
    const int bz = model.cursorPoint.z - c0.z;
    if ((ax == bx && ay == by && az == bz) || (ax == 0 && ay == 0 && az == 0) ||
        (bx == 0 && by == 0 && bz == 0)) {
        feedback().caution(1);
        return false;
    }
    const double sx = ax != 0 ? double(bx) / ax : 0.0;
    const double sy = ay != 0 ? double(by) / ay : 0.0;
    const double sz = az != 0 ? double(bz) / az : 0.0;
    // An axis whose ratio is 0 keeps its coordinates.
    const auto scaled = [](int16_t v, int16_t centre, double ratio) {
        return ratio == 0.0 ? double(v) : centre + std::trunc(ratio * (double(v) - centre));
    };
    const bool stored = transformTargets([&](ModelPoint p) {
        return ExactPoint{scaled(p.x, c0.x, sx), scaled(p.y, c0.y, sy), scaled(p.z, c0.z, sz)};
    });
    if (stored)
        feedback().success();
    return stored;
}

bool movePoint()
{
    Figure* slot = currentFigureSlot();
    if (slot == nullptr)
        return false;
    Figure& figure = *slot;
    const int last = lastVisitedEntry(figure);
    if (model.pointIndex < 0 || model.pointIndex > last || isMarker(figure.x[model.pointIndex]))
        return false;
    if (!isStorable(model.cursorPoint.x, model.cursorPoint.y, model.cursorPoint.z)) {
        showRefusal(Refusal::OutOfRange);
        return false;
    }
    // Every copy of the position moves, so closed rings and joined rows stay joined.
    const ModelPoint q = figure.entry(model.pointIndex);
    for (int i = 0; i < last; ++i) {
        if (figure.entry(i) == q)
            figure.setEntry(i, model.cursorPoint);
    }
    return true;
}

}  // namespace kestrix
