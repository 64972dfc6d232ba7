#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QObject>
#include <QThread>

#include "toolkit/mixer.h"
#include "toolkit/sound.h"

namespace zappling {

// Sounds waiting, sent to the sound's thread or in the mixer, far more than ever overlap (each is
// over within 150 ms): so many mean that the sound output has stopped taking them, held up in a
// server that does not answer.
inline constexpr std::size_t MostSoundsWaiting = 16;

namespace detail {

// The game only plays samples, which Qt Multimedia does without a media backend: none is loaded,
// unless the user names one (QT_MEDIA_BACKEND), which stays.
void loadNoMediaBackend();

} // namespace detail

// The sounds playing, as a device that an audio sink pulls its frames from, in the sink's sample
// format: silence where none plays, so that the sink's buffer never runs dry while it is awake.
class MixerStream final : public QIODevice {
    Q_OBJECT
public:
    // bufferFrames: at least what the sink holds.
    MixerStream(QAudioFormat::SampleFormat format, qint64 bufferFrames);

    // From any thread: the sink may pull from one of its own. False, and the sound dropped, once
    // so many wait that the sink has surely stopped pulling.
    bool add(Sound sound);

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

// What the game's thread and the sound's share: whether the sink plays, and the sounds sent that
// the sound's thread has not yet taken. Both threads hold it, and it goes with the one that lets
// go of it last: neither frees it while the other may still read it.
class SoundMailbox {
public:
    enum class Posted { First, Behind, Refused };

    bool playing() const { return state_ == State::Playing; }

    // From the sound's thread, once the sink has opened: false if it is too late, the game's
    // thread having given up on it.
    bool opened();

    // From the game's thread: a sink still opening is given up on, as the server does not answer.
    void stopWaitingToOpen();

    // From either thread: no sound from now on, and the player told why, once.
    void silence(const QString& reason);

    // From the game's thread. First: the sound's thread has none other to take, and must be woken.
    // Refused, and the sound dropped, once so many wait that it has surely stopped taking them.
    Posted post(const SoundRequest& sound);

    // From the sound's thread: what was posted since it last took.
    std::vector<SoundRequest> take();

private:
    enum class State { Opening, Playing, Silent };

    std::atomic<State> state_ = State::Opening;
    std::mutex mutex_; // over the sounds waiting
    std::vector<SoundRequest> waiting_;
};

// One audio sink on the desktop's default sound output, pulled from a mixer: overlapping sounds
// are mixed, never queued. The sink sleeps while nothing plays (no wake-ups while the game is
// quiet) and wakes for the next sound. It lives on a thread of its own, the sound's, where every
// call to the sound server is made, and the game's thread never touches it: see SoundOutput.
class SoundSink final : public QObject {
    Q_OBJECT
public:
    explicit SoundSink(std::shared_ptr<SoundMailbox> mailbox) : mailbox_(std::move(mailbox)) {}

    // On the sound's thread, as it starts.
    void open();

private:
    // The sounds are made here, not on the game's thread, whose frame would wait for them.
    Q_INVOKABLE void playPosted();
    void play(const SoundRequest& sound);
    void sleepOnACushion();
    void stayAsleep(QAudio::State state);
    void noticeLoss(QAudio::State state);
    void fail(const QString& reason);

    const std::shared_ptr<SoundMailbox> mailbox_;
    std::unique_ptr<MixerStream> stream_;
    std::unique_ptr<QAudioSink> sink_; // none without a sound output
    bool asleep_ = false;
};

// The game's sounds, played on a thread of their own: the game never waits for the sound server,
// not even one that takes the connection and then never answers (Qt's own waits for it have no
// time limit). Without a sound output, or once it is lost or does not answer, sounds are
// dropped and standard error has one line that says why: the game plays on silently.
class SoundOutput final : public QObject {
public:
    SoundOutput();
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // The sound goes to the sound's thread to be made and played, or is dropped unmade while the
    // sink is not playing. A sound's thread held up in the server silences the sink.
    void play(const SoundRequest& sound);

private:
    const std::shared_ptr<SoundMailbox> mailbox_;
    std::unique_ptr<QThread> thread_; // left behind at the end while held up in the server
    SoundSink* sink_;                 // lives on thread_, and is deleted there as it finishes
};

} // namespace zappling
