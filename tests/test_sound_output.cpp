// The stream that the desktop's audio sink pulls the game's sounds from: what a pull gives, in
// either sample format, and when it lets the sink's buffer sink and the sink sleep; the media
// backend left to the user.
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "toolkit/qt/sound_output.h"

using namespace zappling;

namespace {

constexpr qint64 BufferFrames = 100;
constexpr qint64 Pull = 40; // frames a pull asks for

// A sound of `frames` frames, each `left` and `right`.
Sound steady(std::size_t frames, float left, float right) {
    return {std::vector<float>(frames, left), std::vector<float>(frames, right)};
}

qint64 bytesPerFrame(QAudioFormat::SampleFormat format) {
    return 2 * (format == QAudioFormat::Float ? sizeof(float) : sizeof(qint16));
}

// One pull of `frames` frames: the frames given.
qint64 pull(MixerStream& stream, QAudioFormat::SampleFormat format, qint64 frames = Pull) {
    std::vector<char> data(frames * bytesPerFrame(format));
    return stream.read(data.data(), static_cast<qint64>(data.size())) / bytesPerFrame(format);
}

// One pull of float frames: the sum of its left channel.
double pullLeftSum(MixerStream& stream) {
    std::vector<float> frames(2 * Pull);
    stream.read(reinterpret_cast<char*>(frames.data()), frames.size() * sizeof(float));
    double sum = 0;
    for (std::size_t i = 0; i < frames.size(); i += 2) {
        sum += frames[i];
    }
    return sum;
}

} // namespace

class SoundOutputTest : public QObject {
    Q_OBJECT

private slots:
    void aPullGivesTheMixedFramesInTheSinksFormat_data() {
        QTest::addColumn<QAudioFormat::SampleFormat>("format");
        QTest::addColumn<QByteArray>("firstFrame"); // left, right
        const float floats[] = {0.5f, -0.25f};
        const qint16 shorts[] = {16383, -8191};
        QTest::newRow("float") << QAudioFormat::Float
                               << QByteArray(reinterpret_cast<const char*>(floats), sizeof floats);
        QTest::newRow("16 bit") << QAudioFormat::Int16
                                << QByteArray(reinterpret_cast<const char*>(shorts), sizeof shorts);
    }

    void aPullGivesTheMixedFramesInTheSinksFormat() {
        QFETCH(QAudioFormat::SampleFormat, format);
        QFETCH(QByteArray, firstFrame);
        MixerStream stream(format, BufferFrames);
        stream.add(steady(Pull, 0.25f, -0.125f));
        stream.add(steady(Pull, 0.25f, -0.125f)); // overlapping: mixed, not queued
        QByteArray pulled(Pull * bytesPerFrame(format), '\x55');
        QCOMPARE(stream.read(pulled.data(), pulled.size()), pulled.size());
        QCOMPARE(pulled.left(firstFrame.size()), firstFrame);
        QCOMPARE(pulled.right(firstFrame.size()), firstFrame);
        QCOMPARE(stream.read(pulled.data(), pulled.size()), pulled.size());
        QCOMPARE(pulled, QByteArray(pulled.size(), '\0')); // over: silence
    }

    // Quiet once the last sound has been followed by a buffer's worth of silence: only then has
    // it left the sink's buffer.
    void quietOnlyOnceTheLastSoundHasLeftTheBuffer() {
        MixerStream stream(QAudioFormat::Float, BufferFrames);
        QSignalSpy quietPulls(&stream, &MixerStream::quietened);
        stream.add(steady(Pull, 0.1f, 0.1f));
        QVERIFY(!stream.quiet());
        qint64 silence = 0;
        pull(stream, QAudioFormat::Float); // the sound
        while (silence < BufferFrames) {
            QVERIFY(!stream.quiet());
            silence += pull(stream, QAudioFormat::Float);
        }
        QVERIFY(stream.quiet());
        QCOMPARE(quietPulls.count(), 0);
        pull(stream, QAudioFormat::Float);
        QCOMPARE(quietPulls.count(), 1);
        stream.add(steady(Pull, 0.1f, 0.1f));
        QVERIFY(!stream.quiet());
    }

