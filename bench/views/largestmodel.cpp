// Writes the largest model of scenes.h as a pattern file, for timing the program that opens it
// (bench/views-on-screen):
//
//   views_largest_model FILE.PAT

#include "../scenes.h"

#include "model/modelstate.h"
#include "model/patternfile.h"

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
    using namespace kestrix;
    if (argc != 2) {
        std::fputs("usage: views_largest_model FILE.PAT\n", stderr);
        return 2;
    }
    benchscenes::buildLargestModel();
    const std::vector<uint8_t> bytes = encodePatternFile(patternTargets(model.store));
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
