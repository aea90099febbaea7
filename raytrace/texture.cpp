/*
 * Finds the picture byte belonging to a hit point and turns it into a colour. The header is read
 * first, since both the mapping and the byte offset need the picture's size; a whole or partial
 * mapping then gives a column and row counted from the picture's centre, and the texel read
 * converts these to an offset and looks the colour up in the palette. The geometry runs on triples
 * in X, Z, Y order, where the second component is the height. The picture sources share one rule:
 * a read outside the bytes fails and leaves the output as it was.
 */
#include "raytrace/texture.h"

#include "raytrace/bmp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

namespace kestrix {

// Takes over the open file, which the destructor closes. If the size cannot be found it stays 0,
// and a read of one byte or more then fails.
FilePictureSource::FilePictureSource(std::FILE* file) : file_(file)
{
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        size_ = std::ftell(file_);
        if (size_ < 0) {
            size_ = 0;
        }
    }
}

std::unique_ptr<FilePictureSource> FilePictureSource::open(const std::string& path)
{
    // Only a regular file no larger than any picture read, opened without blocking: the
    // same pictures as the whole-file reading of the fast path.
    struct stat st {};
    // Tested before opening, so that a path naming a device or pipe is turned away without being
    // opened.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return nullptr;
    }
    // The path may name another file by now, so the type is tested again on the descriptor itself,
    // together with the size. O_NONBLOCK keeps the open from waiting should the path have become a
    // pipe.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > kMaxPictureFileBytes) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    // Until fdopen succeeds the descriptor has to be closed here; afterwards fclose closes it
    // along with the stream.
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FilePictureSource>(new FilePictureSource(file));
}

FilePictureSource::~FilePictureSource()
{
    std::fclose(file_);
}

bool FilePictureSource::read(int64_t offset, uint8_t* out, int count)
{
    if (offset < 0 || count < 0 || offset + count > size_) {
        return false;
    }
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        return false;
    }
    return std::fread(out, 1, static_cast<size_t>(count), file_) == static_cast<size_t>(count);
}

bool HeldPictureSource::read(int64_t offset, uint8_t* out, int count)
{
    // Borrows the held bytes for this one call, so the range rule lives in one place.
    MemoryPictureSource source(*bytes_);
    return source.read(offset, out, count);
}

bool MemoryPictureSource::read(int64_t offset, uint8_t* out, int count)
{
    if (offset < 0 || count < 0 || offset + count > size()) {
        return false;
    }
    std::memcpy(out, bytes_.data() + offset, static_cast<size_t>(count));
    return true;
}

namespace {

uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A triple in storage order: first X, second Z, third Y. Sums run first, second, third.
struct Stored {
    double c[3] = {0.0, 0.0, 0.0};
};

Stored stored(Vec3 v)
{
    return {{v.x, v.z, v.y}};
}
Stored stored(const StoredDoubles& d)
{
    return {{d.x, d.z, d.y}};
}
Stored operator+(Stored a, Stored b)
{
    return {{a.c[0] + b.c[0], a.c[1] + b.c[1], a.c[2] + b.c[2]}};
}
Stored operator-(Stored a, Stored b)
{
    return {{a.c[0] - b.c[0], a.c[1] - b.c[1], a.c[2] - b.c[2]}};
}
Stored operator-(Stored a)
{
    return {{-a.c[0], -a.c[1], -a.c[2]}};
}
Stored operator*(double s, Stored a)
{
    return {{s * a.c[0], s * a.c[1], s * a.c[2]}};
}
Stored operator/(Stored a, double s)
{
    return {{a.c[0] / s, a.c[1] / s, a.c[2] / s}};
}
double dot(Stored a, Stored b)
{
    return a.c[0] * b.c[0] + a.c[1] * b.c[1] + a.c[2] * b.c[2];
}
double length(Stored a)
{
    return std::sqrt(dot(a, a));
}
// The length must not be 0: a zero vector comes back as NaN components.
Stored normalise(Stored a)
{
    return a / length(a);
}
double distance(Stored a, Stored b)
{
    return length(a - b);
}
// The usual component formula, but on X, Z, Y order. Swapping two axes reverses the handedness, so
// the result is the negative of the same product taken in X, Y, Z order.
Stored cross(Stored a, Stored b)
{
    return {{a.c[1] * b.c[2] - a.c[2] * b.c[1], a.c[2] * b.c[0] - a.c[0] * b.c[2],
             a.c[0] * b.c[1] - a.c[1] * b.c[0]}};
}

// Radians to degrees as the program turns them.
double degrees(double radians)
{
    return 180.0 * radians * 0.3183098861827565;
}

}  // namespace

