/*
 * Turns figures into lists of triangles with scaled face normals, and works out figure shapes,
 * polygons and centres along the way. A scan of the marks among a figure's entries tells a mesh
 * from a plain outline, and one walk over that shape yields closed polygons whose order fixes the
 * face numbers. Each polygon then loses one ear at a time until a single triangle is left. Figures
 * are tessellated independently and settled in slot order afterwards, because the last ear choice
 * carries over from one figure to the next.
 */
#include "raytrace/tessellate.h"

#include "raytrace/sidebyside.h"
#include "raytrace/vec3.h"
#include "resources/texts.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kestrix {

FigureShape scanFigure(const Figure& figure, bool strictlyBelow)
{
    const int last = strictlyBelow ? figure.lastIndex - 1 : figure.lastIndex;
    // A lastIndex beyond the array is cut to its last entry. A negative end skips the loop, so n
    // and r stay 0.
    const int end = std::min(last, MAX_ENTRIES - 1);
    FigureShape shape;
    int i = 0;
    for (; i <= end; ++i) {
        if (figure.x[i] == END_MARK) {
            break;
        }
        // The layout has one mark, right after the first row, so its index is also the row length.
        // With r = 4 and three rows the points lie at 0-3, 5-8 and 9-12 and the end mark at 13,
        // which makes (13 - 1) / 4 - 1 = 2 strips. A mark at entry 0 leaves r at 0, and the figure
        // counts as plain.
        if (figure.x[i] == ROW_MARK) {
            shape.r = i;
        }
    }
    shape.n = i;
    return shape;
}

bool isRendered(const FigureStore& figures, int index)
{
    // The range test has to come first, since the kind is read from the array with the same index.
    if (index < 0 || index >= MAX_FIGURES || figures.figures[index].kind == FIGURE_EMPTY) {
        return false;
    }
    if (figures.singleSelect == 1) {
        return index == figures.currentFigure;
    }
    return figures.figures[index].selected != 0;
}

namespace {

// A row is closed when its last point repeats its first; only such a row bounds an area that can
// be capped.
bool rowClosed(const Figure& figure, int r, int row)
{
    return figure.entry(meshEntry(r, row, 0)) == figure.entry(meshEntry(r, row, r - 1));
}

void appendRow(const Figure& figure, int r, int row, PolygonList& list)
{
    for (int c = 0; c < r; ++c) {
        list.points.push_back(figure.entry(meshEntry(r, row, c)));
    }
    // Each polygon pushes the offset just past its own points, which is also where the next one
    // starts. The list begins with a 0, so start holds one entry more than there are polygons.
    list.start.push_back(static_cast<int32_t>(list.points.size()));
}

void appendQuad(const Figure& figure, int r, int s, int i, PolygonList& list)
{
    const ModelPoint q0 = figure.entry(meshEntry(r, s, i));
    list.points.push_back(q0);
    list.points.push_back(figure.entry(meshEntry(r, s, i + 1)));
    list.points.push_back(figure.entry(meshEntry(r, s + 1, i + 1)));
    list.points.push_back(figure.entry(meshEntry(r, s + 1, i)));
    // The first corner is stored again as the closing copy that the ear removal expects, so a quad
    // takes five points and gives at most two triangles.
    list.points.push_back(q0);
    list.start.push_back(static_cast<int32_t>(list.points.size()));
}

// Triangles a polygon of n stored points can give; polygons below four points give none.
int32_t polygonEstimate(int n)
{
    // One stored point is the closing copy and a polygon of k corners gives k - 2 triangles, so n
    // points give n - 3: a closed triangle has n = 4 and gives 1, a quad has n = 5 and gives 2.
    return n >= 4 ? n - 3 : 0;
}

}  // namespace

