/*
 * Turns bitmap files into pictures, and pictures into palette indices or 8-bit bitmap files. File
 * bytes come in through readRegularFile, which applies the size limit, and go through decode,
 * which checks the header before it allocates or copies pixels; readBitmap and readAnyBitmap
 * differ in the kinds they let it accept. A decoded BitmapPicture holds its rows bottom first at
 * 1, 4, 8 or 24 bits, while pixel(), stretchBitmap and the index arrays count y from the top.
 * Mapping pictures are passed on unchanged when readAsItIs accepts their header, and are otherwise
 * decoded and rewritten by mappingFileOf. loadBitmapPicture stretches a picture to the reference
 * size and matches each pixel to a palette.
 */
#include "raytrace/bmp.h"

#include "resources/texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>

namespace kestrix {

namespace {

// Stores the low 16 bits of v with the low byte first, whatever the byte order of the machine;
// higher bits are dropped. The caller must have sized b to hold at + 2 bytes.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Reads the low byte first, as put16 writes it. There is no range check here: callers compare the
// file size with the offset beforehand.
uint32_t get16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at)
{
    return get16(b, at) | (get16(b, at + 2) << 16);
}

// Leaves `ok` at its default, which the callers test to tell a refusal from a picture. `message`
// is one of the program's texts; `detail` is a plain English reason.
BitmapResult refuse(const char* message, const char* detail)
{
    BitmapResult r;
    r.message = message;
    r.detail = detail;
    return r;
}

}  // namespace

// `indices` holds one byte per pixel, top row first and without padding, and the result is a whole
// file in memory. Negative sizes count as 0, which gives a file of headers and palette alone.
std::vector<uint8_t> writeBitmap8(int width, int height, const std::vector<uint8_t>& indices,
                                  const uint8_t red[256], const uint8_t green[256],
                                  const uint8_t blue[256])
{
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    // File rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8. The
    // padding stays 0 from the initial fill.
    const size_t rowSize = (w + 3) / 4 * 4;
    // The pixels start at 1078: 14 bytes of file header, 40 of information header and 256 palette
    // entries of 4 bytes. The same offset is written into the header at byte 10 and used again for
    // the row copies, so the three must change together.
    std::vector<uint8_t> b(1078 + rowSize * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, 1078);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(w));
    put32(b, 22, static_cast<uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, 8);
    put32(b, 30, 0);
    put32(b, 34, static_cast<uint32_t>(rowSize * h));
    put32(b, 38, 1968);
    put32(b, 42, 1968);
    put32(b, 46, 256);
    put32(b, 50, 256);
    for (int i = 0; i < 256; ++i) {
        // Palette entries are stored blue, green, red, with a fourth byte that stays 0.
        b[54 + 4 * i] = blue[i];
        b[54 + 4 * i + 1] = green[i];
        b[54 + 4 * i + 2] = red[i];
    }
    for (size_t y = 0; y < h; ++y) {
        // The file's first row is the bottom one, so row y of the file comes from row h - 1 - y of
        // the indices: with h = 3, file row 0 takes index row 2. A row that `indices` is too short
        // to fill stays at index 0 instead of being read past the end.
        const size_t from = (h - 1 - y) * w;
        if (from + w <= indices.size()) {
            std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(from), w,
                        b.begin() + static_cast<std::ptrdiff_t>(1078 + y * rowSize));
        }
    }
    return b;
}

// x counts from the left and y from the top, and both must lie inside the picture, since nothing
// is checked here. Row 0 of `rows` is the bottom one, hence height - 1 - y.
Rgb BitmapPicture::pixel(int32_t x, int32_t y) const
{
    const size_t row = static_cast<size_t>(height - 1 - y);
    const uint8_t* line = rows.data() + row * rowSize;
    const size_t col = static_cast<size_t>(x);
    switch (bitCount) {
        case 1:
            // The leftmost pixel sits in the highest bit: column 10 is in byte 1, shifted right by
            // 7 - 2 = 5. With 4 bits the even column is likewise the high half of its byte.
            return palette[(line[col / 8] >> (7 - col % 8)) & 1];
        case 4:
            return palette[(line[col / 2] >> (col % 2 == 0 ? 4 : 0)) & 0x0F];
        case 8:
            return palette[line[col]];
        default:
            // The remaining depth is 24 bits, stored blue, green, red. decode turns 16- and 32-bit
            // pixels into this layout, so they need no case of their own.
            return {line[3 * col + 2], line[3 * col + 1], line[3 * col]};
    }
}

