#pragma once

// Figures written straight into the model's store, and a byte copy of the store for proving
// that an operation left it as it was.

#include "printers.h"

#include "model/figurestore.h"
#include "model/modelstate.h"

#include <cstring>
#include <vector>

namespace kestrix::testing {

// Writes a profile (points, then the end mark) into slot f and counts it.
inline void writeProfile(int f, const std::vector<ModelPoint>& points)
{
    Figure& figure = model.store.figures[f];
    int i = 0;
    for (ModelPoint p : points)
        figure.setEntry(i++, p);
    figure.setMarker(i, END_MARK);
    figure.lastIndex = static_cast<int16_t>(i);
    figure.kind = FIGURE_PROFILE;
    ++model.store.figureCount;
}

// The same, and the profile becomes the current figure.
inline void putProfile(int f, const std::vector<ModelPoint>& points)
{
    writeProfile(f, points);
    model.store.currentFigure = static_cast<int16_t>(f);
}

// A byte copy of the store and the sketch buffer.
class StoreSnapshot {
public:
    StoreSnapshot() : store_(sizeof model.store), sketch_(sizeof model.sketch)
    {
        std::memcpy(store_.data(), static_cast<const void*>(&model.store), sizeof model.store);
        std::memcpy(sketch_.data(), static_cast<const void*>(&model.sketch), sizeof model.sketch);
    }
    bool storeUnchanged() const
    {
        return std::memcmp(store_.data(), static_cast<const void*>(&model.store),
                           sizeof model.store) == 0;
    }
    bool sketchUnchanged() const
    {
        return std::memcmp(sketch_.data(), static_cast<const void*>(&model.sketch),
                           sizeof model.sketch) == 0;
    }

private:
    std::vector<unsigned char> store_;
    std::vector<unsigned char> sketch_;
};

// Index of the first entry of the figure whose X is the marker, or -1.
inline int findMarker(const Figure& figure, int16_t marker)
{
    for (int i = 0; i < MAX_ENTRIES; ++i) {
        if (figure.x[i] == marker)
            return i;
    }
    return -1;
}

}  // namespace kestrix::testing
