#include "views/placement.h"

#include "model/figurestore.h"
#include "model/modelstate.h"
#include "model/scene.h"
#include "resources/commands.h"
#include "ui/menustate.h"
#include "ui/uistate.h"
#include "views/drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kestrix {

namespace {

constexpr uint16_t kEscapeKey = 27;

MappingEntry& workingEntry()
{
    return ui.workingMapping[std::clamp<int>(ui.flags.mappingIndex, 0, MAPPING_COUNT - 1)];
}

// The points of the working entry's face vertex list; indices outside the figure are skipped.
std::vector<Vec3> facePoints()
{
    std::vector<Vec3> points;
    const Figure* figure = currentFigureSlot(model.store);
    if (figure == nullptr)
        return points;
    const MappingEntry& entry = workingEntry();
    const int m = std::clamp<int>(entry.faceVertexCount, 0, MAPPING_FACE_VERTICES);
    for (int i = 0; i < m; ++i) {
        const int index = entry.faceVertices[i];
        if (index >= 0 && index < MAX_ENTRIES)
            points.push_back(toVec3(figure->entry(index)));
    }
    return points;
}

Vec3 unit(Vec3 a)
{
    return a / length(a);
}

// The frame of a face: centre, normal and the two in-plane vectors.
PlacementFrame frameOf(const std::vector<Vec3>& p)
{
    PlacementFrame frame;
    // The centre: per axis the integer sum divided by m, truncated; a closing point counts twice.
    const int32_t m = static_cast<int32_t>(p.size());
    int32_t sum[3] = {0, 0, 0};
    for (const Vec3& q : p) {
        sum[0] += static_cast<int32_t>(q.x);
        sum[1] += static_cast<int32_t>(q.y);
        sum[2] += static_cast<int32_t>(q.z);
    }
    const Vec3 c{static_cast<double>(sum[0] / m), static_cast<double>(sum[1] / m),
                 static_cast<double>(sum[2] / m)};

    // The normal from the first three points.
    const Vec3 a = unit(p[0] - p[1]);
    const Vec3 b = unit(p[2] - p[1]);
    const Vec3 n = unit(cross(b, a));

    // v: steepest descent in the face's plane, w across it.
    Vec3 v{0.0, 1.0, 0.0};
    Vec3 w{1.0, 0.0, 0.0};
    if (!(n.x == 0.0 && n.y == 0.0 && n.z == 1.0)) {
        v = {n.x * n.z, n.y * n.z, -(n.x * n.x + n.y * n.y)};
        w = cross(v, n);
        const Vec3 q = c + Vec3{v.y > 0.0 ? 1.0 : -1.0, v.x > 0.0 ? -1.0 : 1.0, 0.0};
        if (length(c + w - q) < length(c - w - q))
            w = -w;
    }
    frame.faceCentre = c;
    frame.faceNormal = n;
    frame.planeVertical = v;
    frame.planeAcross = w;
    return frame;
}

void paint(ws::Window window)
{
    {
        const std::unique_ptr<ws::DC> dc = ws::BeginPaint(window);
        drawFaceFlat(*dc);
    }
    views.lineEndWas = {};
    views.lineEnd = {};
    drawPlacementLine(0, 0);
}

void dragLine(int32_t lParam)
{
    views.lineEnd = {ws::LOWORD_X(lParam), ws::HIWORD_Y(lParam)};
    drawPlacementLine(views.lineEndWas.x, views.lineEndWas.y);
    drawPlacementLine(views.lineEnd.x, views.lineEnd.y);
    views.lineEndWas = views.lineEnd;
}

// Hands the pick back to the main window: OK with the placement stored, or cancel.
void handBack(ws::Window window, Command id, int32_t lParam)
{
    setViewsEnabled(1);
    ws::ShowWindow(window, false);
    ws::SendMessage(ws::Window::Main, ws::WM_COMMAND, commandId(id), lParam);
}

void release(ws::Window window, int32_t lParam)
{
    // The same frame as the last repaint's, also when none came since the window was shown.
    const std::vector<Vec3> p = facePoints();
    if (p.size() >= 3)
        views.placementFrame = frameOf(p);
    views.placementClient = ws::GetClientSize(window);
    const Vec3 placement = turnPlacement();
    workingEntry().placement = {placement.x, placement.z, placement.y};
    handBack(window, Command::ButtonOk, lParam);
}

}  // namespace