namespace {

// What the headers say, checked against the file.
struct Header {
    // Both are 32-bit values in the file but are kept in 64 bits, so that sums such as 14 +
    // headerSize cannot wrap round and slip past the comparisons with the file size.
    uint64_t offBits = 0;
    uint64_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// The most pixels a decoded picture may have: as many as the largest file of 8 bits holds.
constexpr uint64_t kMostPixels = kMaxPictureFileBytes;

// Fills h and returns a result whose `ok` tells whether decoding may go on; it carries no picture
// yet. The 54-byte minimum covers each field read below, so it has to come first. Depth,
// compression and dimensions are left for decode to judge, because they depend on the kinds the
// caller accepts.
BitmapResult refuseHeader(const std::vector<uint8_t>& bytes, Header& h)
{
    const uint64_t size = bytes.size();
    if (size < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return refuse(texts::kBitmapBroken, "not a bitmap file");
    }
    h.offBits = get32(bytes, 10);
    h.headerSize = get32(bytes, 14);
    h.width = static_cast<int32_t>(get32(bytes, 18));
    h.height = static_cast<int32_t>(get32(bytes, 22));
    h.bitCount = static_cast<int>(get16(bytes, 28));
    h.compression = get32(bytes, 30);
    h.coloursUsed = get32(bytes, 46);
    if (h.headerSize < 40 || 14 + h.headerSize > size) {
        return refuse(texts::kBitmapFormatUnsupported, "unsupported information header");
    }
    BitmapResult ok;
    ok.ok = true;
    return ok;
}

// The colour table of a picture of up to 8 bits, read into p.
bool readColourTable(const std::vector<uint8_t>& bytes, const Header& h, BitmapPicture& p)
{
    // The depth sets the largest table, and a smaller non-zero count in the header shortens it: 8
    // bits with a count of 16 gives 16 colours, while a count of 0 or 300 gives 256. The depth
    // must be at most 8 here.
    p.colours = 1 << h.bitCount;
    if (h.coloursUsed != 0 && h.coloursUsed < static_cast<uint32_t>(p.colours)) {
        p.colours = static_cast<int>(h.coloursUsed);
    }
    // The table follows the information header, whose length varies, so its place is computed from
    // headerSize and not fixed at 54.
    const uint64_t tableAt = 14 + h.headerSize;
    if (tableAt + 4 * static_cast<uint64_t>(p.colours) > bytes.size()) {
        return false;
    }
    for (int i = 0; i < p.colours; ++i) {
        const size_t at = static_cast<size_t>(tableAt) + 4 * static_cast<size_t>(i);
        p.palette[i] = {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
    return true;
}

uint64_t rowBytes(int32_t width, int bitCount)
{
    // Rounds the bits of a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 units, so 16 bytes. Working in 64 bits keeps the product from overflowing for
    // any positive width.
    return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4;
}

// One channel of a masked pixel, scaled to 0 ... 255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Finds the lowest set bit and the length of the run of ones from there: 0x07E0 gives shift 5
    // and 6 bits. A zero mask returns early, since the first loop would find no bit to stop at;
    // the channel then reads as 0. The limit 32 - shift keeps the second loop from shifting by 32.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (m == 0)
            return;
        while (((m >> shift) & 1u) == 0)
            ++shift;
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1u) != 0)
            ++bits;
    }
    uint8_t of(uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const uint32_t v = (pixel & mask) >> shift;
        const uint32_t top = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // Adding top / 2 rounds to the nearest value, and the full range maps to 0 ... 255: in a
        // channel of 5 bits, 16 becomes (16 * 255 + 15) / 31 = 132 and 31 becomes 255. A channel
        // of 32 bits needs the 64-bit product, and its `top` is written out because a shift by 32
        // is undefined.
        return static_cast<uint8_t>((static_cast<uint64_t>(v) * 255 + top / 2) / top);
    }
};

