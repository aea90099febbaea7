// The still life of examples/ rendered small and compared byte for byte with the picture and
// the colour plane files the reference path once made of it (tests/data/pinned). The fast path
// is compared with the reference path elsewhere, but the two share the shading: only a picture
// kept from before catches a change to it.

#include "../testbitmaps.h"
#include "../testdirectory.h"
#include "../testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrix {
namespace {

using testing::fileBytes;
using testing::fileText;
using testing::le32;
using testing::shellQuoted;
using testing::TruePicture;

namespace fs = std::filesystem;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path();
const fs::path kPinned = kSource / "tests" / "data" / "pinned";
constexpr int kWidth = 96;
constexpr int kHeight = 80;
constexpr const char* kPicture = "STILL.BMP";
constexpr const char* kPlanes[] = {"MAPTEST.RED", "MAPTEST.GRN", "MAPTEST.BLE"};

// The byte at `at`, or -1 past the end of the file.
int byteAt(const std::vector<uint8_t>& file, size_t at)
{
    return at < file.size() ? file[at] : -1;
}

// The colours of the plane files in dir, missing bytes black.
TruePicture planeColours(const fs::path& dir)
{
    TruePicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.pixels.resize(kWidth * kHeight);
    const std::vector<uint8_t> red = fileBytes(dir / kPlanes[0]);
    const std::vector<uint8_t> green = fileBytes(dir / kPlanes[1]);
    const std::vector<uint8_t> blue = fileBytes(dir / kPlanes[2]);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = {static_cast<uint8_t>(std::max(byteAt(red, i), 0)),
                             static_cast<uint8_t>(std::max(byteAt(green, i), 0)),
                             static_cast<uint8_t>(std::max(byteAt(blue, i), 0))};
    }
    return picture;
}

// The pixels, row by row from the top, whose bytes differ between the files of two
// directories: a byte of a plane file or the pixel's palette index in the bitmap file.
std::vector<bool> differingPixels(const fs::path& expected, const fs::path& actual)
{
    std::vector<bool> differs(kWidth * kHeight, false);
    for (const char* plane : kPlanes) {
        const std::vector<uint8_t> a = fileBytes(expected / plane);
        const std::vector<uint8_t> b = fileBytes(actual / plane);
        for (size_t i = 0; i < differs.size(); ++i) {
            differs[i] = differs[i] || byteAt(a, i) != byteAt(b, i) || byteAt(a, i) < 0;
        }
    }
    const std::vector<uint8_t> a = fileBytes(expected / kPicture);
    const std::vector<uint8_t> b = fileBytes(actual / kPicture);
    const size_t startA = a.size() >= 14 ? le32(a, 10) : a.size();
    const size_t startB = b.size() >= 14 ? le32(b, 10) : b.size();
    const size_t rowSize = (kWidth + 3) / 4 * 4;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t inRows = static_cast<size_t>(kHeight - 1 - y) * rowSize + x;
            const int ia = byteAt(a, startA + inRows);
            const int ib = byteAt(b, startB + inRows);
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            differs[i] = differs[i] || ia != ib || ia < 0;
        }
    }
    return differs;
}

TEST(PinnedPicture, StillLifeRendersAsPinned)
{
    const testing::TestDirectory dir("pinned");
    const fs::path examples = kSource / "examples";
    const std::string render = shellQuoted(KESTRIX_BINARY) + " render " +
                               shellQuoted((examples / "STILL.PAT").string()) + " --settings " +
                               shellQuoted((examples / "STILL.INI").string()) + " -o " + kPicture +
                               " --size 96x80 --plane 480x414 --default-palette";
    ASSERT_EQ(testing::runInDirectory(dir, render + " >out.txt 2>&1"), 0)
        << fileText(dir / "out.txt");

    std::vector<std::string> files = {kPicture};
    files.insert(files.end(), std::begin(kPlanes), std::end(kPlanes));
    bool same = true;
    for (const std::string& name : files) {
        ASSERT_FALSE(fileBytes(kPinned / name).empty()) << "no pinned " << kPinned / name;
        same = same && fileBytes(dir / name) == fileBytes(kPinned / name);
    }
    // Where a render that differs is kept, with a picture of where it differs; emptied first,
    // so nothing there is left from an earlier run.
    const fs::path kept = fs::absolute("pinned-still");
    fs::remove_all(kept);
    if (same) {
        return;
    }
    fs::create_directories(kept);
    for (const std::string& name : files) {
        fs::copy_file(dir / name, kept / name, fs::copy_options::overwrite_existing);
    }
    const std::vector<bool> differs = differingPixels(kPinned, dir);
    testing::writeTrueColourBitmap(kept / "DIFFERENCE.BMP",
                                   testing::differencePicture(planeColours(kPinned), differs));
    int count = 0;
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (differs[static_cast<size_t>(y) * kWidth + x]) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    std::string where = "; the pixels agree, the bitmap's headers or palette differ";
    if (count > 0) {
        where = " within x " + std::to_string(left) + " ... " + std::to_string(right) + ", y " +
                std::to_string(top) + " ... " + std::to_string(bottom);
    }
    ADD_FAILURE() << count << " of " << kWidth * kHeight << " pixels differ from the pinned picture"
                  << where << ".\nThe render is in " << kept
                  << ", DIFFERENCE.BMP there marks the differing pixels in magenta.";
}

}  // namespace
}  // namespace kestrix
