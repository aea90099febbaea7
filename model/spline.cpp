// The spline and sweep generators, and the removal of repeated points of a committed curve.

#include "model/spline.h"
#include "model/capacity.h"
#include "model/figurestore.h"
#include "model/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrix {

namespace {

// Control points hold the sketch capacity plus the two entries a closed curve appends.
constexpr int kMaxControlPoints = MAX_SKETCH_POINTS + 2;

struct ControlPoints {
    int16_t x[kMaxControlPoints] = {};
    int16_t y[kMaxControlPoints] = {};
    int16_t z[kMaxControlPoints] = {};
    int count = 0;
};

// The step of the curve parameter: 1 / SPLINE_DATA, the setting raised to at least 1.
double splineStep(const CreationParams& creation)
{
    const int16_t data = creation.splineData;
    return 1.0 / (data < 1 ? 1 : data);
}

// How many points one segment yields: t runs from 0 by repeated addition while below 1.05.
int pointsPerSegment(double h)
{
    int count = 0;
    for (double t = 0.0; t < 1.05; t += h)
        ++count;
    return count;
}

// The uniform quadratic B-spline through the control points; false when a point would read
// as a row marker.
bool evaluateSpline(const ControlPoints& q, double h, std::vector<ModelPoint>& curve)
{
    curve.clear();
    for (int i = 0; i < q.count - 2; ++i) {
        for (double t = 0.0; t < 1.05; t += h) {
            const double b0 = std::pow(1.0 - t, 2.0) * 0.5;
            const double b1 = (1.0 - t) * t + 0.5;
            const double b2 = std::pow(t, 2.0) * 0.5;
            const double x = b2 * q.x[i + 2] + b1 * q.x[i + 1] + b0 * q.x[i];
            const double y = b2 * q.y[i + 2] + b1 * q.y[i + 1] + b0 * q.y[i];
            const double z = b2 * q.z[i + 2] + b1 * q.z[i + 1] + b0 * q.z[i];
            // The weights are positive and sum to one, so the point lies within its control
            // points; only a marker value can make it unstorable.
            const ModelPoint p{saturateToInt16(x), saturateToInt16(y), saturateToInt16(z)};
            if (p.x == ROW_MARK || p.x == END_MARK)
                return false;
            curve.push_back(p);
        }
    }
    return true;
}

// Writes the curve into the figure from entry 0 and makes sketchCount its length.
void storeCurve(SketchBuffer& sketch, Figure& figure, const std::vector<ModelPoint>& curve)
{
    for (size_t k = 0; k < curve.size(); ++k)
        figure.setEntry(static_cast<int>(k), curve[k]);
    sketch.sketchCount = static_cast<int16_t>(curve.size());
}

// The clicked points of the current figure (sketchCount of them) as control points; false,
// after the caution when there are more than the sketch buffer holds, when there is no figure.
bool clickedPoints(FigureStore& store, const SketchBuffer& sketch, Figure*& figure,
                   ControlPoints& q)
{
    figure = currentFigureSlot(store);
    const int n = sketch.sketchCount;
    if (figure == nullptr || n < 0)
        return false;
    if (n > MAX_SKETCH_POINTS) {
        showRefusal(Refusal::TooLong);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        q.x[i] = figure->x[i];
        q.y[i] = figure->y[i];
        q.z[i] = figure->z[i];
    }
    q.count = n;
    return true;
}

// Builds the curve from the control points, or refuses it whole.
bool buildCurve(const ControlPoints& q, const CreationParams& creation,
                std::vector<ModelPoint>& curve)
{
    const double h = splineStep(creation);
    const long long needed =
        q.count > 2 ? static_cast<long long>(q.count - 2) * pointsPerSegment(h) : 0;
    // The curve and the end mark the caller writes after it.
    if (needed > MAX_LAST_INDEX) {
        showRefusal(Refusal::TooLong);
        return false;
    }
    if (!evaluateSpline(q, h, curve)) {
        showRefusal(Refusal::OutOfRange);
        return false;
    }
    return true;
}

}  // namespace

bool buildOpenSpline(FigureStore& store, SketchBuffer& sketch, const CreationParams& creation)
{
    Figure* figure = nullptr;
    ControlPoints q;
    if (!clickedPoints(store, sketch, figure, q))
        return false;
    std::vector<ModelPoint> curve;
    if (!buildCurve(q, creation, curve))
        return false;
    storeCurve(sketch, *figure, curve);
    return true;
}