    // A sink that has stopped pulling, held up in a server that does not answer, lets no more
    // sounds pile up than a game could ever overlap; pulled again, it takes them again.
    void soundsStopPilingUpOnceTheSinkStopsPulling() {
        MixerStream stream(QAudioFormat::Float, BufferFrames);
        const auto aSound = [] { return steady(Pull, 0.01f, 0.01f); };
        constexpr int Plenty = 1000;
        int taken = 0;
        while (taken < Plenty && stream.add(aSound())) {
            ++taken;
        }
        QVERIFY(taken >= 8); // three birds showing, going and shot, and a reload, at once
        QCOMPARE(taken, int(MostSoundsWaiting));
        pull(stream, QAudioFormat::Float);
        QVERIFY(stream.add(aSound()));
    }

    // The sink may pull from a thread of its own while the sound's thread adds: every sound added
    // is played, once and whole.
    void soundsAddedWhileAnotherThreadPullsAreEachPlayedOnce() {
        MixerStream stream(QAudioFormat::Float, BufferFrames);
        constexpr int Sounds = 200;
        constexpr float Level = 0.001f; // so many overlapping stay far from the clamp
        std::atomic<bool> allAdded = false;
        std::thread adder([&] {
            for (int added = 0; added < Sounds;) {
                if (stream.add(steady(Pull, Level, Level))) {
                    ++added;
                } else {
                    std::this_thread::yield(); // refused while full: the puller makes room
                }
            }
            allAdded = true;
        });
        double played = 0;
        while (!allAdded || !stream.quiet()) {
            played += pullLeftSum(stream);
        }
        adder.join();
        QCOMPARE(qRound(played / (Level * Pull)), Sounds);
    }

    // Asked to lower the buffer, a quiet pull gives half the silence asked for, never none (an
    // empty pull would stop the sink for good); a pull with a sound in it gives all.
    void loweringHalvesOnlyQuietPulls_data() {
        QTest::addColumn<bool>("sounding");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("given");
        QTest::newRow("quiet") << false << Pull << Pull / 2;
        QTest::newRow("quiet, one frame asked") << false << qint64(1) << qint64(1);
        QTest::newRow("a sound") << true << Pull << Pull;
    }

    void loweringHalvesOnlyQuietPulls() {
        QFETCH(bool, sounding);
        QFETCH(qint64, asked);
        QFETCH(qint64, given);
        MixerStream stream(QAudioFormat::Int16, BufferFrames);
        while (!stream.quiet()) {
            pull(stream, QAudioFormat::Int16);
        }
        stream.lowerBuffer(true);
        if (sounding) {
            stream.add(steady(Pull, 0.1f, 0.1f));
        }
        QCOMPARE(pull(stream, QAudioFormat::Int16, asked), given);
        stream.lowerBuffer(false);
        QCOMPARE(pull(stream, QAudioFormat::Int16, asked), asked);
    }

    // No media backend unless the user names one: a null value is a variable that is not set.
    void aMediaBackendNamedByTheUserStays_data() {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QByteArray>("loaded");
        QTest::newRow("none named") << QByteArray() << QByteArray("none");
        QTest::newRow("ffmpeg") << QByteArray("ffmpeg") << QByteArray("ffmpeg");
        QTest::newRow("gstreamer") << QByteArray("gstreamer") << QByteArray("gstreamer");
    }
    void aMediaBackendNamedByTheUserStays() {
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, loaded);
        constexpr const char* Backend = "QT_MEDIA_BACKEND";
        const QByteArray before = qgetenv(Backend);
        const bool wasSet = qEnvironmentVariableIsSet(Backend);
        const auto restore =
            qScopeGuard([&] { wasSet ? qputenv(Backend, before) : qunsetenv(Backend); });
        named.isNull() ? qunsetenv(Backend) : qputenv(Backend, named);
        detail::loadNoMediaBackend();
        QCOMPARE(qgetenv(Backend), loaded);
    }
};

QTEST_GUILESS_MAIN(SoundOutputTest)
#include "test_sound_output.moc"