// Run-length coded pixels of 4 or 8 bits into 8-bit indices, bottom row first. Pixels the
// codes leave out are index 0; pixels past a row's end are dropped.
bool decodeRunLength(const std::vector<uint8_t>& bytes, const Header& h, BitmapPicture& p)
{
    // Both kinds of coding end up as one byte per pixel, which is why decode sets bitCount to 8
    // even for a 4-bit source. The colour table keeps its own size, so the indices still fit it.
    const bool four = h.compression == kRle4;
    const size_t width = static_cast<size_t>(h.width);
    const size_t height = static_cast<size_t>(h.height);
    p.rowSize = (width + 3) / 4 * 4;
    p.rows.assign(p.rowSize * height, 0);
    size_t x = 0;
    size_t y = 0;  // from the bottom
    const auto put = [&](uint8_t index) {
        // x advances even when the pixel is dropped, so later codes on the same row keep their
        // position. The bounds test is what keeps writes inside `rows`, since a move can take x
        // and y past the edges.
        if (x < width && y < height)
            p.rows[y * p.rowSize + x] = index;
        ++x;
    };
    size_t at = static_cast<size_t>(h.offBits);
    // Codes are read in pairs, so both bytes must be there. Each pass moves `at` forward by at
    // least 2, which guarantees an end, and reaching the top row finishes the picture even if more
    // codes follow.
    while (at + 1 < bytes.size() && y < height) {
        const uint8_t count = bytes[at];
        const uint8_t value = bytes[at + 1];
        at += 2;
        if (count > 0) {
            // A run repeats its value; with 4 bits it alternates the two halves, high first: count
            // 3 with value 0x12 gives 1, 2, 1. Stopping at the row's end loses nothing, since a
            // run has no further bytes to skip.
            for (int i = 0; i < count && x < width; ++i)
                put(four ? static_cast<uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) {  // end of the row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of the picture
            return true;
        } else if (value == 2) {  // a move right and up
            if (at + 1 >= bytes.size())
                return false;
            x += bytes[at];
            y += bytes[at + 1];
            at += 2;
        } else {  // `value` pixels as they are, padded to a whole word
            // Literal pixels take whole bytes, and the codes after them start at an even distance:
            // 5 pixels of 4 bits use 3 bytes plus 1 of padding. The stored bytes must all be
            // present, but the padding may be missing at the end of the file, where the loop
            // simply stops.
            const size_t stored = four ? (value + 1u) / 2u : value;
            if (at + stored > bytes.size())
                return false;
            for (int i = 0; i < value; ++i) {
                const uint8_t b =
                    bytes[at + (four ? static_cast<size_t>(i / 2) : static_cast<size_t>(i))];
                put(four ? static_cast<uint8_t>(i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            at += stored + (stored % 2);
        }
    }
    // A picture whose codes stop short keeps the rest at index 0.
    return true;
}

// The file's bytes as a picture: readBitmap's kinds, or with `anyKind` every common one.
BitmapResult decode(const std::vector<uint8_t>& bytes, bool anyKind)
{
    // The checks run from header to kind, size, colour table and pixel data, and later steps rely
    // on earlier ones: the height is negated only after INT32_MIN is ruled out, and pixel memory
    // is reserved only once the dimensions have been tested.
    Header h;
    if (BitmapResult refused = refuseHeader(bytes, h); !refused.ok) {
        return refused;
    }
    const uint64_t size = bytes.size();
    const bool plainDepth =
        h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 24;
    const bool otherDepth = h.bitCount == 16 || h.bitCount == 32;
    if (!plainDepth && !(anyKind && otherDepth)) {
        return refuse(texts::kBitmapFormatUnsupported, "unsupported bits per pixel");
    }
    // A run-length code counts only with its own depth, so code 1 with 4 bits is refused as
    // compressed. Masks likewise go only with 16 or 32 bits.
    const bool runLength =
        (h.compression == kRle8 && h.bitCount == 8) || (h.compression == kRle4 && h.bitCount == 4);
    const bool masked = h.compression == kBitFields && otherDepth;
    if (h.compression != 0 && !(anyKind && (runLength || masked))) {
        return refuse(texts::kBitmapFormatUnsupported, "compressed bitmaps are not read");
    }
    // A negative height means the rows are stored top first. INT32_MIN is refused because its
    // negation does not fit in 32 bits.
    if (h.height < 0 && (!anyKind || runLength || h.height == INT32_MIN)) {
        return refuse(texts::kBitmapFormatUnsupported, "top-down bitmaps are not read");
    }
    const bool topDown = h.height < 0;
    const int32_t height = topDown ? -h.height : h.height;
    if (h.width <= 0 || height == 0) {
        return refuse(texts::kBitmapBroken, "empty picture");
    }
    // A few bytes of run-length codes can declare a huge picture, so the file size alone does not
    // bound the memory needed. This limit comes before the allocations; two positive 32-bit
    // numbers multiply without overflow in 64 bits.
    if (anyKind && static_cast<uint64_t>(h.width) * static_cast<uint64_t>(height) > kMostPixels) {
        return refuse(texts::kBitmapTooLarge, "too many pixels");
    }

    BitmapResult r;
    BitmapPicture& p = r.picture;
    p.width = h.width;
    p.height = height;
    if (h.bitCount <= 8 && !readColourTable(bytes, h, p)) {
        return refuse(texts::kBitmapBroken, "sizes or offsets do not fit the file");
    }
    // This must precede both uses of offBits: decodeRunLength starts reading there, and the
    // subtraction size - h.offBits below would wrap round if the offset lay past the end.
    if (h.offBits > size || h.offBits < 14 + h.headerSize) {
        return refuse(texts::kBitmapBroken, "sizes or offsets do not fit the file");
    }
    if (runLength) {
        p.bitCount = 8;
        if (!decodeRunLength(bytes, h, p)) {
            return refuse(texts::kBitmapBroken, "the run-length codes do not fit the file");
        }
        r.ok = true;
        return r;
    }
    const uint64_t stored = rowBytes(h.width, h.bitCount);
    const uint64_t tableEnd =
        14 + h.headerSize + (h.bitCount <= 8 ? 4 * static_cast<uint64_t>(p.colours) : 0);
    // Uncompressed pixels must start after the colour table, and the rows must all fit in what is
    // left of the file. rowAt does no checking of its own and depends on this.
    if (h.offBits < tableEnd || stored * static_cast<uint64_t>(height) > size - h.offBits) {
        return refuse(texts::kBitmapBroken, "sizes or offsets do not fit the file");
    }
    const auto rowAt = [&](int32_t fromBottom) {
        // Gives both row orders the same bottom-first view: in a top-down picture of height 3, the
        // bottom row is stored row 2.
        const int32_t stored_row = topDown ? height - 1 - fromBottom : fromBottom;
        return bytes.data() + h.offBits + stored * static_cast<uint64_t>(stored_row);
    };
    if (!otherDepth) {
        p.bitCount = h.bitCount;
        p.rowSize = static_cast<size_t>(stored);
        p.rows.resize(p.rowSize * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            std::copy_n(
                rowAt(y), p.rowSize,
                p.rows.begin() + static_cast<std::ptrdiff_t>(p.rowSize * static_cast<size_t>(y)));
        r.ok = true;
        return r;
    }
    // 16 and 32 bits: their masks (given after the header, or in it), else 5-5-5 and 8-8-8.
    uint32_t masks[3] = {h.bitCount == 16 ? 0x7C00u : 0x00FF0000u,
                         h.bitCount == 16 ? 0x03E0u : 0x0000FF00u,
                         h.bitCount == 16 ? 0x001Fu : 0x000000FFu};
    if (masked) {
        // The masks sit right after the first 40 header bytes, whether the header ends there or is
        // longer and contains them, so the place does not depend on headerSize. The header check
        // guarantees only 54 bytes, hence the test for 12 more.
        const uint64_t maskAt = 14 + 40;
        if (maskAt + 12 > size)
            return refuse(texts::kBitmapBroken, "sizes or offsets do not fit the file");
        for (int c = 0; c < 3; ++c)
            masks[c] = get32(bytes, static_cast<size_t>(maskAt) + 4 * static_cast<size_t>(c));
    }
    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);
    p.bitCount = 24;
    p.colours = 0;
    p.rowSize = static_cast<size_t>(rowBytes(h.width, 24));
    p.rows.assign(p.rowSize * static_cast<size_t>(height), 0);
    const size_t step = static_cast<size_t>(h.bitCount / 8);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = rowAt(y);
        uint8_t* out = p.rows.data() + p.rowSize * static_cast<size_t>(y);
        for (int32_t x = 0; x < h.width; ++x) {
            const uint8_t* px = in + step * static_cast<size_t>(x);
            // Assembles the pixel low byte first, so that the masks apply to the same number on
            // any machine. Bits outside the three masks, such as a fourth channel, are ignored.
            const uint32_t v = step == 2 ? static_cast<uint32_t>(px[0] | (px[1] << 8))
                                         : static_cast<uint32_t>(px[0]) |
                                               (static_cast<uint32_t>(px[1]) << 8) |
                                               (static_cast<uint32_t>(px[2]) << 16) |
                                               (static_cast<uint32_t>(px[3]) << 24);
            out[3 * static_cast<size_t>(x)] = blue.of(v);
            out[3 * static_cast<size_t>(x) + 1] = green.of(v);
            out[3 * static_cast<size_t>(x) + 2] = red.of(v);
        }
    }
    r.ok = true;
    return r;
}

}  // namespace

BitmapResult readBitmap(const std::vector<uint8_t>& bytes)
{
    // Accepts uncompressed, bottom-up pictures of 1, 4, 8 or 24 bits and refuses the rest.
    return decode(bytes, false);
}

BitmapResult readAnyBitmap(const std::vector<uint8_t>& bytes)
{
    // Also accepts 16 and 32 bits, run-length codes, channel masks and top-down rows, but applies
    // the pixel limit that readBitmap does not.
    return decode(bytes, true);
}

// On FileRead::Read, `bytes` holds the whole file, at most maxBytes long; with any other result it
// is empty, so a partial read does not reach the caller.
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return FileRead::CannotOpen;
    }
    // Pipes and devices are turned away before the open, since opening some of them can block or
    // have effects. Symbolic links are followed, so a link to a regular file passes.
    if (!S_ISREG(st.st_mode)) {
        return FileRead::NotRegular;
    }
    // Opened without blocking and looked at again, in case the name changed in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return FileRead::CannotOpen;
    }
    FileRead result = FileRead::Read;
    // The descriptor is examined, not the name, so the answer holds for the very file that is read
    // below. The size fetched here also replaces the one from the first look.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = FileRead::NotRegular;
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        result = FileRead::TooLarge;
    } else {
        uint8_t chunk[65536];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            // A signal can interrupt the read before any data arrives; that is not an error, and
            // the read is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                result = FileRead::CannotOpen;
                break;
            }
            if (got == 0)
                break;
            if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
                result = FileRead::TooLarge;  // it grew while it was read
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    }
    ::close(fd);
    if (result != FileRead::Read) {
        bytes.clear();
    }
    return result;
}

