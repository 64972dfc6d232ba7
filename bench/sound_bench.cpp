// How soon a bird is heard: the real scene, rules and Qt binding, playing to a sound server of the
// bench's own (tests/e2e/sound_server.sh) whose monitor is recorded as it plays. From the tick that
// shows a bird, and plays its sound, to the sound's first loud sample at the monitor, as the
// recording delivers it: the recording's own few milliseconds are counted in. Nobody shoots, so
// the birds come and go as they do for a player who waits; only a bird heard after a silence
// counts, as a sound that overlaps another has no start of its own to time.
#include <QApplication>
#include <QTimer>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bird_timers.h"
#include "bench/processes.h"
#include "bench/sound_server.h"
#include "bench/table.h"
#include "rules/bird_cycle.h"
#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "toolkit/game.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t BirdsHeard = 20;
constexpr int RecordedChannels = 2;
constexpr int LoudSample = 64;                                 // of 32767: the sound has started
constexpr auto SilenceBefore = std::chrono::milliseconds(100); // before a sound that counts
constexpr auto LongestWait = std::chrono::milliseconds(500);   // a bird's sound comes sooner
constexpr auto RecordingSettles = std::chrono::seconds(1);     // from its first chunk
constexpr std::array<std::string_view, 3> Birds{names::Bild1, names::Bild2, names::Bild3};

std::mutex heardMutex;
std::vector<Clock::time_point> soundsStarted; // after a silence, at the monitor
std::vector<Clock::time_point> birdsUp;
// The recording delivers its frames: the monitor's first chunks come late, and a sound among
// them would be timed late by that.
std::atomic<bool> recordingStarted = false;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Reads the monitor's frames as they come, and notes when each sound after a silence started:
// when its chunk came, less the frames after it in the chunk.
void listen(const std::filesystem::path& monitor) {
    std::ifstream recording(monitor, std::ios::binary);
    std::array<std::int16_t, 256 * RecordedChannels> chunk;
    Clock::duration quiet = SilenceBefore;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / SampleRate));
    while (recording.read(reinterpret_cast<char*>(chunk.data()), sizeof chunk)) {
        const Clock::time_point came = Clock::now();
        recordingStarted = true;
        const std::size_t frames = chunk.size() / RecordedChannels;
        for (std::size_t i = 0; i < frames; ++i) {
            const bool loud = std::abs(chunk[2 * i]) + std::abs(chunk[2 * i + 1]) > LoudSample;
            if (loud && quiet >= SilenceBefore) {
                const std::lock_guard lock(heardMutex);
                soundsStarted.push_back(came - static_cast<long>(frames - i) * frameTime);
            }
            quiet = loud ? Clock::duration::zero() : quiet + frameTime;
        }
    }
}

template <std::size_t Bird, Handler Tick> void timed(Game& game) {
    const Clock::time_point now = Clock::now();
    const bool wasUp = game.form.visible(Birds[Bird]);
    Tick(game);
    if (!wasUp) {
        const std::lock_guard lock(heardMutex);
        birdsUp.push_back(now);
    }
}

std::vector<Route> timedRoutes() {
    return routesWithBirdTimers(
        {timed<0, Ti_Bild1_Timer>, timed<1, Ti_Bild2_Timer>, timed<2, Ti_Bild3_Timer>});
}

// For each bird whose sound started after a silence: how long after the bird came up.
std::vector<double> delaysHeard() {
    const std::lock_guard lock(heardMutex);
    std::vector<double> delays;
    for (const Clock::time_point up : birdsUp) {
        for (const Clock::time_point started : soundsStarted) {
            if (started >= up && started - up < LongestWait) {
                delays.push_back(msBetween(up, started));
                break;
            }
        }
    }
    return delays;
}

// The game until enough birds were heard, and how soon each was.
std::vector<double> playUntilHeard(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::vector<Route> routes = timedRoutes();
    QtBinding game(zapplingScene(), routes);
    game.show();
    QTimer enough;
    QObject::connect(&enough, &QTimer::timeout, [] {
        if (delaysHeard().size() >= BirdsHeard) {
            QApplication::quit();
        }
    });
    enough.start(1000);
    QApplication::exec();
    std::vector<double> delays = delaysHeard();
    delays.resize(BirdsHeard);
    return delays;
}

} // namespace

int main(int argc, char* argv[]) {
    const OwnSoundServer server;
    const std::filesystem::path monitor = server.folder() / "monitor";
    mkfifo(monitor.c_str(), 0600);
    std::optional<RunningProgram> recorder(std::vector<std::string>{
        "/bin/sh", "-c",
        "exec parec --raw --format=s16le --rate=48000 --channels=2 --latency-msec=2 "
        "--device=out.monitor >" +
            monitor.string()});
    std::thread listening(listen, monitor);
    while (!recordingStarted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(RecordingSettles);
    const Stats delays = statsOf(playUntilHeard(argc, argv));
    recorder.reset(); // the recording ends, and with it the listening
    listening.join();

    printFigure("Bird up to its sound at the monitor, median of 20", "ms", {delays.median}, 0.0,
                50.0, "< 50");
    printFigure("Bird up to its sound at the monitor, worst of 20", "ms", {delays.max}, 0.0, 100.0,
                "< 100");
    return 0;
}
