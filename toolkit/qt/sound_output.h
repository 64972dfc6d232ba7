#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QObject>

#include "toolkit/mixer.h"
#include "toolkit/sound.h"

namespace zappling {

// The sounds playing, as a device that an audio sink pulls its frames from, in the sink's sample
// format: silence where none plays, so that the sink's buffer never runs dry while it is awake.
class MixerStream final : public QIODevice {
    Q_OBJECT
public:
    // bufferFrames: at least what the sink holds.
    MixerStream(QAudioFormat::SampleFormat format, qint64 bufferFrames);

    // From any thread: the sink may pull from one of its own.
    void add(Sound sound);

    // Nothing plays, and the last sound has left the sink's buffer.
    bool quiet();

    // While quiet, each pull gives half the silence asked for, and the sink's buffer sinks.
    void lowerBuffer(bool lower) { lowering_ = lower; }

signals:
    // A pull while quiet: time to see whether the sink may sleep.
    void quietened();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool renderFrames(char* data, qint64 frames);
    qint64 frameBytes() const;
    bool quietLocked() const;

    std::mutex mutex_; // over the mixer and what is counted of it
    Mixer mixer_;
    qint64 quietFrames_ = 0; // given since the last sound ended
    const QAudioFormat::SampleFormat format_;
    const qint64 bufferFrames_;
    std::atomic<bool> lowering_ = false;
    std::vector<float> frames_; // what the mixer rendered, before it is converted
};

// The game's sounds through one audio sink on the desktop's default sound output, pulled from a
// mixer: overlapping sounds are mixed, never queued. The sink sleeps while nothing plays (no
// wake-ups while the game is quiet) and wakes for the next sound. Without a sound output, or once
// it is lost, sounds are dropped and standard error has one line that says why: the game plays on
// silently. A server that is missing or gone costs no wait; one that takes the connection and then
// never answers holds the game up in Qt's own waits, which have no time limit.
class SoundOutput final : public QObject {
public:
    SoundOutput();
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void play(const Sound& sound);

private:
    void open();
    void sleepOnACushion();
    void stayAsleep(QAudio::State state);
    void noticeLoss(QAudio::State state);
    void fail(const QString& reason);

    std::unique_ptr<MixerStream> stream_;
    std::unique_ptr<QAudioSink> sink_; // none without a sound output
    bool asleep_ = false;
};

} // namespace zappling