bool buildClosedSpline(FigureStore& store, SketchBuffer& sketch, const CreationParams& creation)
{
    Figure* figure = nullptr;
    ControlPoints q;
    if (!clickedPoints(store, sketch, figure, q))
        return false;
    // The control points wrap around: entry 1 follows a repeated start point, otherwise
    // entries 0 and 1 follow the last.
    const int n = q.count;
    int count = n;
    if (n >= 2) {
        const bool clickedStartAgain = figure->entry(n - 1) == figure->entry(0);
        const int appended = clickedStartAgain ? 1 : 2;
        for (int a = 0; a < appended; ++a) {
            const int from = clickedStartAgain ? 1 : a;
            q.x[count] = q.x[from];
            q.y[count] = q.y[from];
            q.z[count] = q.z[from];
            ++count;
        }
    }
    q.count = count;
    std::vector<ModelPoint> curve;
    if (!buildCurve(q, creation, curve))
        return false;
    // The curve ends exactly where it starts.
    if (!curve.empty() && curve.back() != curve.front())
        curve.back() = curve.front();
    storeCurve(sketch, *figure, curve);
    return true;
}

bool sweepProfile(FigureStore& store, const SketchBuffer& sketch, ModelPoint to,
                  const CreationParams& creation)
{
    Figure* figure = currentFigureSlot(store);
    if (figure == nullptr)
        return false;
    const int steps = creation.sweepData < 1 ? 1 : creation.sweepData;

    // The profile length: the end mark in the sketch buffer, or all of it.
    int c = MAX_SKETCH_POINTS;
    for (int i = 0; i < MAX_SKETCH_POINTS; ++i) {
        if (sketch.sketchX[i] == END_MARK) {
            c = i;
            break;
        }
    }
    if (c == 0) {
        feedback().beep();
        return false;
    }
    const long long lastIndex = static_cast<long long>(steps + 1) * c + 2;
    if (lastIndex > MAX_LAST_INDEX) {
        showRefusal(Refusal::TooLong);
        return false;
    }

    const double dx = double(to.x - sketch.sketchX[0]) / steps;
    const double dy = double(to.y - sketch.sketchY[0]) / steps;
    const double dz = double(to.z - sketch.sketchZ[0]) / steps;
    FigureDraft draft(static_cast<int>(lastIndex));
    draft.setMarker(c, ROW_MARK);
    double ox = dx;
    double oy = dy;
    double oz = dz;
    for (int r = 0; r < steps; ++r) {
        for (int j = 0; j < c; ++j) {
            draft.setPoint((r + 1) * c + j + 1, ExactPoint{std::trunc(ox) + sketch.sketchX[j],
                                                           std::trunc(oy) + sketch.sketchY[j],
                                                           std::trunc(oz) + sketch.sketchZ[j]});
        }
        ox += dx;
        oy += dy;
        oz += dz;
    }
    draft.setMarker((steps + 1) * c + 1, END_MARK);
    const Refusal refusal = draft.check();
    if (refusal != Refusal::None) {
        showRefusal(refusal);
        return false;
    }
    // The end mark of the profile was found: the program beeps on this ordinary path.
    if (c < MAX_SKETCH_POINTS)
        feedback().beep();
    draft.writeTo(*figure);
    figure->lastIndex = static_cast<int16_t>(lastIndex);
    return true;
}

void removeRepeatedPoints(FigureStore& store, SketchBuffer& sketch, int16_t f)
{
    if (f < 0 || f >= MAX_FIGURES)
        return;
    Figure& figure = store.figures[f];
    int count = std::min<int>(sketch.sketchCount, MAX_LAST_INDEX);
    // Only written points are compared: the last one has no successor to repeat it.
    int i = 0;
    while (i + 1 < count) {
        const bool repeated = figure.entry(i) == figure.entry(i + 1);
        ++i;
        if (repeated) {
            for (int k = i; k < count; ++k)
                figure.setEntry(k, figure.entry(k + 1));
            --count;
        }
    }
    sketch.sketchCount = static_cast<int16_t>(count);
}

}  // namespace kestrix
