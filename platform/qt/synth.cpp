/*
 * Builds the samples of a tune note by note into one buffer, holding no state between calls.
 * synthesise asks noteSamples how long each note lasts and noteFrequency how high it is, then
 * shapes a tone with a fade at both ends. Phase restarts at zero for each note, and the fades keep
 * the joins from clicking.
 */
#include "platform/qt/synth.h"

#include <algorithm>
#include <cmath>

namespace kestrix::ws::qt {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Longest tune the queue turns into samples; notes past it are dropped.
constexpr int64_t kMaxSamples = int64_t{kSampleRate} * 20;
constexpr int kNoteCount = 84;
constexpr int kMiddleC = 37;
constexpr double kMiddleCHertz = 261.6255653005986;

}  // namespace

int64_t noteSamples(const VoiceAccent& accent, const VoiceNote& note)
{
    int tempo = std::clamp(accent.tempo, 1, 1000);
    int length = std::clamp(note.length, 1, 256);
    int dots = std::clamp(note.dots, 0, 30);
    // Tempo 120, length 4 and one dot give 240 / 120 / 4 * 1.5 = 0.75 s, which is 16538 samples.
    double seconds = 240.0 / tempo / length * (2.0 - std::ldexp(1.0, -dots));
    return std::llround(seconds * kSampleRate);
}

double noteFrequency(const VoiceAccent& accent, int note)
{
    if (note < 1 || note > kNoteCount) {
        return 0.0;
    }
    // The second modulo makes a negative pitch positive: -1 becomes 83, so note 1 wraps round to
    // note 84.
    int pitch = ((accent.pitch % kNoteCount) + kNoteCount) % kNoteCount;
    int shifted = (note - 1 + pitch) % kNoteCount + 1;
    return kMiddleCHertz * std::pow(2.0, (shifted - kMiddleC) / 12.0);
}

std::vector<int16_t> synthesise(const VoiceAccent& accent, const std::vector<VoiceNote>& notes)
{
    std::vector<int16_t> samples;
    double amplitude = (0.1 + 0.4 * std::clamp(accent.volume, 0, 255) / 255.0) * 32767.0;
    // The formula starts at a tenth of full scale, so silence needs its own case.
    if (accent.volume <= 0) {
        amplitude = 0.0;
    }
    // Normal notes sound for 7/8 of their value, staccato ones for 3/4, legato ones for all.
    double sounding = accent.mode == 1 ? 1.0 : accent.mode == 2 ? 0.75 : 0.875;
    const int64_t attack = kSampleRate / 200;   // 5 ms
    const int64_t release = kSampleRate / 100;  // 10 ms
    for (const VoiceNote& n : notes) {
        int64_t count = noteSamples(accent, n);
        // A note that does not fit is dropped whole, along with all after it.
        if (static_cast<int64_t>(samples.size()) + count > kMaxSamples) {
            break;
        }
        double hertz = noteFrequency(accent, n.note);
        auto on = static_cast<int64_t>(static_cast<double>(count) * sounding);
        for (int64_t i = 0; i < count; ++i) {
            double value = 0.0;
            if (hertz > 0.0 && i < on) {
                double envelope = 1.0;
                if (i < attack) {
                    envelope = static_cast<double>(i) / attack;
                }
                // Taking the smaller ramp keeps very short notes, where attack and release
                // overlap, free of jumps.
                if (on - i < release) {
                    envelope = std::min(envelope, static_cast<double>(on - i) / release);
                }
                double phase = 2.0 * kPi * hertz * static_cast<double>(i) / kSampleRate;
                // A sine with a little of its third harmonic: a soft square.
                value = envelope * (std::sin(phase) + std::sin(3.0 * phase) / 6.0) / (7.0 / 6.0);
            }
            samples.push_back(static_cast<int16_t>(std::lround(value * amplitude)));
        }
    }
    return samples;
}

}  // namespace kestrix::ws::qt
