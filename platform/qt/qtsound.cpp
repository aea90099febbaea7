// The sound driver's voice queue on the default audio output.
#include "platform/qt/synth.h"

#include "platform/windowsystem.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QThread>

#include <memory>

namespace kestrix::ws {

namespace {

// Synthesises the notes queued for voice 1 into 16-bit mono samples and plays them through one
// audio sink at a time. Notes gather in a single shared state until StartSound turns them into a
// buffer, empties the queue and starts the sink, which reads from that buffer. The caller then
// polls WaitSoundState, which also runs the event loop briefly, until playback has ended and the
// sink is released.
struct SoundState {
    qt::VoiceAccent accent;
    std::vector<qt::VoiceNote> notes;
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QBuffer> buffer;
    QElapsedTimer started;
    int64_t durationMs = 0;
};

SoundState& sound()
{
    static SoundState s;
    return s;
}

bool playing()
{
    SoundState& s = sound();
    if (!s.sink) {
        return false;
    }
    QAudio::State state = s.sink->state();
    // An idle sink may just have run short of data, so the end counts only once the buffer has
    // been read to its end as well.
    bool drained = state == QAudio::IdleState && s.buffer->atEnd();
    // A device that stops taking samples must not hold the program.
    bool overdue = s.started.elapsed() > s.durationMs + 1000;
    if (state == QAudio::StoppedState || drained || overdue) {
        // The sink reads from the buffer through a plain pointer, so it is stopped and released
        // first.
        s.sink->stop();
        s.sink.reset();
        s.buffer.reset();
        return false;
    }
    return true;
}

}  // namespace

int OpenSound()
{
    sound().notes.clear();
    return 1;
}

void SetVoiceAccent(int voice, int tempo, int volume, int mode, int pitch)
{
    if (voice == 1) {
        sound().accent = {tempo, volume, mode, pitch};
    }
}

void SetVoiceNote(int voice, int note, int length, int dots)
{
    if (voice == 1) {
        sound().notes.push_back({note, length, dots});
    }
}

void StartSound()
{
    SoundState& s = sound();
    std::vector<int16_t> samples = qt::synthesise(s.accent, s.notes);
    // The accent stays for the next tune; the notes are used up even if no device can play them.
    s.notes.clear();
    StopSound();
    if (samples.empty() || QCoreApplication::instance() == nullptr) {
        return;
    }
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return;
    }
    QAudioFormat format;
    format.setSampleRate(qt::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        return;
    }
    s.buffer = std::make_unique<QBuffer>();
    // setData copies the bytes, so the local samples may go when this function returns.
    s.buffer->setData(reinterpret_cast<const char*>(samples.data()),
                      static_cast<qsizetype>(samples.size() * sizeof(int16_t)));
    s.buffer->open(QIODevice::ReadOnly);
    s.sink = std::make_unique<QAudioSink>(device, format);
    // Twice kSampleRate samples last 2000 ms, so playing() gives up on them after 3000 ms.
    s.durationMs = static_cast<int64_t>(samples.size()) * 1000 / qt::kSampleRate;
    s.started.start();
    s.sink->start(s.buffer.get());
}

int WaitSoundState(int)
{
    if (!playing()) {
        return 0;
    }
    // Let the audio device take its samples; input waits in the queue meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
    return playing() ? 1 : 0;
}

void StopSound()
{
    SoundState& s = sound();
    if (s.sink) {
        s.sink->stop();
    }
    s.sink.reset();
    s.buffer.reset();
}

void CloseSound()
{
    StopSound();
    sound().notes.clear();
}

}  // namespace kestrix::ws
