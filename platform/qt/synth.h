#pragma once

// The voice queue of the sound driver turned into samples: notes 1 ... 84 are semitones with
// note 37 the middle C and 0 a rest; a length of 1 is a whole note, 2 a half, 4 a quarter and
// so on; each dot adds half of the value before it; the tempo counts quarter notes per minute.

#include <cstdint>
#include <vector>

namespace kestrix::ws::qt {

inline constexpr int kSampleRate = 22050;

struct VoiceAccent {
    int tempo = 120;
    int volume = 128;
    int mode = 0;   // 0 normal, 1 legato, 2 staccato
    int pitch = 0;  // added to every note, modulo the 84 notes
};

struct VoiceNote {
    int note = 0;
    int length = 4;
    int dots = 0;
};

// Samples a note of the queue lasts, rest included.
int64_t noteSamples(const VoiceAccent& accent, const VoiceNote& note);
// Frequency in hertz of a note after the accent's pitch, or 0 for a rest or a note out of range.
double noteFrequency(const VoiceAccent& accent, int note);
// 16-bit mono samples of the queue: a soft tone with a short attack and release per note.
std::vector<int16_t> synthesise(const VoiceAccent& accent, const std::vector<VoiceNote>& notes);

}  // namespace kestrix::ws::qt