PictureHeader readPictureHeader(PictureSource& source)
{
    uint8_t bytes[54] = {};
    // A file shorter than 54 bytes is read as far as it goes and the zeroed buffer supplies the
    // rest. The signature is not checked here.
    const int64_t available = source.size() < 54 ? source.size() : 54;
    if (available > 0) {
        source.read(0, bytes, static_cast<int>(available));
    }
    PictureHeader h;
    h.bfSize = le32(bytes + 2);
    h.bfOffBits = le32(bytes + 10);
    h.biWidth = static_cast<int32_t>(le32(bytes + 18));
    h.biHeight = static_cast<int32_t>(le32(bytes + 22));
    h.biBitCount = static_cast<uint16_t>(bytes[28] | (bytes[29] << 8));
    return h;
}

// Builds a frame at the figure centre: a points to the placement, v is the pole and b the equator
// direction that counts as positive longitude. The longitude is the angle from a to the hit's foot
// on the equator plane, the latitude the angle from v to the hit. Placement and hit must both
// differ from the centre, or there is no direction to measure.
GlobeAngles wholeMappingAngles(const MappingEntry& entry, Vec3 centre, Vec3 hit)
{
    const Stored m = stored(centre);
    const Stored o = stored(entry.placement);
    const Stored p = stored(hit);
    const Stored a = normalise(o - m);

    // The equator and the pole.
    Stored b;
    Stored v;
    // With no horizontal part, a leaves the cross direction below undefined, so a fixed pole and
    // equator direction are used.
    if (a.c[0] == 0.0 && a.c[2] == 0.0) {
        v = {{0.0, 0.0, 1.0}};
        b = {{1.0, 0.0, 0.0}};
    } else {
        // Level and at right angles to a. For a = (1, 0, 0) this gives b = (0, 0, 1), and the
        // product a x b is (0, -1, 0), which is turned over to (0, 1, 0) so that the pole points
        // up.
        b = normalise(Stored{{-a.c[2], 0.0, a.c[0]}});
        v = normalise(cross(a, b));
        if (v.c[1] * 2.0 < 0.0) {
            v = -v;
        }
        // The equator's sign, from a test point beside the origin.
        double s1 = -1.0;
        double s3 = 1.0;
        if (v.c[2] <= 0.0) {
            s1 = v.c[0] <= 0.0 ? -1.0 : 1.0;
        } else if (v.c[0] <= 0.0) {
            s3 = -1.0;
        }
        const Stored t{{o.c[0] + s1, o.c[1], o.c[2] + s3}};
        // b ends up pointing away from the test point t. In the example t lies at (-1, 0, 1) from
        // the placement, nearer to o + b, so b becomes (0, 0, -1).
        if (distance(t, o - b) > distance(t, o + b)) {
            b = -b;
        }
    }

    // The hit's direction, and its foot on the plane across the pole.
    const Stored d = normalise(p - m);
    // The cosine is -1, so factor is simply the hit's height above the plane through the centre,
    // and taking it off along v gives the foot q.
    const double factor = -dot(v, p - m) / std::cos(3.1415926536);
    const Stored q = p - factor * v;
    const Stored e = normalise(q - m);

    double theta = degrees(std::acos(dot(a, e) / (length(a) * length(e))));
    const Stored g = m + b;
    // acos gives no sign. A direction d on the far side from b makes the longitude negative.
    if (!(distance(g, m - d) >= distance(g, m + d))) {
        theta = -theta;
    }
    const double phi = degrees(std::acos(dot(v, d) / (length(v) * length(d))));
    return {theta, phi};
}