namespace {

// The walk of a figure's polygons in the order the tessellation hands them on: a closed row's
// cap (row), a quad (row, column), or a plain figure's polygon.
template <typename Cap, typename Quad, typename Plain>
void walkPolygons(const Figure& figure, Cap cap, Quad quad, Plain plain)
{
    // Face numbers come from the order of these calls, and both figurePolygons and polygonCapRows
    // depend on it. A change of order or condition here must also be matched in estimateTriangles,
    // which repeats the tests on its own.
    const FigureShape shape = scanFigure(figure);
    const int r = shape.r;
    if (shape.isMesh()) {
        for (int s = 0; s < shape.strips(); ++s) {
            if (rowClosed(figure, r, s)) {
                cap(r, s);
            }
            // A row of r points has r - 1 gaps between neighbouring columns, so the last quad
            // starts at column r - 2.
            for (int i = 0; i <= r - 2; ++i) {
                quad(r, s, i);
            }
            if (rowClosed(figure, r, s + 1)) {
                cap(r, s + 1);
            }
        }
    } else if (shape.n >= 1 && figure.entry(0) == figure.entry(shape.n - 1)) {
        plain(shape.n);
    }
}

}  // namespace

PolygonList figurePolygons(const Figure& figure)
{
    PolygonList list;
    walkPolygons(
        figure, [&](int r, int row) { appendRow(figure, r, row, list); },
        [&](int r, int s, int i) { appendQuad(figure, r, s, i, list); },
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                list.points.push_back(figure.entry(i));
            }
            list.start.push_back(static_cast<int32_t>(list.points.size()));
        });
    return list;
}

std::vector<int> polygonCapRows(const Figure& figure)
{
    std::vector<int> rows;
    // The same walk as figurePolygons with one entry pushed per polygon, which keeps index i here
    // in step with face number i.
    walkPolygons(
        figure, [&](int, int row) { rows.push_back(row); },
        [&](int, int, int) { rows.push_back(-1); }, [&](int) { rows.push_back(-1); });
    return rows;
}

int32_t estimateTriangles(const Figure& figure)
{
    // Counts from the shape alone, without building polygons. Repeated corners and degenerate
    // triangles are not taken off, so the result is an upper bound that can be used to reserve
    // storage.
    const FigureShape shape = scanFigure(figure);
    const int r = shape.r;
    int32_t estimate = 0;
    if (shape.isMesh()) {
        for (int s = 0; s < shape.strips(); ++s) {
            if (rowClosed(figure, r, s)) {
                estimate += polygonEstimate(r);
            }
            estimate += 2 * std::max(r - 1, 0);
            if (rowClosed(figure, r, s + 1)) {
                estimate += polygonEstimate(r);
            }
        }
    } else if (shape.n >= 1 && figure.entry(0) == figure.entry(shape.n - 1)) {
        estimate += polygonEstimate(shape.n);
    }
    return estimate;
}

int16_t BuildTriangleList(const FigureStore& figures, TriangleList& list, std::string* error,
                          int threads)
{
    WorkerPool pool(threads);
    return BuildTriangleList(figures, list, error, pool);
}

int16_t BuildTriangleList(const FigureStore& figures, TriangleList& list, std::string* error,
                          WorkerPool& pool)
{
    FreeTriangleList(list);
    // Each figure from the state a render starts with; what each left is settled in order
    // afterwards.
    TessellationState states[MAX_FIGURES];
    // A figure is tessellated into a list and a state of the thread's own, moved to the
    // figure's slot when done: neighbouring slots share cache lines, and every triangle and
    // ear choice written there would bounce those lines between the threads.
    auto tessellate = [&](int f, TessellationState& state) {
        // Expects list.figures[f].estimate to be set already: it is copied into `out`, because the
        // move at the end replaces the whole slot, estimate included.
        const PolygonList polygons = figurePolygons(figures.figures[f]);
        FigureTriangles out;
        out.estimate = list.figures[f].estimate;
        out.triangles.reserve(static_cast<size_t>(out.estimate));
        TessellationState own = state;
        for (int p = 0; p < polygons.count(); ++p) {
            TriangulatePolygon(polygons.polygon(p), polygons.size(p), out, static_cast<int16_t>(p),
                               own);
        }
        state = own;
        list.figures[f] = std::move(out);
    };
    try {
        sideBySide(pool, MAX_FIGURES, [&](size_t k) {
            const int f = static_cast<int>(k);
            if (!isRendered(figures, f)) {
                return;
            }
            list.figures[f].estimate = estimateTriangles(figures.figures[f]);
            tessellate(f, states[f]);
        });
        // A figure that fell back on its first state before choosing is done again from the
        // state the figure before it left, where that differs from the guess.
        int16_t running = TessellationState{}.earChoice;
        for (int f = 0; f < MAX_FIGURES; ++f) {
            if (!isRendered(figures, f)) {
                continue;
            }
            TessellationState& state = states[f];
            // A figure that never fell back does not depend on its starting choice, and a running
            // choice equal to the default was guessed correctly. If figure 0 leaves choice 2 and
            // figure 1 fell back before choosing, figure 1 is done again starting from 2.
            if (state.inherited && running != TessellationState{}.earChoice) {
                list.figures[f].triangles.clear();
                state = TessellationState{running};
                tessellate(f, state);
            }
            // A figure that made no choice passes on the one it received, so unrendered or empty
            // figures do not break the chain.
            running = state.chosen ? state.earChoice : running;
        }
    } catch (const std::bad_alloc&) {
        FreeTriangleList(list);
        if (error != nullptr) {
            *error = texts::kTriangleMemory;
        }
        return -1;
    }
    return 0;
}

