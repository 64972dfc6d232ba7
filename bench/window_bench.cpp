// Measures the real game against the floor program on the X server of $DISPLAY, in the same
// run and alternating between the two: start-up to the first frame that shows everything,
// peak memory 1.5 s after start, and press to screen. Then the CPU time of 60 s of unattended
// play. Prints one table row per figure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/table.h"

extern char** environ; // handed on to the programs measured

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pause(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// What must be on screen, in window pixels.
struct Region {
    int x, y, width, height;
    enum { AllBlack, AllWhite, SomeDark, SomeBlack } holds;
};

// A window that X has mapped but the program has not drawn yet is black: the white field tells
// a drawn frame from it.
const Region WhiteField{540, 360, 40, 40, Region::AllWhite};

// Everything the game shows at start: both captions, both counters, the button with its
// caption, the bar and its frame, on the white field.
const std::vector<Region> WholeGame{
    {8, 8, 28, 13, Region::SomeDark},    {8, 32, 36, 13, Region::SomeDark},
    {56, 8, 41, 19, Region::SomeDark},   {56, 32, 41, 19, Region::SomeDark},
    {190, 38, 60, 14, Region::SomeDark}, {160, 10, 40, 13, Region::AllBlack},
    {147, 10, 1, 13, Region::SomeBlack}, WhiteField,
};
// Everything the floor shows: its line of text and the bar.
const std::vector<Region> WholeFloor{
    {8, 8, 28, 13, Region::SomeDark},
    {160, 10, 40, 13, Region::AllBlack},
    WhiteField,
};

constexpr int BarTipX = 282, BarTipY = 16; // inside a full bar, outside one a shot shorter
constexpr int LoadGunX = 220, LoadGunY = 44;
constexpr int FieldX = 300, FieldY = 14; // right of the bar's frame: the field

class XServer {
public:
    XServer() : display_(XOpenDisplay(nullptr)) {
        if (!display_) {
            std::fprintf(stderr, "window_bench: no X display\n");
            std::exit(1);
        }
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    }
    ~XServer() { XCloseDisplay(display_); }

    // The viewable top-level window of the process, if it has one yet.
    std::optional<Window> windowOf(pid_t pid) {
        Window root = DefaultRootWindow(display_), parent, *children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                if (pidOf(children[i]) == pid && viewable(children[i])) {
                    found = children[i];
                }
            }
            XFree(children);
        }
        return found;
    }

    bool shows(Window window, const Region& r) {
        XImage* image =
            XGetImage(display_, window, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
        if (!image) {
            return false;
        }
        int black = 0, white = 0, dark = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const int sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                black += p == 0;
                white += (p & 0xFFFFFF) == 0xFFFFFF;
                dark += sum < 3 * 128;
            }
        }
        XDestroyImage(image);
        switch (r.holds) {
        case Region::AllBlack:
            return black == r.width * r.height;
        case Region::AllWhite:
            return white == r.width * r.height;
        case Region::SomeDark:
            return dark > 0;
        case Region::SomeBlack:
            return black > 0;
        }
        return false;
    }

    bool showsAll(Window window, const std::vector<Region>& regions) {
        return std::all_of(regions.begin(), regions.end(),
                           [&](const Region& r) { return shows(window, r); });
    }

    // A click: press and release at once, as a push button fires on the release.
    void click(Window window, int x, int y) {
        Window child;
        int rootX = 0, rootY = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
    }

    void move(Window window, int x, int y) {
        XMoveWindow(display_, window, x, y);
        XSync(display_, False);
    }

private:
    pid_t pidOf(Window window) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        pid_t pid = -1;
        if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data && items == 1) {
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
        return pid;
    }

    bool viewable(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display_, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    Display* display_;
    Atom pidAtom_;
};

struct Program {
    std::string path;
    const std::vector<Region>* whole;
};

class Running {
public:
    explicit Running(const std::string& path) : started_(Clock::now()) {
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "window_bench: cannot start %s\n", path.c_str());
            std::exit(1);
        }
    }
    ~Running() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

    // Milliseconds from exec until every region shows, or nullopt after 10 s.
    std::optional<double> untilShown(XServer& screen, const std::vector<Region>& regions,
                                     Window* window = nullptr) {
        std::optional<Window> found;
        while (msSince(started_) < 10000) {
            if (!found) {
                found = screen.windowOf(pid_);
            }
            if (found && screen.showsAll(*found, regions)) {
                if (window) {
                    *window = *found;
                }
                return msSince(started_);
            }
            pause(0.1);
        }
        return std::nullopt;
    }

    long status(const char* field) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(field, 0) == 0) {
                return std::stol(line.substr(line.find(':') + 1));
            }
        }
        return -1;
    }

    // User and system CPU time so far, in seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string skip;
        for (int i = 3; i < 14; ++i) {
            fields >> skip;
        }
        long user = 0, system = 0;
        fields >> user >> system;
        return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