BitmapResult readBitmapFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    switch (readRegularFile(path, kMaxPictureFileBytes, bytes)) {
        case FileRead::Read:
            return readBitmap(bytes);
        case FileRead::TooLarge:
            return refuse(texts::kBitmapTooLarge, "the file is larger than 16 MiB");
        case FileRead::NotRegular:
            return refuse(texts::kFileCannotOpen, "not a regular file");
        case FileRead::CannotOpen:
            break;
    }
    return refuse(texts::kFileCannotOpen, "cannot open the file");
}

// Tells from depth, compression and height alone whether mappingPictureOf may hand the file on
// unconverted: 4 or 8 bits, uncompressed and bottom-up. A header shorter than 54 bytes is filled
// up with zeros, so one that ends before the depth field reads as 0 bits and gives false.
bool readAsItIs(const uint8_t* header, size_t size)
{
    uint8_t h[54] = {};
    std::copy_n(header, std::min<size_t>(size, 54), h);
    const auto word = [&](size_t at) { return static_cast<uint32_t>(h[at] | (h[at + 1] << 8)); };
    const auto dword = [&](size_t at) { return word(at) | (word(at + 2) << 16); };
    const uint32_t bits = word(28);
    const uint32_t compression = dword(30);
    const int32_t height = static_cast<int32_t>(dword(22));
    return (bits == 4 || bits == 8) && compression == 0 && height > 0;
}