void FreeTriangleList(TriangleList& list)
{
    for (FigureTriangles& figure : list.figures) {
        figure.estimate = 0;
        // Swapping with an empty temporary gives the memory back, where clear() would keep the
        // capacity.
        std::vector<Triangle>().swap(figure.triangles);
    }
}

// Cuts ears from the front of a working copy. For a square A B C D A, spare starts at 2: the
// corners at B, C and D are all 90 degrees, the first wins, and A B C is stored. Removing B leaves
// A C D A with spare 1, so A C D is stored as the last triangle.
void TriangulatePolygon(const ModelPoint* polygon, int n, FigureTriangles& out, int16_t face,
                        TessellationState& state)
{
    // Drop entries equal to the one before, so a repeated corner leaves no hole.
    std::vector<ModelPoint> work;
    work.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        if (i == 0 || !(polygon[i] == polygon[i - 1])) {
            work.push_back(polygon[i]);
        }
    }
    const int count = static_cast<int>(work.size());
    if (count < 4) {
        return;
    }
    int remaining = count;
    int spare = count - 3;
    bool finished = false;
    for (int step = 0; step < count; ++step) {
        ModelPoint candidates[9];
        int16_t choice = 0;
        // The three candidates cover entries 0 to 4, which needs five entries left. With fewer,
        // only the first triple is taken and the loop ends.
        if (spare >= 2) {
            for (int c = 0; c < 3; ++c) {
                for (int v = 0; v < 3; ++v) {
                    candidates[3 * c + v] = work[static_cast<size_t>(c + v)];
                }
            }
            choice = ChooseEar(candidates, state);
        } else {
            for (int v = 0; v < 3; ++v) {
                candidates[v] = work[static_cast<size_t>(v)];
            }
            finished = true;
        }
        StoreTriangle(&candidates[3 * choice], out, face);
        // The tip of ear c is entry c + 1. The vector itself is not shortened, so the reads of
        // entries 0 to 4 stay inside it.
        RemovePolygonVertex(work.data(), choice + 1, remaining);
        --remaining;
        --spare;
        if (finished) {
            break;
        }
    }
}

int16_t ChooseEar(const ModelPoint candidates[9], TessellationState& state)
{
    double best = 180.0;
    for (int16_t c = 0; c < 3; ++c) {
        const Vec3 v0 = toVec3(candidates[3 * c]);
        const Vec3 v1 = toVec3(candidates[3 * c + 1]);
        const Vec3 v2 = toVec3(candidates[3 * c + 2]);
        const Vec3 a = v1 - v0;
        const Vec3 b = v1 - v2;
        double la = length(a);
        double lb = length(b);
        // Two coinciding points would give a division by zero. With the length raised to 0.1 the
        // dot product is still 0, and the angle comes out as 90 degrees.
        if (la < 0.09) {
            la = 0.1;
        }
        if (lb < 0.09) {
            lb = 0.1;
        }
        double angle = std::acos(dot(a, b) / (lb * la)) * 0.3183098861827565 * 180.0;
        if (angle > 180.0) {
            angle -= 180.0;
        }
        // The strict comparison gives a tie to the lowest candidate. An angle that is not a
        // number, from a cosine rounded past 1 or -1, fails the test and leaves the choice alone.
        if (angle < best) {
            best = angle;
            state.earChoice = c;
            state.chosen = true;
        }
    }
    // Recorded only while nothing has been chosen since the state was set up; after a first
    // choice, falling back no longer depends on the starting value.
    state.inherited = state.inherited || !state.chosen;
    return state.earChoice;
}

