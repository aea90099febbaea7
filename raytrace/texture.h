#pragma once

// Pictures on figures: where a hit point falls in the picture of a whole or a partial mapping,
// and the texel read from the picture file's bytes. The tracer opens the file; this reads it.

#include "model/scene.h"
#include "raytrace/vec3.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrix {

// Read access to the bytes of a picture file.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual int64_t size() const = 0;
    // Reads count bytes at offset; false (and nothing read) when they are not all there.
    virtual bool read(int64_t offset, uint8_t* out, int count) = 0;
};

// A file opened for reading, closed with the source; the reference path opens one for every
// texel. Only a regular file of at most kMaxPictureFileBytes is opened.
class FilePictureSource : public PictureSource {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<FilePictureSource> open(const std::string& path);
    ~FilePictureSource() override;
    FilePictureSource(const FilePictureSource&) = delete;
    FilePictureSource& operator=(const FilePictureSource&) = delete;
    int64_t size() const override { return size_; }
    bool read(int64_t offset, uint8_t* out, int count) override;

private:
    explicit FilePictureSource(std::FILE* file);
    std::FILE* file_;
    int64_t size_ = 0;
};

// A picture held in memory, shared with whoever keeps it.
class HeldPictureSource : public PictureSource {
public:
    explicit HeldPictureSource(std::shared_ptr<const std::vector<uint8_t>> bytes)
        : bytes_(std::move(bytes))
    {
    }
    int64_t size() const override { return static_cast<int64_t>(bytes_->size()); }
    bool read(int64_t offset, uint8_t* out, int count) override;

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

// A picture file held in memory.
class MemoryPictureSource : public PictureSource {
public:
    explicit MemoryPictureSource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    bool read(int64_t offset, uint8_t* out, int count) override;

private:
    const std::vector<uint8_t>& bytes_;
};

// The fields of the file and information headers a look-up uses; bytes missing from a short
// file read as 0.
struct PictureHeader {
    uint32_t bfSize = 0;
    uint32_t bfOffBits = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biBitCount = 0;
};
PictureHeader readPictureHeader(PictureSource& source);

// Column and row of the picture, both from its centre.
struct TexelPosition {
    int16_t column = 0;
    int16_t row = 0;
};

// Where a point falls on the globe of a whole mapping, in degrees: the longitude from the
// picked origin, -180 ... 180, and the latitude from the upward pole, 0 ... 180.
struct GlobeAngles {
    double longitude = 0.0;
    double latitude = 0.0;
};
GlobeAngles wholeMappingAngles(const MappingEntry& entry, Vec3 centre, Vec3 hit);

// A whole mapping: the picture wrapped round the figure centre like a map round a globe.
TexelPosition wholeMappingPosition(const MappingEntry& entry, Vec3 centre, Vec3 hit,
                                   const PictureHeader& header);
// A partial mapping: the picture stretched over the face's corners as seen along the hit's
// normal. A face with no width or no height in the picture gives column 0, row 0.
TexelPosition partialMappingPosition(const MappingEntry& entry, const Figure& figure, Vec3 normal,
                                     Vec3 hit, const PictureHeader& header);

// The byte offset of a texel; rows are taken as exactly W or W/2 bytes long.
int64_t texelOffset(const PictureHeader& header, int column, int row);

// Reads the texel at the position into rgb. An offset that addresses no byte of the file
// counts as outside it: *outside is set (the caller beeps) and the fallback offset is read
// instead (0 for a whole mapping, bfOffBits + 1 for a partial one).
void ReadTexel(PictureSource& source, const PictureHeader& header, TexelPosition position,
               bool partial, int16_t rgb[3], bool* outside);

// The picture file of a mapping entry: its directory, "/" when it does not end in one, and
// its name.
std::string mappingPath(const MappingEntry& entry);

}  // namespace kestrix
