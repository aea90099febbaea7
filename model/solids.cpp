// The ready-made solids. Each is built in a local frame around the anchor, whose axis points
// straight down, and turned so that the axis follows the direction from the anchor to the
// cursor. Rows that repeat a local row turned about the axis turn it before the orientation,
// so the solid is the same whatever view has the focus.

#include "model/solids.h"
#include "model/capacity.h"
#include "model/feedback.h"
#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/orient.h"
#include "model/scene.h"

#include <cmath>

namespace kestrix {

namespace {

constexpr Vec3d kReferenceAxis{0.0, 0.0, -1.0};

struct SolidFrame {
    Vec3d anchor;
    ModelPoint anchorPoint;
    Vec3d direction;
    // The turned point of the model state, which the solid's turns work in.
    ModelPoint* workPoint = nullptr;
    double len = 0.0;
};

// Orients a local point and puts it at entry `index`.
void placeOriented(FigureDraft& draft, int index, const SolidFrame& frame, Vec3d local)
{
    orientPoint(frame.direction, kReferenceAxis, frame.anchor, local);
    draft.setPoint(index, ExactPoint{local.x, local.y, local.z});
}

// Point i of a ring of radius `radius` around the axis at depth `depth` below the anchor.
Vec3d ringPoint(const SolidFrame& frame, double radius, double start, double step, double offset,
                int i, double depth)
{
    const double u = degreesToRadians(start + i * step - offset);
    return {frame.anchor.x + radius * std::cos(u), frame.anchor.y + radius * std::sin(u),
            frame.anchor.z - depth};
}

// A local point truncated into 16 bits and turned about the solid's axis by `angle` degrees.
// An intermediate that leaves 16 bits fails the draft.
Vec3d turnedAboutAxis(FigureDraft& draft, const SolidFrame& frame, Vec3d local, double angle)
{
    const double tx = std::trunc(local.x);
    const double ty = std::trunc(local.y);
    const double tz = std::trunc(local.z);
    if (!fitsInt16(tx) || !fitsInt16(ty) || !fitsInt16(tz)) {
        draft.failIntermediate();
        return local;
    }
    ModelPoint& work = *frame.workPoint;
    work = {static_cast<int16_t>(tx), static_cast<int16_t>(ty), static_cast<int16_t>(tz)};
    if (!turnAboutAxis(work, frame.anchorPoint, angle, ViewAxis::Z)) {
        draft.failIntermediate();
        return local;
    }
    return {double(work.x), double(work.y), double(work.z)};
}

// The common frame of every solid: checks the two points, finds the slot, builds the entries
// 0 ... lastIndex - 1 with `build`, and stores them whole or refuses them.
template <typename Build>
bool storeSolid(ModelState& state, int lastIndex, Build build)
{
    FigureStore& store = state.store;
    const ModelPoint anchorPoint = state.anchorPoint;
    const ModelPoint cursorPoint = state.cursorPoint;
    if (cursorPoint == anchorPoint) {
        feedback().caution(1);
        return false;
    }
    const int16_t slot = slotForNewFigure(store);
    if (slot == -1) {
        cautionNoFreeSlot(state);
        return false;
    }
    if (lastIndex > MAX_LAST_INDEX) {
        showRefusal(Refusal::TooLong);
        return false;
    }

    SolidFrame frame;
    frame.anchorPoint = anchorPoint;
    frame.anchor = {double(anchorPoint.x), double(anchorPoint.y), double(anchorPoint.z)};
    frame.direction = {double(cursorPoint.x) - anchorPoint.x, double(cursorPoint.y) - anchorPoint.y,
                       double(cursorPoint.z) - anchorPoint.z};
    frame.workPoint = &state.workPoint;
    frame.len =
        std::sqrt(frame.direction.x * frame.direction.x + frame.direction.y * frame.direction.y +
                  frame.direction.z * frame.direction.z);

    FigureDraft draft(lastIndex);
    build(draft, frame);
    const Refusal refusal = draft.check();
    if (refusal != Refusal::None) {
        showRefusal(refusal);
        return false;
    }

    Figure& figure = store.figures[slot];
    draft.writeTo(figure);
    figure.kind = FIGURE_SURFACE;
    figure.lastIndex = static_cast<int16_t>(lastIndex);
    store.currentFigure = slot;
    store.singleSelect = 1;
    ++store.figureCount;
    feedback().success();
    if (store.figureCount == MAX_FIGURES)
        feedback().caution(2);
    return true;
}

// A cone (apex at the anchor) or a cylinder: N points in each row, the first repeated. A
// corner count below the dialog's least is raised to it.
bool buildRingSolid(ModelState& state, int16_t cornerSetting, double ratioSetting, bool cone)
{
    const int n = cornerSetting < 3 ? 3 : cornerSetting;
    return storeSolid(state, 2 * n + 4, [&](FigureDraft& draft, const SolidFrame& frame) {
        const double ratio = ratioSetting * 0.01;
        const double radius = frame.len / ratio * 0.5;
        const double step = 360.0 / n;
        for (int i = 0; i < n; ++i) {
            if (cone)
                draft.setPoint(i, frame.anchorPoint);
            else
                placeOriented(draft, i, frame, ringPoint(frame, radius, 0.0, step, 90.0, i, 0.0));
        }
        if (cone)
            draft.setPoint(n, frame.anchorPoint);
        else
            draft.repeat(n, 0);
        draft.setMarker(n + 1, ROW_MARK);
        for (int i = 0; i < n; ++i)
            placeOriented(draft, n + 2 + i, frame,
                          ringPoint(frame, radius, 0.0, step, 90.0, i, frame.len));
        draft.repeat(2 * n + 2, n + 2);
        draft.setMarker(2 * n + 3, END_MARK);
    });
}

// The two middle rings of the dodecahedron and the icosahedron, five vertices each: the first
// ring turns `lower` by 72 degrees a step, the second turns `upper` by 36 degrees and then
// that vertex by 72 degrees a step.
void middleRings(FigureDraft& draft, const SolidFrame& frame, Vec3d lower, Vec3d upper,
                 Vec3d* first, Vec3d* second)
{
    first[0] = lower;
    second[0] = turnedAboutAxis(draft, frame, upper, 36.0);
    for (int e = 1; e <= 4; ++e) {
        first[e] = turnedAboutAxis(draft, frame, lower, 72.0 * e);
        second[e] = turnedAboutAxis(draft, frame, second[0], 72.0 * e);
    }
}

using PolyhedronRows = int[4][11];

// Orients the vertices and writes the four rows of 11 entries that name them, with the row
// marker at entry 11 and the end mark at entry 45.
template <size_t N>
void placePolyhedronRows(FigureDraft& draft, const SolidFrame& frame, Vec3d (&vertices)[N],
                         const PolyhedronRows& rows)
{
    ExactPoint oriented[N];
    for (size_t i = 0; i < N; ++i) {
        orientPoint(frame.direction, kReferenceAxis, frame.anchor, vertices[i]);
        oriented[i] = {vertices[i].x, vertices[i].y, vertices[i].z};
    }
    constexpr int kFirstEntry[4] = {0, 12, 23, 34};
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < 11; ++i)
            draft.setPoint(kFirstEntry[row] + i, oriented[rows[row][i]]);
    }
    draft.setMarker(11, ROW_MARK);
    draft.setMarker(45, END_MARK);
}

}  // namespace

