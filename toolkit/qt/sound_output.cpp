#include "toolkit/qt/sound_output.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QRegularExpression>
#include <QTimer>

namespace zappling {

namespace {

constexpr int Channels = 2;

// Qt's PulseAudio sink pulls 20 ms at a time, every 20 ms, and plays nothing until its buffer is
// full. The server grants three quarters of what is asked here: three pulls, where two would leave
// no room for a late pull, and more would be silence queued ahead of the next sound.
constexpr qint64 BufferMicroseconds = 80000;

// The silence left in the buffer while the sink sleeps: more than the 20 ms that it waits before
// its first pull once woken, which the next sound waits too.
constexpr qint64 LowestCushionMicroseconds = 25000;
constexpr qint64 HighestCushionMicroseconds = 40000;

// A first connection takes a few milliseconds; a server only slow to start, or the game under
// valgrind, must not be taken for one that never answers.
constexpr std::chrono::seconds AnswerWait{10};
// For the sink to stop on a server that answers, as the game ends.
constexpr std::chrono::seconds EndWait{1};
constexpr const char* NoAnswer = "the sound output does not answer";

// The one line that a player without sound reads.
void tellNoSound(const QString& reason) {
    std::fprintf(stderr, "zappling: no sound: %s\n", qUtf8Printable(reason));
}

QAudioFormat formatOf(QAudioFormat::SampleFormat sampleFormat) {
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(Channels);
    format.setSampleFormat(sampleFormat);
    return format;
}

// Qt Multimedia's PulseAudio backend warns in words of its own, with no category to filter by,
// as it finds no server, loses it and tries it again now and then. The player hears of the sound
// output from the game, in one line: these are held back, every other message goes on.
QtMessageHandler passOn = nullptr;

// Qt 6.8's words mostly come in categories of their own.
bool fromTheSoundBackend(const QMessageLogContext& context, const QString& text) {
    static const QRegularExpression words(
        R"(^"?(PulseAudioService:|Stream error:|QAudioSink|QPulseAudio|No audio device detected|No QtMultimedia backends found))");
    return QByteArrayView(context.category).startsWith("qt.multimedia") ||
           words.match(text).hasMatch();
}

void holdBackTheSoundBackend(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    if (type == QtFatalMsg || !fromTheSoundBackend(context, text)) {
        passOn(type, context, text);
    }
}

void quietenTheSoundBackend() {
    static std::once_flag once;
    std::call_once(once, [] {
        detail::loadNoMediaBackend();
        passOn = qInstallMessageHandler(holdBackTheSoundBackend);
    });
}

} // namespace

// Qt 6.8 would load its FFmpeg backend, for players and recorders that the game has none of: the
// graphics card's video decoders that it tries write to standard error where they find no driver
// ("Failed to open VDPAU backend"), and a library that it loads stops valgrind.
void detail::loadNoMediaBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "none");
    }
}

MixerStream::MixerStream(QAudioFormat::SampleFormat format, qint64 bufferFrames)
    : format_(format), bufferFrames_(bufferFrames) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered); // no read ahead: that would be latency
}

bool MixerStream::add(Sound sound) {
    const std::lock_guard lock(mutex_);
    if (mixer_.soundsPlaying() >= MostSoundsWaiting) {
        return false;
    }
    mixer_.add(std::move(sound));
    return true;
}

qint64 MixerStream::frameBytes() const {
    return Channels * (format_ == QAudioFormat::Float ? sizeof(float) : sizeof(qint16));
}

bool MixerStream::quiet() {
    const std::lock_guard lock(mutex_);
    return quietLocked();
}

bool MixerStream::quietLocked() const { return !mixer_.playing() && quietFrames_ >= bufferFrames_; }

qint64 MixerStream::readData(char* data, qint64 maxSize) {
    const qint64 asked = maxSize / frameBytes();
    const std::lock_guard lock(mutex_);
    const bool quiet = quietLocked();
    const qint64 frames = quiet && lowering_ ? asked - asked / 2 : asked; // sinks 10 ms a pull
    quietFrames_ = renderFrames(data, frames) ? 0 : quietFrames_ + frames;
    if (quiet) {
        emit quietened();
    }
    return frames * frameBytes();
}

// Whether any sound played in them.
bool MixerStream::renderFrames(char* data, qint64 frames) {
    frames_.resize(frames * Channels);
    const bool sounded = mixer_.render(frames_);
    if (format_ == QAudioFormat::Float) {
        std::copy(frames_.begin(), frames_.end(), reinterpret_cast<float*>(data));
    } else {
        std::transform(frames_.begin(), frames_.end(), reinterpret_cast<qint16*>(data),
                       [](float s) { return static_cast<qint16>(s * 32767.0f); });
    }
    return sounded;
}

bool SoundMailbox::opened() {
    State opening = State::Opening;
    return state_.compare_exchange_strong(opening, State::Playing);
}

void SoundMailbox::stopWaitingToOpen() {
    State opening = State::Opening;
    if (state_.compare_exchange_strong(opening, State::Silent)) {
        tellNoSound(NoAnswer);
    }
}

