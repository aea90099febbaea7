#include "model/orient.h"

#include "model/capacity.h"
#include "model/matrix.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

double dot(Vec3d a, Vec3d b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3d cross(Vec3d a, Vec3d b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(Vec3d a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

Vec3d scaled(Vec3d a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}

bool isZero(Vec3d a)
{
    return a.x == 0.0 && a.y == 0.0 && a.z == 0.0;
}

double clampCosine(double c)
{
    return std::clamp(c, -1.0, 1.0);
}

// The signed angle from the reference 2-vector (s, t) to the target (p, q). The sign test
// builds a unit vector u from the reference and takes the angle as negative when the target
// lies strictly nearer to -u than to u.
double planeAngle(double s, double t, double p, double q)
{
    if (p == 0.0 && q == 0.0)
        return 0.0;
    const double angle =
        std::acos(clampCosine((s * p + t * q) / (std::hypot(s, t) * std::hypot(p, q))));

    double u1 = 1.0;
    double u2 = 1.0;
    if (t != 0.0)
        u2 = -s / t;
    else
        u1 = -t / s;
    const double norm = std::hypot(u1, u2);
    u1 = std::fabs(u1 / norm);
    u2 = std::fabs(u2 / norm);
    if (s == -1.0) {
        u2 = -u2;
    } else if (t == 1.0) {
        u1 = -u1;
    } else if (s > 0.0 && t > 0.0) {
        u1 = -u1;
    } else if (s < 0.0 && t > 0.0) {
        u1 = -u1;
        u2 = -u2;
    } else if (s < 0.0 && t < 0.0) {
        u2 = -u2;
    }
    const double nearMinus = std::hypot(p + u1, q + u2);
    const double nearPlus = std::hypot(p - u1, q - u2);
    return nearMinus < nearPlus ? -angle : angle;
}

// Turns phi (degrees) by a half turn toward zero.
double halfTurnTowardZero(double phi)
{
    return phi < 0.0 ? phi + 180.0 : phi - 180.0;
}

// Row-vector rotation matrices in the three coordinate planes.
void planeRotation(double angle, int first, int second, double m[16])
{
    std::fill(m, m + 16, 0.0);
    m[0] = m[5] = m[10] = m[15] = 1.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[4 * first + first] = c;
    m[4 * second + first] = -s;
    m[4 * first + second] = s;
    m[4 * second + second] = c;
}

Vec3d roundedSum(Vec3d c, Vec3d q)
{
    return {roundHalfAway(c.x + q.x), roundHalfAway(c.y + q.y), roundHalfAway(c.z + q.z)};
}

Vec3d axisVector(ViewAxis axis)
{
    switch (axis) {
        case ViewAxis::Z:
            return {0, 0, 1};
        case ViewAxis::Y:
            return {0, 1, 0};
        case ViewAxis::X:
            break;
    }
    return {1, 0, 0};
}

}  // namespace

double degreesToRadians(double degrees)
{
    return degrees * 0.005555555555555556 * 3.1415926536;
}

double radiansToDegrees(double radians)
{
    return radians * 180.0 * 0.3183098861827565;
}

bool turnAboutAxis(ModelPoint& p, ModelPoint centre, double angle, ViewAxis axis)
{
    const double a = degreesToRadians(angle);
    const double x = double(p.x) - centre.x;
    const double y = double(p.y) - centre.y;
    const double z = double(p.z) - centre.z;
    double nx = x;
    double ny = y;
    double nz = z;
    switch (axis) {
        case ViewAxis::Z:
            nx = x * std::cos(a) + y * std::sin(a);
            ny = -x * std::sin(a) + y * std::cos(a);
            break;
        case ViewAxis::Y:
            nx = x * std::cos(a) - z * std::sin(a);
            nz = x * std::sin(a) + z * std::cos(a);
            break;
        case ViewAxis::X:
            nz = z * std::cos(a) - y * std::sin(a);
            ny = z * std::sin(a) + y * std::cos(a);
            break;
    }
    const double rx = std::trunc(nx) + centre.x;
    const double ry = std::trunc(ny) + centre.y;
    const double rz = std::trunc(nz) + centre.z;
    if (!fitsInt16(rx) || !fitsInt16(ry) || !fitsInt16(rz))
        return false;
    p = {static_cast<int16_t>(rx), static_cast<int16_t>(ry), static_cast<int16_t>(rz)};
    return true;
}

bool rotateInView(ModelPoint& workPoint, int16_t cx, int16_t cy, int16_t cz, double angle,
                  ViewAxis axis)
{
    return turnAboutAxis(workPoint, {cx, cy, cz}, angle, axis);
}

void orientPoint(Vec3d d, Vec3d r, Vec3d c, Vec3d& p)
{
    const Vec3d q{p.x - c.x, p.y - c.y, p.z - c.z};
    if (isZero(d) || isZero(r)) {
        p = roundedSum(c, q);
        return;
    }
    // Exactly opposite directions: the plane angles cannot express the turn.
    if (isZero(cross(d, r)) && dot(d, r) < 0.0) {
        p = roundedSum(c, {q.x, -q.y, -q.z});
        return;
    }

    const Vec3d dn = scaled(d, 1.0 / length(d));
    const Vec3d rn = scaled(r, 1.0 / length(r));
    const bool referenceOffXY = rn.x != 0.0 || rn.y != 0.0;
    const bool directionOffXY = dn.x != 0.0 || dn.y != 0.0;

    // Plane angles from the reference to the direction.
    double theta1 =
        referenceOffXY ? planeAngle(rn.x, rn.y, dn.x, dn.y) : planeAngle(0.0, 1.0, dn.x, dn.y);
    double theta2 = (rn.x != 0.0 || rn.z != 0.0) ? planeAngle(rn.x, rn.z, dn.x, dn.z)
                                                 : planeAngle(1.0, 0.0, dn.x, dn.z);
    double theta3 = (rn.y != 0.0 || rn.z != 0.0) ? planeAngle(rn.y, rn.z, dn.y, dn.z)
                                                 : planeAngle(1.0, 0.0, dn.y, dn.z);
    double phi1 = radiansToDegrees(theta1);
    double phi2 = radiansToDegrees(theta2);
    const double phi3 = radiansToDegrees(theta3);
    const int i1 = static_cast<int>(phi1);
    const int i2 = static_cast<int>(phi2);
    int i3 = static_cast<int>(phi3);

    // Corrections by whole degrees. For a reference along Z (the solids' axis) the half-turn
    // test reads the sign of the third angle itself, so that a turn of less than a degree is
    // not mirrored, and the two tests that drop angles do not apply: they would leave such a
    // solid pointing down or lying flat.
    const bool turnsBack = referenceOffXY ? i3 < 0 : phi3 < 0.0;
    if (turnsBack) {
        phi1 = halfTurnTowardZero(phi1);
        theta1 = degreesToRadians(phi1);
    }
    if (i3 == 179 && i2 == 179 && referenceOffXY && directionOffXY) {
        theta2 = 0.0;
        theta3 = 0.0;
    } else if (i3 == 179) {
        phi2 = halfTurnTowardZero(phi2);
        theta2 = degreesToRadians(phi2);
        i3 = 0;
    }
    if (referenceOffXY && std::abs(i1) == 89 && std::abs(i2) == 89 && std::abs(i3) == 89)
        theta3 = 0.0;

    // The turn: Y-Z plane, then X-Y, then X-Z when the third angle came to 0.
    double m3[16];
    double m1[16];
    double combined[16];
    planeRotation(theta3, 1, 2, m3);
    planeRotation(theta1, 0, 1, m1);
    MatMul4x4(m3, m1, combined);
    if (i3 == 0) {
        double m2[16];
        double first[16];
        std::copy(combined, combined + 16, first);
        planeRotation(theta2, 0, 2, m2);
        MatMul4x4(first, m2, combined);
    }
    const double row[4] = {q.x, q.y, q.z, 1.0};
    double turned[4];
    RowTimesMatrix(row, combined, turned);
    p = roundedSum(c, {turned[0], turned[1], turned[2]});
}

Vec3d Rotation::apply(Vec3d v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Rotation rotationBetween(Vec3d r, Vec3d d, ViewAxis viewAxis)
{
    Rotation rotation;
    const Vec3d axis = cross(r, d);
    if (isZero(axis)) {
        if (dot(r, d) > 0.0)
            return rotation;
        // Opposite: the half turn about n, 2 n n^T - I.
        const Vec3d v = axisVector(viewAxis);
        Vec3d n;
        if (isZero(cross(v, r))) {
            n = (r.y == 0.0 && r.z == 0.0) ? Vec3d{0, 1, 0} : Vec3d{1, 0, 0};
        } else {
            const double along = dot(v, r) / dot(r, r);
            n = {v.x - along * r.x, v.y - along * r.y, v.z - along * r.z};
            n = scaled(n, 1.0 / length(n));
        }
        const double nv[3] = {n.x, n.y, n.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rotation.m[i][j] = 2.0 * nv[i] * nv[j] - (i == j ? 1.0 : 0.0);
        return rotation;
    }

    // Rodrigues: R = cos I + sin [k]x + (1 - cos) k k^T.
    const double lengths = length(r) * length(d);
    const double cosine = clampCosine(dot(r, d) / lengths);
    const double sine = length(axis) / lengths;
    const Vec3d k = scaled(axis, 1.0 / length(axis));
    const double kv[3] = {k.x, k.y, k.z};
    const double skew[3][3] = {{0, -k.z, k.y}, {k.z, 0, -k.x}, {-k.y, k.x, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rotation.m[i][j] =
                (i == j ? cosine : 0.0) + sine * skew[i][j] + (1.0 - cosine) * kv[i] * kv[j];
    return rotation;
}

}  // namespace kestrix