bool buildSphere(ModelState& state)
{
    return storeSolid(state, 352, [](FigureDraft& draft, const SolidFrame& frame) {
        // The meridian, from the bottom pole over the +X side to the top pole.
        ModelPoint meridian[14];
        for (int j = 0; j < 14; ++j) {
            const double u = degreesToRadians(j * (180.0 / 13.0) - 90.0);
            const double x = std::trunc(frame.anchor.x + frame.len * std::cos(u));
            const double z = std::trunc(frame.anchor.z + frame.len * std::sin(u));
            draft.setPoint(j, ExactPoint{x, frame.anchor.y, z});
            if (!fitsInt16(x) || !fitsInt16(z)) {
                draft.failIntermediate();
                return;
            }
            meridian[j] = {static_cast<int16_t>(x), frame.anchorPoint.y, static_cast<int16_t>(z)};
        }
        draft.setMarker(14, ROW_MARK);
        // 24 rows, the meridian turned about the vertical axis by 15 degrees more each time.
        double angle = 0.0;
        for (int k = 1; k <= 24; ++k) {
            angle += 360.0 / 24.0;
            for (int j = 0; j < 14; ++j) {
                ModelPoint& work = *frame.workPoint;
                work = meridian[j];
                if (!turnAboutAxis(work, frame.anchorPoint, angle, ViewAxis::Z)) {
                    draft.failIntermediate();
                    return;
                }
                draft.setPoint(14 * k + j + 1, work);
            }
        }
        draft.setMarker(351, END_MARK);
    });
}

bool buildCylinder(ModelState& state)
{
    return buildRingSolid(state, state.scene.creation.cylinderData,
                          state.scene.creation.cylinderRatio, false);
}

bool buildCone(ModelState& state)
{
    return buildRingSolid(state, state.scene.creation.coneData, state.scene.creation.coneRatio,
                          true);
}