int RemovePolygonVertex(ModelPoint* polygon, int index, int count)
{
    // Copied out first, because the shifting below overwrites the entry at index.
    const ModelPoint removed = polygon[index];
    int j = 0;
    while (j < count) {
        if (polygon[j] == removed) {
            for (int k = j; k + 1 < count; ++k) {
                polygon[k] = polygon[k + 1];
            }
            // j stays where it is, so the entry just shifted into its place is tested too.
            --count;
        } else {
            ++j;
        }
    }
    return count;
}

void StoreTriangle(const ModelPoint triangle[3], FigureTriangles& out, int16_t face)
{
    if (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2]) {
        return;
    }
    const Vec3 v0 = toVec3(triangle[0]);
    const Vec3 v1 = toVec3(triangle[1]);
    const Vec3 v2 = toVec3(triangle[2]);
    const Vec3 a = v0 - v1;
    const Vec3 b = v2 - v1;
    double la = length(a);
    double lb = length(b);
    if (la < 1.0) {
        la = 1.0;
    }
    if (lb < 1.0) {
        lb = 1.0;
    }
    // Both edges leave the middle vertex and are scaled to length 1, so the length of the product
    // is the sine of the angle there.
    const Vec3 n = cross(a / la, b / lb);
    double ln = length(n);
    // Points exactly in line have no normal and give no triangle. A very thin triangle is kept
    // with a short normal: a sine of 0.005 is divided by 0.01 and leaves length 0.5.
    if (ln < 0.01) {
        if (ln == 0.0) {
            return;
        }
        ln = 0.01;
    }
    const Vec3 unit = n / ln;
    Triangle t;
    for (int v = 0; v < 3; ++v) {
        t.vertex[v][0] = triangle[v].x;
        t.vertex[v][1] = triangle[v].y;
        t.vertex[v][2] = triangle[v].z;
    }
    t.face = face;
    // Four decimals survive: 0.70711 is stored as 7071. Readers multiply by 0.0001 to get the
    // component back.
    t.normal[0] = truncToInt32(unit.x * 10000.0);
    t.normal[1] = truncToInt32(unit.y * 10000.0);
    t.normal[2] = truncToInt32(unit.z * 10000.0);
    out.triangles.push_back(t);
}

FigureCentre ComputeFigureCentre(const Figure& figure)
{
    const FigureShape shape = scanFigure(figure, true);
    Vec3 sum;
    double divisor = 0.0;
    if (shape.isMesh()) {
        const int r = shape.r;
        for (int s = 0; s < shape.strips(); ++s) {
            // Each quad adds its four corners, so a point inside the mesh is counted up to four
            // times and one on the rim less often.
            for (int i = 0; i <= r - 2; ++i) {
                sum = sum + toVec3(figure.entry(meshEntry(r, s, i)));
                sum = sum + toVec3(figure.entry(meshEntry(r, s, i + 1)));
                sum = sum + toVec3(figure.entry(meshEntry(r, s + 1, i + 1)));
                sum = sum + toVec3(figure.entry(meshEntry(r, s + 1, i)));
                divisor += 4.0;
            }
        }
    } else {
        // The closing copy is counted like any other point, so the first corner of a closed
        // outline weighs double.
        for (int i = 0; i < shape.n; ++i) {
            sum = sum + toVec3(figure.entry(i));
        }
        divisor = shape.n;
    }
    // The divisor is 0 when nothing was summed, so the centre has a meaning only for a figure with
    // at least one point or quad.
    return {sum.x / divisor, sum.y / divisor, sum.z / divisor};
}

}  // namespace kestrix