TexelPosition wholeMappingPosition(const MappingEntry& entry, Vec3 centre, Vec3 hit,
                                   const PictureHeader& header)
{
    const GlobeAngles angles = wholeMappingAngles(entry, centre, hit);
    const double theta = angles.longitude;
    const double phi = angles.latitude;
    const int32_t halfWidth = header.biWidth / 2;
    const int32_t halfHeight = header.biHeight / 2;
    TexelPosition position;
    // 180 degrees reach half the width: for width 640, a longitude of 100 gives 320 * 100 / 180 =
    // 177.8, cut to column 177.
    position.column = truncToInt16(halfWidth * theta * 0.005555555555555556);
    // Latitude 90 is the middle row and the pole is the highest. For height 480, a latitude of 50
    // gives 240 * 40 / 90 = 106.7, cut to row 106.
    position.row =
        truncToInt16(-static_cast<double>(halfHeight) * (phi - 90.0) * 0.011111111111111112);
    return position;
}

TexelPosition partialMappingPosition(const MappingEntry& entry, const Figure& figure, Vec3 normal,
                                     Vec3 hit, const PictureHeader& header)
{
    const Stored n = stored(normal);
    const Stored p = stored(entry.placement);
    const Stored h = stored(hit);

    // The first picture axis: the placement's part in the face plane.
    Stored u = cross(n, cross(n, p));
    if (distance(p, u) < distance(p, -u)) {
        u = -u;
    }
    // The second axis, its sign from a test point beside the hit.
    Stored v = cross(n, u);
    const bool u2NotNegative = u.c[1] >= 0.0;
    const bool u3NotPositive = u.c[2] <= 0.0;
    const bool u1NotPositive = u.c[0] <= 0.0;
    double s1 = -1.0;
    double s3 = 1.0;
    if (u2NotNegative) {
        if (u3NotPositive) {
            s1 = u1NotPositive ? -1.0 : 1.0;
        } else if (u1NotPositive) {
            s3 = -1.0;
        }
    } else if (!u3NotPositive) {
        s1 = 1.0;
        s3 = u1NotPositive ? 1.0 : -1.0;
    } else if (!u1NotPositive) {
        s3 = -1.0;
    }
    const Stored t{{h.c[0] + s1, h.c[1], h.c[2] + s3}};
    // As with the equator, v is turned to point away from the test point.
    if (distance(t, h + v) < distance(t, h - v)) {
        v = -v;
    }

    // The face's corners in the picture frame.
    int xmin = 30000;
    int xmax = -30000;
    int ymin = 30000;
    int ymax = -30000;
    const int count = entry.faceVertexCount < 0                       ? 0
                      : entry.faceVertexCount > MAPPING_FACE_VERTICES ? MAPPING_FACE_VERTICES
                                                                      : entry.faceVertexCount;
    for (int i = 0; i < count; ++i) {
        const int index = entry.faceVertices[i];
        if (index < 0 || index >= MAX_ENTRIES) {
            continue;
        }
        const Stored corner = stored(toVec3(figure.entry(index)));
        const Stored d = corner - h;
        const double r = length(d);
        // The lower bounds avoid dividing by zero when the hit lies on a corner or the placement
        // runs along the normal. In the latter case u is zero, each y is 0, and the missing height
        // gives the centre texel.
        const double k = dot(u, d) / (std::fmax(length(u), 0.01) * std::fmax(r, 0.01));
        const double alpha = std::acos(k);
        int16_t x = truncToInt16(std::sin(alpha) * r);
        const int16_t y = truncToInt16(-k * r);
        // The sine is never negative, so the side along v has to come from comparing distances.
        if (distance(h, corner) < distance(h + v, corner)) {
            x = static_cast<int16_t>(-x);
        }
        xmin = x < xmin ? x : xmin;
        xmax = x > xmax ? x : xmax;
        ymin = y < ymin ? y : ymin;
        ymax = y > ymax ? y : ymax;
    }
    // The corners are 16-bit, the extent between them is not: a face wider than 32767 units
    // keeps its true width and height.
    const int width = xmax - xmin;
    const int height = ymax - ymin;
    TexelPosition position;
    if (width == 0 || height == 0) {
        return position;
    }
    // The corners are measured from the hit, so the hit's place relative to the middle of the face
    // is the middle negated. Corners from x = -30 to 70 have width 100 and middle 20, so cx = -20;
    // a picture 600 wide gives 6 * -20 = column -120.
    const double cx = -(xmax - width * 0.5);
    const double cy = -(ymax - height * 0.5);
    position.column = truncToInt16(static_cast<double>(header.biWidth) / width * cx);
    position.row = truncToInt16(static_cast<double>(header.biHeight) / height * cy);
    return position;
}