bool buildTetrahedron(ModelState& state)
{
    return storeSolid(state, 10, [](FigureDraft& draft, const SolidFrame& frame) {
        const double alpha = 2.0943951024;
        const double sinAlpha = std::sin(alpha);
        const double oneMinusCos = 1.0 - std::cos(alpha);
        const double side = frame.len * std::sqrt(sinAlpha * sinAlpha + oneMinusCos * oneMinusCos);
        const double radius = 0.5 * side;
        const double depth = std::sqrt(3.0) * radius;
        for (int i = 0; i < 4; ++i)
            draft.setPoint(i, frame.anchorPoint);
        draft.setMarker(4, ROW_MARK);
        for (int i = 0; i < 3; ++i)
            placeOriented(draft, 5 + i, frame,
                          ringPoint(frame, radius, 0.0, 120.0, 90.0, i, depth));
        draft.repeat(8, 5);
        draft.setMarker(9, END_MARK);
    });
}

bool buildHexahedron(ModelState& state)
{
    return storeSolid(state, 12, [](FigureDraft& draft, const SolidFrame& frame) {
        const double radius = std::sqrt(2.0) * frame.len;
        for (int i = 0; i < 4; ++i)
            placeOriented(draft, i, frame, ringPoint(frame, radius, 0.0, 90.0, 45.0, i, 0.0));
        draft.repeat(4, 0);
        draft.setMarker(5, ROW_MARK);
        for (int i = 0; i < 4; ++i)
            placeOriented(draft, 6 + i, frame,
                          ringPoint(frame, radius, 0.0, 90.0, 45.0, i, 2.0 * frame.len));
        draft.repeat(10, 6);
        draft.setMarker(11, END_MARK);
    });
}

bool buildOctahedron(ModelState& state)
{
    return storeSolid(state, 17, [](FigureDraft& draft, const SolidFrame& frame) {
        const Vec3d local[3] = {
            frame.anchor,
            {frame.anchor.x + frame.len, frame.anchor.y, frame.anchor.z - frame.len},
            {frame.anchor.x, frame.anchor.y, frame.anchor.z - 2.0 * frame.len},
        };
        draft.setPoint(0, frame.anchorPoint);
        placeOriented(draft, 1, frame, local[1]);
        placeOriented(draft, 2, frame, local[2]);
        draft.setMarker(3, ROW_MARK);
        for (int k = 1; k <= 4; ++k) {
            for (int j = 0; j < 3; ++j)
                placeOriented(draft, 3 * k + j + 1, frame,
                              turnedAboutAxis(draft, frame, local[j], 90.0 * k));
        }
        draft.setMarker(16, END_MARK);
    });
}

bool buildDodecahedron(ModelState& state)
{
    return storeSolid(state, 46, [](FigureDraft& draft, const SolidFrame& frame) {
        const Vec3d& a = frame.anchor;
        const double side = 0.898069151324652 * frame.len;
        const double rho = side / std::sqrt(2.0 * (1.0 - std::cos(1.25663706144)));
        const double r2 = 1.4013 * side;
        Vec3d v[20];
        // The lower and the upper pentagon.
        for (int e = 0; e < 5; ++e) {
            const double lower = degreesToRadians(72.0 * e - 90.0);
            v[e] = {a.x + rho * std::cos(lower), a.y - rho * std::sin(lower),
                    a.z - 2.0 * frame.len};
            const double upper = degreesToRadians(72.0 * e - 54.0);
            v[15 + e] = {a.x + rho * std::cos(upper), a.y - rho * std::sin(upper), a.z};
        }
        // The two middle rings, turned from one vertex each.
        const double tilt = 0.20943951024;
        const Vec3d p1{a.x, a.y + r2 * std::cos(-tilt), a.z - frame.len + r2 * std::sin(-tilt)};
        const Vec3d p2{a.x, a.y + r2 * std::cos(tilt), a.z - frame.len + r2 * std::sin(tilt)};
        middleRings(draft, frame, p1, p2, &v[5], &v[10]);
        static constexpr PolyhedronRows rows = {{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 0},
                                                {5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 5},
                                                {14, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14},
                                                {19, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19}};
        placePolyhedronRows(draft, frame, v, rows);
    });
}

bool buildIcosahedron(ModelState& state)
{
    return storeSolid(state, 46, [](FigureDraft& draft, const SolidFrame& frame) {
        const Vec3d& a = frame.anchor;
        Vec3d w[12];
        w[0] = a;
        w[11] = {a.x, a.y, a.z - 2.0 * frame.len};
        const double tilt = 0.5235987756;
        const Vec3d q1{a.x + frame.len * std::cos(-tilt), a.y,
                       a.z - frame.len + frame.len * std::sin(-tilt)};
        const Vec3d q2{a.x + frame.len * std::cos(tilt), a.y,
                       a.z - frame.len + frame.len * std::sin(tilt)};
        middleRings(draft, frame, q1, q2, &w[1], &w[6]);
        static constexpr PolyhedronRows rows = {{11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11},
                                                {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 1},
                                                {10, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10},
                                                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
        placePolyhedronRows(draft, frame, w, rows);
    });
}

}  // namespace kestrix