// Time from a click to the first frame in which the bar's tip shows `black` (or not).
std::optional<double> clickToScreen(XServer& screen, Window window, int x, int y, bool black) {
    const Region tip{BarTipX, BarTipY, 1, 1, Region::AllBlack};
    const auto clicked = Clock::now();
    screen.click(window, x, y);
    std::optional<double> took;
    while (msSince(clicked) < 1000 && !took) {
        if (screen.shows(window, tip) == black) {
            took = msSince(clicked);
        }
    }
    pause(60);
    return took;
}

struct Pair {
    std::vector<double> game, floor;
    std::vector<double>& of(bool isGame) { return isGame ? game : floor; }
};

std::optional<double> required(std::optional<double> value, const char* what) {
    if (!value) {
        std::fprintf(stderr, "window_bench: %s did not come\n", what);
        std::exit(1);
    }
    return value;
}

constexpr int Runs = 21;

void measureStartup(XServer& screen, const Program& game, const Program& floor) {
    Pair startup;
    for (int run = 0; run < Runs; ++run) {
        for (const Program* p : {&game, &floor}) {
            Running program(p->path);
            startup.of(p == &game)
                .push_back(
                    *required(program.untilShown(screen, *p->whole), "the first whole frame"));
        }
    }
    printComparison("Start-up to the whole first frame", "ms", startup.game, startup.floor, 1.15);
}

void measureMemory(const Program& game, const Program& floor) {
    Pair memory;
    for (int run = 0; run < Runs / 2; ++run) {
        for (const Program* p : {&game, &floor}) {
            Running program(p->path);
            pause(1500 - msSince(program.started()));
            memory.of(p == &game).push_back(static_cast<double>(program.status("VmHWM")) / 1024.0);
        }
    }
    printComparison("Peak memory (VmHWM) at 1.5 s", "MiB", memory.game, memory.floor, 1.10);
}

// Both programs side by side, pressed in turns so that both see the same load: "Load Gun" (the
// bar grows to full), then the field (a shot takes it back), for the one and then the other.
void measurePresses(XServer& screen, const Program& game, const Program& floor) {
    Running gameRun(game.path);
    Window gameWindow = 0;
    required(gameRun.untilShown(screen, *game.whole, &gameWindow), "the game's first frame");
    Running floorRun(floor.path);
    Window floorWindow = 0;
    required(floorRun.untilShown(screen, *floor.whole, &floorWindow), "the floor's first frame");
    screen.move(floorWindow, 640, 0); // no window manager: both opened at the same corner
    pause(1000);

    Pair shorter, longer;
    for (int press = 0; press < 2 * Runs; ++press) {
        for (const bool isGame : {true, false}) {
            const Window window = isGame ? gameWindow : floorWindow;
            longer.of(isGame).push_back(
                *required(clickToScreen(screen, window, LoadGunX, LoadGunY, true), "a longer bar"));
            shorter.of(isGame).push_back(
                *required(clickToScreen(screen, window, FieldX, FieldY, false), "a shorter bar"));
        }
    }
    printComparison("Press on the field to a shorter bar", "ms", shorter.game, shorter.floor, 1.25,
                    2.0);
    printComparison("Press on Load Gun to a longer bar", "ms", longer.game, longer.floor, 1.25,
                    2.0);
}

void measureIdle(XServer& screen, const Program& game) {
    Running idle(game.path);
    required(idle.untilShown(screen, *game.whole), "the first whole frame");
    const double before = idle.cpuSeconds();
    pause(60000);
    const double percent = (idle.cpuSeconds() - before) / 60.0 * 100.0;
    printFigure("CPU time, 60 s of unattended play", "% of a core", {percent}, 0.0, 0.5, "<= 0.5");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: window_bench <zappling> <floor> [startup|memory|press|idle]...\n");
        return 2;
    }
    const std::vector<std::string> asked(argv + 3, argv + argc);
    const auto wanted = [&](const char* figure) {
        return asked.empty() || std::find(asked.begin(), asked.end(), figure) != asked.end();
    };
    const Program game{argv[1], &WholeGame};
    const Program floor{argv[2], &WholeFloor};
    XServer screen;
    if (wanted("startup")) {
        measureStartup(screen, game, floor);
    }
    if (wanted("memory")) {
        measureMemory(game, floor);
    }
    if (wanted("press")) {
        measurePresses(screen, game, floor);
    }
    if (wanted("idle")) {
        measureIdle(screen, game);
    }
    return 0;
}