namespace {

// Up to 256 colours for a picture of more: the distinct colours in boxes, each box split at
// its median along its widest channel, the largest spread first; each colour takes the mean of
// its box.
struct ColourCount {
    uint32_t rgb;
    uint32_t count;
    int channel(int c) const { return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF); }
};

// Reorders `colours`, and boxOf[i] refers to that new order, so a caller that needs the old order
// must pass a copy. `colours` must not be empty and its entries must be distinct. Each box is a
// half-open range, and together the boxes cover the list without overlap.
void medianCut(std::vector<ColourCount>& colours, Rgb palette[256], int& used,
               std::vector<uint8_t>& boxOf)
{
    struct Box {
        size_t begin;
        size_t end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    // Returns the widest range among the three channels and stores which one it was. On a tie the
    // earlier channel stays, red before green before blue.
    const auto spread = [&](const Box& b, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255;
            int hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, colours[i].channel(c));
                hi = std::max(hi, colours[i].channel(c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = c;
            }
        }
        return best;
    };
    while (boxes.size() < 256) {
        int widest = -1;
        int widestSpread = 0;
        int channel = 0;
        for (size_t k = 0; k < boxes.size(); ++k) {
            int c = 0;
            const int s = boxes[k].end - boxes[k].begin > 1 ? spread(boxes[k], c) : 0;
            if (s > widestSpread) {
                widestSpread = s;
                widest = static_cast<int>(k);
                channel = c;
            }
        }
        // No box has a spread left, so each holds a single colour and there is nothing to split.
        // With more than 256 distinct colours the loop runs on to 256 boxes.
        if (widest < 0) {
            break;
        }
        Box& b = boxes[static_cast<size_t>(widest)];
        const auto first = colours.begin() + static_cast<std::ptrdiff_t>(b.begin);
        const auto last = colours.begin() + static_cast<std::ptrdiff_t>(b.end);
        std::sort(first, last, [&](const ColourCount& x, const ColourCount& y) {
            // Colours equal in the chosen channel are ordered by their full value, which makes the
            // split independent of how the sort treats ties.
            return x.channel(channel) != y.channel(channel)
                       ? x.channel(channel) < y.channel(channel)
                       : x.rgb < y.rgb;
        });
        // The median by pixel count, keeping a colour of each side.
        uint64_t total = 0;
        for (auto it = first; it != last; ++it)
            total += it->count;
        uint64_t seen = 0;
        size_t middle = b.begin;
        // Moves on while the lower side holds at most half of the pixels: counts 3, 1, 1, 5 total
        // 10, so the first three colours stay below and the fourth goes above.
        while (middle < b.end - 1 && 2 * (seen + colours[middle].count) <= total) {
            seen += colours[middle].count;
            ++middle;
        }
        // When the first colour alone has more than half of the pixels, the loop does not move and
        // the lower box would be empty; this gives it that colour. A box chosen for splitting has
        // at least two colours, so the bounds are in order.
        middle = std::clamp(middle, b.begin + 1, b.end - 1);
        // Growing the vector may move the boxes and leave b dangling. Its end is therefore read
        // into the new box first, and the old box is then reached by index.
        boxes.push_back({middle, b.end});
        boxes[static_cast<size_t>(widest)].end = middle;
    }
    used = static_cast<int>(boxes.size());
    boxOf.assign(colours.size(), 0);
    for (size_t k = 0; k < boxes.size(); ++k) {
        uint64_t sum[3] = {0, 0, 0};
        uint64_t n = 0;
        for (size_t i = boxes[k].begin; i < boxes[k].end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<uint64_t>(colours[i].channel(c)) * colours[i].count;
            n += colours[i].count;
            boxOf[i] = static_cast<uint8_t>(k);
        }
        // The mean weighted by pixel count, rounded by adding n / 2: value 10 three times and 20
        // once gives (50 + 2) / 4 = 13.
        palette[k] = {static_cast<uint8_t>((sum[0] + n / 2) / n),
                      static_cast<uint8_t>((sum[1] + n / 2) / n),
                      static_cast<uint8_t>((sum[2] + n / 2) / n)};
    }
}

}  // namespace