int64_t texelOffset(const PictureHeader& header, int column, int row)
{
    // Keeps the top row inside the picture: row 240 of a picture 480 high would be row 480 from
    // the start, one past the last, and becomes 479. Rows 0 and 1 therefore share a line.
    if (row > 0) {
        row = row - 1;
    }
    const int64_t w = header.biWidth;
    const int64_t h = header.biHeight;
    const int64_t c = column;
    const int64_t r = row;
    if (header.biBitCount == 4) {
        return static_cast<int64_t>(header.bfOffBits) + (h / 2 + r) * (w / 2) + c / 2 + w / 4;
    }
    // One byte per pixel. For a 640 x 480 picture with data at 1078, column -128 and row 10 give
    // 1078 + 192 + (240 + 9) * 640 = 160630. The 64-bit operands keep the product from
    // overflowing.
    return static_cast<int64_t>(header.bfOffBits) + (w / 2 + c) + (h / 2 + r) * w;
}

void ReadTexel(PictureSource& source, const PictureHeader& header, TexelPosition position,
               bool partial, int16_t rgb[3], bool* outside)
{
    int64_t offset = texelOffset(header, position.column, position.row);
    // Both limits apply, since the size stated in the header may differ from the real one.
    const bool out =
        offset < 0 || offset >= static_cast<int64_t>(header.bfSize) || offset >= source.size();
    if (outside != nullptr) {
        *outside = out;
    }
    if (out) {
        offset = partial ? static_cast<int64_t>(header.bfOffBits) + 1 : 0;
    }
    uint8_t byte = 0;
    source.read(offset, &byte, 1);
    // An 8-bit texel counts the same index twice, so halving the sum returns its palette colour
    // unchanged. A 4-bit byte holds two pixels, which are averaged: 200 and 101 give 301 >> 1 =
    // 150.
    int indices[2] = {byte, byte};
    if (header.biBitCount == 4) {
        indices[0] = byte >> 4;
        indices[1] = byte & 0x0F;
    }
    int sum[3] = {0, 0, 0};
    for (int index : indices) {
        uint8_t entry[3] = {0, 0, 0};  // blue, green, red
        // The palette is taken to start right after the 54 header bytes, four bytes per entry. An
        // entry beyond the file fails to read and adds black.
        source.read(54 + 4 * static_cast<int64_t>(index), entry, 3);
        sum[0] += entry[2];
        sum[1] += entry[1];
        sum[2] += entry[0];
    }
    for (int c = 0; c < 3; ++c) {
        rgb[c] = static_cast<int16_t>(sum[c] >> 1);
    }
}

std::string mappingPath(const MappingEntry& entry)
{
    // The length is bounded by the field, so a name that fills its array without a terminating
    // zero is still read correctly.
    const std::string directory(entry.directory, strnlen(entry.directory, sizeof entry.directory));
    const std::string name(entry.fileName, strnlen(entry.fileName, sizeof entry.fileName));
    // An empty directory gets the slash too, which makes the path start at the root.
    if (directory.empty() || directory.back() != '/') {
        return directory + "/" + name;
    }
    return directory + name;
}

}  // namespace kestrix