void SoundMailbox::silence(const QString& reason) {
    if (state_.exchange(State::Silent) != State::Silent) {
        tellNoSound(reason);
    }
}

SoundMailbox::Posted SoundMailbox::post(const SoundRequest& sound) {
    const std::lock_guard lock(mutex_);
    if (waiting_.size() >= MostSoundsWaiting) {
        return Posted::Refused;
    }
    waiting_.push_back(sound);
    return waiting_.size() == 1 ? Posted::First : Posted::Behind;
}

std::vector<SoundRequest> SoundMailbox::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(waiting_, {});
}

// The sound's thread and the game's meet only in the mailbox, and in the thread's start and end:
// the sink opens as the thread starts, not by a call posted to it.
SoundOutput::SoundOutput()
    : mailbox_(std::make_shared<SoundMailbox>()), thread_(std::make_unique<QThread>()),
      sink_(new SoundSink(mailbox_)) {
    quietenTheSoundBackend();
    thread_->setObjectName("sound");
    sink_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::started, sink_, &SoundSink::open, Qt::DirectConnection);
    connect(thread_.get(), &QThread::finished, sink_, &QObject::deleteLater);
    thread_->start();
    QTimer::singleShot(AnswerWait, this, [this] { mailbox_->stopWaitingToOpen(); });
}

SoundOutput::~SoundOutput() {
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(EndWait))) {
        thread_.release(); // held up in the sound server: the process ends without it
    }
}

void SoundSink::open() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        fail("no sound output found");
        return;
    }
    QAudioFormat format = formatOf(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) {
        format = formatOf(QAudioFormat::Int16);
    }
    stream_ = std::make_unique<MixerStream>(format.sampleFormat(),
                                            format.framesForDuration(BufferMicroseconds));
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(format.bytesForDuration(BufferMicroseconds));
    connect(stream_.get(), &MixerStream::quietened, this, &SoundSink::sleepOnACushion,
            Qt::QueuedConnection);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &SoundSink::stayAsleep,
            Qt::QueuedConnection);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &SoundSink::noticeLoss,
            Qt::QueuedConnection);
    sink_->start(stream_.get());
    if (sink_->state() == QAudio::StoppedState) {
        fail(QString("%1 cannot be opened").arg(device.description()));
        return;
    }
    if (!mailbox_->opened()) {
        sink_.reset(); // too late: the player has been told there is no sound
    }
}

void SoundOutput::play(const SoundRequest& sound) {
    if (!mailbox_->playing()) {
        return;
    }
    switch (mailbox_->post(sound)) {
    case SoundMailbox::Posted::First:
        // By name, so that Qt alone makes up the call: the sound's thread reads nothing of this
        // thread's but the mailbox, behind a lock that a race checker sees.
        QMetaObject::invokeMethod(sink_, "playPosted", Qt::QueuedConnection);
        break;
    case SoundMailbox::Posted::Behind: // taken with the first
        break;
    case SoundMailbox::Posted::Refused:
        mailbox_->silence(NoAnswer);
        break;
    }
}

void SoundSink::playPosted() {
    for (const SoundRequest& sound : mailbox_->take()) {
        play(sound);
    }
}

void SoundSink::play(const SoundRequest& sound) {
    if (!sink_ || !mailbox_->playing()) {
        return;
    }
    if (!stream_->add(synthesise(sound))) {
        mailbox_->silence(NoAnswer);
        return;
    }
    if (asleep_) {
        asleep_ = false;
        sink_->resume();
    }
}

// Once the last sound has played, the buffer is let down to a cushion of silence, then the sink
// sleeps: no pulls, no wake-ups. Woken, it plays the cushion while it waits to pull the next sound,
// and the sound follows it without a gap: a buffer run dry would cut off the sound's start.
void SoundSink::sleepOnACushion() {
    if (!sink_ || asleep_ || !stream_->quiet()) {
        return;
    }
    const qint64 buffered = sink_->bufferSize() - sink_->bytesFree();
    const QAudioFormat format = sink_->format();
    stream_->lowerBuffer(buffered > format.bytesForDuration(HighestCushionMicroseconds));
    if (buffered >= format.bytesForDuration(LowestCushionMicroseconds) &&
        buffered <= format.bytesForDuration(HighestCushionMicroseconds)) {
        asleep_ = true;
        sink_->suspend();
    }
}

// The sink reports an underrun as it happens, also once it is asleep, and turns idle: awake
// for Qt, but with nothing to wake it.
void SoundSink::stayAsleep(QAudio::State state) {
    if (sink_ && asleep_ && state == QAudio::IdleState) {
        sink_->suspend();
    }
}

void SoundSink::noticeLoss(QAudio::State state) {
    if (sink_ && state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        fail("the sound output was lost");
    }
}

void SoundSink::fail(const QString& reason) {
    mailbox_->silence(reason);
    if (sink_) {
        sink_.release()->deleteLater(); // maybe in the midst of its own signal
    }
}

} // namespace zappling