// Expects a decoded picture and writes it as an uncompressed, bottom-up file of 8 bits, a form
// that readAsItIs accepts. The indices are collected top row first because writeBitmap8 turns them
// over itself. Palette entries that receive no colour stay black.
std::vector<uint8_t> mappingFileOf(const BitmapPicture& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    uint8_t red[256] = {};
    uint8_t green[256] = {};
    uint8_t blue[256] = {};
    const auto at = [&](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };
    if (picture.colours > 0) {
        // A picture of a colour table keeps its colours and their indices.
        for (int i = 0; i < picture.colours; ++i) {
            red[i] = picture.palette[i].red;
            green[i] = picture.palette[i].green;
            blue[i] = picture.palette[i].blue;
        }
        const size_t rowSize = picture.rowSize;
        for (int y = 0; y < height; ++y) {
            const uint8_t* line =
                picture.rows.data() + static_cast<size_t>(height - 1 - y) * rowSize;
            for (int x = 0; x < width; ++x) {
                const size_t col = static_cast<size_t>(x);
                uint8_t index = 0;
                switch (picture.bitCount) {
                    case 1:
                        index = static_cast<uint8_t>((line[col / 8] >> (7 - col % 8)) & 1);
                        break;
                    case 4:
                        index =
                            static_cast<uint8_t>((line[col / 2] >> (col % 2 == 0 ? 4 : 0)) & 0x0F);
                        break;
                    default:
                        index = line[col];
                        break;
                }
                indices[at(x, y)] = index;
            }
        }
    } else {
        // True colours: their own, first seen first, when there are at most 256, else median
        // cut.
        std::vector<uint32_t> pixels(indices.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb c = picture.pixel(x, y);
                pixels[at(x, y)] = static_cast<uint32_t>(c.red) << 16 |
                                   static_cast<uint32_t>(c.green) << 8 | c.blue;
            }
        }
        std::vector<uint32_t> sorted = pixels;
        std::sort(sorted.begin(), sorted.end());
        std::vector<ColourCount> colours;
        for (size_t i = 0; i < sorted.size();) {
            // Equal values are neighbours after the sort, so each run yields one distinct colour
            // with its pixel count. `colours` ends up ascending by rgb, which the binary searches
            // below need.
            size_t j = i;
            while (j < sorted.size() && sorted[j] == sorted[i])
                ++j;
            colours.push_back({sorted[i], static_cast<uint32_t>(j - i)});
            i = j;
        }
        std::vector<uint8_t> indexOfColour(colours.size(), 0);
        if (colours.size() <= 256) {
            // First seen first.
            std::vector<int> order(colours.size(), -1);
            int next = 0;
            for (uint32_t v : pixels) {
                const size_t k =
                    static_cast<size_t>(std::lower_bound(colours.begin(), colours.end(), v,
                                                         [](const ColourCount& c, uint32_t value) {
                                                             return c.rgb < value;
                                                         }) -
                                        colours.begin());
                // Numbers the colours as they appear from the top left: red, blue, red sorts as
                // blue, red, but red gets index 0 and blue index 1.
                if (order[k] < 0) {
                    order[k] = next;
                    red[next] = static_cast<uint8_t>(v >> 16);
                    green[next] = static_cast<uint8_t>(v >> 8);
                    blue[next] = static_cast<uint8_t>(v);
                    ++next;
                }
                indexOfColour[k] = static_cast<uint8_t>(order[k]);
            }
        } else {
            // medianCut sorts its list by other channels, so it works on a copy, and `colours`
            // stays in rgb order for the searches. Each box number is then carried back to its
            // colour by looking up the rgb value.
            std::vector<ColourCount> boxed = colours;
            Rgb palette[256];
            int used = 0;
            std::vector<uint8_t> boxOf;
            medianCut(boxed, palette, used, boxOf);
            for (int k = 0; k < used; ++k) {
                red[k] = palette[k].red;
                green[k] = palette[k].green;
                blue[k] = palette[k].blue;
            }
            for (size_t i = 0; i < boxed.size(); ++i) {
                const size_t k = static_cast<size_t>(
                    std::lower_bound(
                        colours.begin(), colours.end(), boxed[i].rgb,
                        [](const ColourCount& c, uint32_t value) { return c.rgb < value; }) -
                    colours.begin());
                indexOfColour[k] = boxOf[i];
            }
        }
        for (size_t i = 0; i < pixels.size(); ++i) {
            const size_t k =
                static_cast<size_t>(std::lower_bound(colours.begin(), colours.end(), pixels[i],
                                                     [](const ColourCount& c, uint32_t value) {
                                                         return c.rgb < value;
                                                     }) -
                                    colours.begin());
            indices[i] = indexOfColour[k];
        }
    }
    return writeBitmap8(width, height, indices, red, green, blue);
}

