// Measures the real game against the floor program on the X server of $DISPLAY, in the same
// run and taking turns with it: start-up to the first frame that shows everything, peak memory
// 1.5 s after start, and press to screen. Then the CPU time of 60 s of unattended play. Prints
// the table's header, then one row per figure: the other benchmarks add their rows below.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/layout.h"
#include "bench/processes.h"
#include "bench/sound_server.h"
#include "bench/table.h"
#include "bench/x_pixels.h"

namespace {

using Clock = RunningProgram::Clock;
using namespace layout;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pause(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

const Area KilledCaptionShown{KilledCaption, Area::SomeDark};
const Area LoadGunCaptionShown{LoadGunCaption, Area::SomeDark};
const Area BarShown{BarInside, Area::AllBlack};
const Area DrawnField{FieldCorner, Area::AllWhite};

// Everything the game shows at start: both captions, both counters, the button with its
// caption, the bar and its frame, on the white field.
const std::vector<Area> WholeGame{
    KilledCaptionShown,
    {MissedCaption, Area::SomeDark},
    {KilledCount, Area::SomeDark},
    {MissedCount, Area::SomeDark},
    LoadGunCaptionShown,
    BarShown,
    {BarFrameEdge, Area::SomeBlack},
    DrawnField,
};
// Everything the floor shows: its line of text and the bar, and its push button if it has one.
const std::vector<Area> WholeFloor{KilledCaptionShown, BarShown, DrawnField};
const std::vector<Area> WholeFloorWithButton{KilledCaptionShown, LoadGunCaptionShown, BarShown,
                                             DrawnField};

struct Program {
    std::vector<std::string> command;
    std::vector<Area> whole; // what its first whole frame shows
};

struct FirstFrame {
    double ms; // from the program's start
    Window window;
};

constexpr double ShowingTimeoutMs = 10000;

// Throws when the program has shown no whole frame 10 s after its start.
FirstFrame firstWholeFrame(XServer& screen, const RunningProgram& running, const Program& program) {
    std::optional<Window> found;
    while (msSince(running.started()) < ShowingTimeoutMs) {
        if (!found) {
            found = screen.windowOf(running.pid());
        }
        if (found && screen.showsAll(*found, program.whole)) {
            return {msSince(running.started()), *found};
        }
        pause(0.1);
    }
    throw std::runtime_error(program.command[0] + " showed no whole first frame");
}

// Time from a click to the first frame in which the bar's tip shows `black` (or not).
double clickToScreen(XServer& screen, Window window, Point at, bool black) {
    constexpr double TimeoutMs = 1000;
    const Area tip{{BarTip.x, BarTip.y, 1, 1}, Area::AllBlack};
    const auto clicked = Clock::now();
    screen.click(window, at);
    while (screen.shows(window, tip) != black) {
        if (msSince(clicked) > TimeoutMs) {
            throw std::runtime_error(black ? "no longer bar came" : "no shorter bar came");
        }
    }
    const double took = msSince(clicked);
    pause(60);
    return took;
}

struct Pair {
    std::vector<double> game, floor;
    std::vector<double>& of(bool isGame) { return isGame ? game : floor; }
};

constexpr int Runs = 21;

void measureStartup(XServer& screen, const Program& game, const Program& floor) {
    Pair startup;
    for (int run = 0; run < Runs; ++run) {
        for (const Program* p : {&game, &floor}) {
            RunningProgram running(p->command);
            startup.of(p == &game).push_back(firstWholeFrame(screen, running, *p).ms);
        }
    }
    printComparison("Start-up to the whole first frame", "ms", startup.game, startup.floor, 1.15);
}

void measureMemory(const Program& game, const Program& floor) {
    Pair memory;
    for (int run = 0; run < Runs / 2; ++run) {
        for (const Program* p : {&game, &floor}) {
            RunningProgram running(p->command);
            pause(1500 - msSince(running.started()));
            memory.of(p == &game).push_back(running.peakMemoryMiB());
        }
    }
    printComparison("Peak memory (VmHWM) at 1.5 s", "MiB", memory.game, memory.floor, 1.10);
}

constexpr int WindowSpacing = 640; // no window manager: every window opens at the same corner

// A program whose window stands in a row with the others, to be pressed in turns with them, and
// the times of its presses.
struct PressedWindow {
    PressedWindow(XServer& screen, const Program& program, int column)
        : running(program.command), window(firstWholeFrame(screen, running, program).window) {
        screen.move(window, WindowSpacing * column, 0);
    }

    RunningProgram running;
    Window window;
    std::vector<double> longer, shorter;
};

// The windows side by side, pressed in turns so that all see the same load: "Load Gun" (the bar
// grows to full), then the field (a shot takes it back), each playing its sounds to a sound server
// of the bench's own. The game's press on the field is held against the floor, whose press plays
// a tone made on a thread of its own; its press on "Load Gun", which goes through Qt's stock push
// button, against the floor with a stock push button there.
void measurePresses(XServer& screen, const Program& game, const Program& floor,
                    const Program& floorWithButton) {
    const OwnSoundServer sound;
    PressedWindow gameWindow(screen, game, 0);
    PressedWindow floorWindow(screen, floor, 1);
    PressedWindow buttonFloorWindow(screen, floorWithButton, 2);
    pause(1000);

    for (int press = 0; press < 2 * Runs; ++press) {
        for (PressedWindow* p : {&gameWindow, &floorWindow, &buttonFloorWindow}) {
            p->longer.push_back(clickToScreen(screen, p->window, LoadGunPress, true));
            p->shorter.push_back(clickToScreen(screen, p->window, FieldPress, false));
        }
    }
    printComparison("Press on the field to a shorter bar, with sound", "ms", gameWindow.shorter,
                    floorWindow.shorter, 1.05, 2.0);
    printComparison("Press on Load Gun to a longer bar, with sound", "ms", gameWindow.longer,
                    buttonFloorWindow.longer, 1.05, 2.0);
}

void measureIdle(XServer& screen, const Program& game) {
    RunningProgram idle(game.command);
    firstWholeFrame(screen, idle, game);
    const double before = idle.cpuSeconds();
    pause(60000);
    const double percent = (idle.cpuSeconds() - before) / 60.0 * 100.0;
    printFigure("CPU time, 60 s of unattended play", "% of a core", {percent}, 0.0, 0.5, "<= 0.5");
}

void measure(const std::vector<std::string>& asked, const Program& game, const Program& floor,
             const Program& floorWithButton) {
    const auto wanted = [&](const char* figure) {
        return asked.empty() || std::find(asked.begin(), asked.end(), figure) != asked.end();
    };
    XServer screen;
    printTableHeader();
    if (wanted("startup")) {
        measureStartup(screen, game, floor);
    }
    if (wanted("memory")) {
        measureMemory(game, floor);
    }
    if (wanted("press")) {
        measurePresses(screen, game, floor, floorWithButton);
    }
    if (wanted("idle")) {
        measureIdle(screen, game);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: window_bench <zappling> <floor> [startup|memory|press|idle]...\n");
        return 2;
    }
    const Program game{{argv[1]}, WholeGame};
    const Program floor{{argv[2]}, WholeFloor};
    const Program floorWithButton{{argv[2], "--push-button"}, WholeFloorWithButton};
    try {
        measure({argv + 3, argv + argc}, game, floor, floorWithButton);
    } catch (const std::exception& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "window_bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