void drawFaceFlat(ws::DC& dc)
{
    const std::vector<Vec3> p = facePoints();
    if (p.size() < 3)
        return;
    views.placementFrame = frameOf(p);
    const Vec3 c = views.placementFrame.faceCentre;
    const Vec3 v = views.placementFrame.planeVertical;
    const Vec3 w = views.placementFrame.planeAcross;

    // The face seen square-on: right of the centre on the side of w, below it along v.
    std::vector<ws::Point> flat;
    int maxX = -30000;
    int maxY = -30000;
    int minX = 30000;
    int minY = 30000;
    for (const Vec3& q : p) {
        const Vec3 d = q - c;
        const double cosTheta = dot(v, d) / (std::max(length(v), 0.01) * std::max(length(d), 0.01));
        const double theta = std::acos(cosTheta);
        int x = truncToInt16(std::sin(theta) * length(d));
        const int y = truncToInt16(-std::cos(theta) * length(d));
        if (length(c + w - q) > length(c - q))
            x = -x;
        flat.push_back({x, y});
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    const int bw = maxX - minX;
    const int bh = maxY - minY;

    // The box centred, y up, at most half the client width and height.
    views.placementClient = ws::GetClientSize(ws::Window::Mapping);
    dc.SetMapMode(ws::MM_ISOTROPIC);
    dc.SetWindowOrg(minX + bw / 2, minY + bh / 2);
    // A face of no extent has nothing to scale; it shows as a point.
    dc.SetWindowExt(std::max(bw, 1), std::max(bh, 1));
    dc.SetViewportOrg(views.placementClient.width / 2, views.placementClient.height / 2);
    dc.SetViewportExt(views.placementClient.width / 2, -(views.placementClient.height / 2));
    dc.SelectPen(eyePen);
    dc.SetROP2(ws::R2_COPYPEN);
    for (size_t k = 0; k + 1 < flat.size(); ++k) {
        dc.MoveTo(flat[k].x, flat[k].y);
        dc.LineTo(flat[k + 1].x, flat[k + 1].y);
    }
}

void drawPlacementLine(int x, int y)
{
    const std::unique_ptr<ws::DC> dc = ws::GetDC(ws::Window::Mapping);
    if (!dc)
        return;
    views.placementClient = ws::GetClientSize(ws::Window::Mapping);
    dc->SetROP2(ws::R2_XORPEN);
    dc->SelectPen(rubberPen);
    dc->MoveTo(views.placementClient.width / 2, views.placementClient.height / 2);
    dc->LineTo(x, y);
    dc->SetROP2(ws::R2_COPYPEN);
}

Vec3 turnPlacement()
{
    constexpr double kNinetieth = 0.011111111111111112;
    const int16_t dx = static_cast<int16_t>(views.lineEnd.x - views.placementClient.width / 2);
    const int16_t dy = static_cast<int16_t>(views.lineEnd.y - views.placementClient.height / 2);
    // The clockwise angle of the line from straight up; a line of no length points up.
    const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    double D = len == 0.0 ? 0.0 : 180.0 * std::acos(-dy / len) * 0.3183098861827565;
    if (dx < 0)
        D = -D;

    Vec3 v = views.placementFrame.planeVertical;
    const Vec3 w = views.placementFrame.planeAcross;
    if (v.z < 0.0)
        v = -v;
    const int K = static_cast<int>(D) + 1;
    Vec3 turned = v;
    if (K >= 1 && K <= 89) {
        turned = kNinetieth * ((90.0 - D) * v + D * w);
    } else if (K == 90) {
        turned = w;
    } else if (K >= 91 && K <= 179) {
        const double d = D - 90.0;
        turned = kNinetieth * ((90.0 - d) * w - d * v);
    } else if (K == 180) {
        turned = -v;
    } else if (K >= -89 && K <= -1) {
        const double e = -D;
        turned = kNinetieth * ((90.0 - e) * v - e * w);
    } else if (K == -90) {
        turned = -w;
    } else if (K >= -179 && K <= -91) {
        const double e = -D - 90.0;
        turned = kNinetieth * (-(90.0 - e) * w - e * v);
    }
    const double norm = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
    // A face without a plane has no direction to give.
    return norm == 0.0 ? turned : turned / norm;
}

int32_t MAPPINGWNDPROC(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam)
{
    switch (message) {
        case ws::WM_PAINT:
            paint(window);
            return 0;
        case ws::WM_MOUSEMOVE:
            if ((wParam & ws::MK_LBUTTON) != 0)
                dragLine(lParam);
            return 0;
        case ws::WM_LBUTTONUP:
            release(window, lParam);
            return 0;
        // The window hides the main window's buttons; these are its way back.
        case ws::WM_RBUTTONDOWN:
            handBack(window, Command::ButtonCancel, 0);
            return 0;
        case ws::WM_KEYDOWN:
            if (wParam == kEscapeKey)
                handBack(window, Command::ButtonCancel, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace kestrix