// Takes the file by value so that an acceptable one can be moved into the result without copying.
// `converted` is set only when the bytes were rewritten; after a refusal, `message` and `detail`
// come from the decoder.
MappingPicture mappingPictureOf(std::vector<uint8_t> file)
{
    MappingPicture m;
    if (readAsItIs(file.data(), file.size())) {
        m.ok = true;
        m.bytes = std::move(file);
        return m;
    }
    const BitmapResult read = readAnyBitmap(file);
    if (!read.ok) {
        m.message = read.message;
        m.detail = read.detail;
        return m;
    }
    m.ok = true;
    m.converted = true;
    m.bytes = mappingFileOf(read.picture);
    return m;
}

// Read failures are reported with the same texts and details as in readBitmapFile, so a change to
// one belongs in the other too.
MappingPicture readMappingPicture(const std::string& path)
{
    std::vector<uint8_t> bytes;
    MappingPicture m;
    switch (readRegularFile(path, kMaxPictureFileBytes, bytes)) {
        case FileRead::Read:
            return mappingPictureOf(std::move(bytes));
        case FileRead::TooLarge:
            m.message = texts::kBitmapTooLarge;
            m.detail = "the file is larger than 16 MiB";
            return m;
        case FileRead::NotRegular:
            m.message = texts::kFileCannotOpen;
            m.detail = "not a regular file";
            return m;
        case FileRead::CannotOpen:
            break;
    }
    m.message = texts::kFileCannotOpen;
    m.detail = "cannot open the file";
    return m;
}

