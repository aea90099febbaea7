#include "platform/qt/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestrix::ws::qt {
namespace {

// The program's success tune: tempo 200, three thirty-second notes with 4, 3 and 3 dots.
TEST(Synth, SampleCountOfAKnownQueue)
{
    VoiceAccent accent{200, 16, 0, 83};
    // A thirty-second at 200 quarters a minute lasts 0.0375 s; four dots make it
    // 0.0375 * 1.9375 s = 1602.07 samples, three dots 0.0375 * 1.875 s = 1550.39.
    EXPECT_EQ(noteSamples(accent, {47, 32, 4}), 1602);
    EXPECT_EQ(noteSamples(accent, {57, 32, 3}), 1550);
    std::vector<VoiceNote> tune = {{47, 32, 4}, {57, 32, 3}, {55, 32, 3}};
    EXPECT_EQ(synthesise(accent, tune).size(), 1602u + 1550u + 1550u);
    // The error tone: an eighth with twelve dots, 0.15 * (2 - 1/4096) s.
    EXPECT_EQ(noteSamples(accent, {15, 8, 12}), 6614);
    // A quarter at 120 is half a second.
    EXPECT_EQ(noteSamples({120, 64, 0, 0}, {1, 4, 0}), kSampleRate / 2);
}

TEST(Synth, PitchIsAddedModuloTheEightyFourNotes)
{
    VoiceAccent plain{120, 64, 0, 0};
    EXPECT_NEAR(noteFrequency(plain, 37), 261.6256, 1e-3);
    EXPECT_NEAR(noteFrequency(plain, 46), 440.0, 1e-3);
    // 47 + 83 wraps to 46.
    EXPECT_NEAR(noteFrequency({120, 64, 0, 83}, 47), 440.0, 1e-3);
    EXPECT_EQ(noteFrequency(plain, 0), 0.0);
    EXPECT_EQ(noteFrequency(plain, 85), 0.0);
}

TEST(Synth, RestsAreSilentAndNotesSoundForSevenEighths)
{
    VoiceAccent accent{120, 255, 0, 0};
    std::vector<int16_t> rest = synthesise(accent, {{0, 4, 0}});
    ASSERT_EQ(rest.size(), static_cast<size_t>(kSampleRate / 2));
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](int16_t s) { return s == 0; }));

    std::vector<int16_t> note = synthesise(accent, {{46, 4, 0}});
    auto loud = [&](size_t from, size_t to) {
        int peak = 0;
        for (size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(note[i])));
        }
        return peak;
    };
    size_t on = note.size() * 7 / 8;
    EXPECT_GT(loud(0, on), 10000);
    EXPECT_LE(loud(0, on), 32767 / 2 + 1);
    EXPECT_EQ(loud(on + 1, note.size()), 0);
    // The attack starts from silence, so the first sample does not click.
    EXPECT_EQ(note[0], 0);
}

}  // namespace
}  // namespace kestrix::ws::qt