namespace {

// The source range a destination pixel takes along one axis: the nearest source pixel, or,
// when it shrinks and `block` is asked for, every source pixel that falls on it.
void sourceRange(int64_t d, int64_t destination, int64_t source, bool block, int64_t& first,
                 int64_t& last)
{
    if (block && source > destination) {
        // Neighbouring blocks meet without gaps or overlap: 10 source pixels on 4 give 0-1, 2-4,
        // 5-6 and 7-9.
        first = d * source / destination;
        last = std::max(first, (d + 1) * source / destination - 1);
        return;
    }
    // Takes the source pixel under the centre of the destination pixel: 10 on 4 picks 1, 3, 6 and
    // 8, and 2 on 4 picks 0, 0, 1, 1. The result stays below `source` for every d below
    // `destination`.
    first = last = (2 * d + 1) * source / (2 * destination);
}

}  // namespace

std::vector<Rgb> stretchBitmap(const BitmapPicture& picture, int width, int height)
{
    std::vector<Rgb> out;
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) {
        return out;
    }
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A picture of two colours is shrunk by combining all the source pixels of a block with OR, so
    // in black and white a single white pixel turns the whole block white and thin white lines
    // survive. Other pictures take one source pixel each.
    const bool orDropped = picture.colours == 2;
    for (int y = 0; y < height; ++y) {
        int64_t y0 = 0;
        int64_t y1 = 0;
        sourceRange(y, height, picture.height, orDropped, y0, y1);
        for (int x = 0; x < width; ++x) {
            int64_t x0 = 0;
            int64_t x1 = 0;
            sourceRange(x, width, picture.width, orDropped, x0, x1);
            Rgb c;
            for (int64_t sy = y0; sy <= y1; ++sy) {
                for (int64_t sx = x0; sx <= x1; ++sx) {
                    const Rgb s = picture.pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
                    c.red |= s.red;
                    c.green |= s.green;
                    c.blue |= s.blue;
                }
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = c;
        }
    }
    return out;
}

// A picture with a colour table replaces the first entries of the image's palette and of the
// optimised tables. One without leaves both alone and is matched against the 256 colours the image
// already has, so that palette must be filled beforehand.
void loadBitmapPicture(const BitmapPicture& picture, int referenceWidth, int referenceHeight,
                       RenderImage& image, PaletteTables& tables)
{
    int count = 256;
    if (picture.colours > 0) {
        count = picture.colours;
        for (int i = 0; i < count; ++i) {
            image.paletteRed[i] = picture.palette[i].red;
            image.paletteGreen[i] = picture.palette[i].green;
            image.paletteBlue[i] = picture.palette[i].blue;
            tables.optimisedRed[i] = picture.palette[i].red;
            tables.optimisedGreen[i] = picture.palette[i].green;
            tables.optimisedBlue[i] = picture.palette[i].blue;
        }
        tables.optimisedCount = static_cast<int16_t>(count);
    }
    const std::vector<Rgb> stretched = stretchBitmap(picture, referenceWidth, referenceHeight);
    image.pixels.resize(stretched.size());
    for (size_t i = 0; i < stretched.size(); ++i) {
        const Rgb c = stretched[i];
        // Colours are matched again instead of reusing the file's indices, because the OR in
        // stretchBitmap can produce one that the table lacks: red and blue combine to magenta.
        // `count` keeps the search within the entries the picture supplied.
        image.pixels[i] = GetNearestPaletteIndex(image.paletteRed, image.paletteGreen,
                                                 image.paletteBlue, count, c.red, c.green, c.blue);
    }
    // Negative sizes are stored as 0, in line with the empty pixel list that stretchBitmap returns
    // for them.
    image.imageWidth = static_cast<int16_t>(std::max(referenceWidth, 0));
    image.imageHeight = static_cast<int16_t>(std::max(referenceHeight, 0));
    image.held = true;
}

}  // namespace kestrix
