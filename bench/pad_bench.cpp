// What a connected pad costs the game at rest: the real scene, rules and Qt binding, nobody
// playing, with one of SDL's virtual pads plugged in and nothing pressed, against no pad. The
// two take turns, so that the figures hold on a shared machine whose load drifts.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <ctime>
#include <vector>

#include <SDL.h>

#include "bench/table.h"
#include "scene/zappling_scene.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;

namespace {

constexpr int Turns = 5;
constexpr int TurnLength = 10000; // ms

double cpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void play(int ms) {
    QEventLoop playing;
    QTimer::singleShot(ms, &playing, &QEventLoop::quit);
    playing.exec();
}

// The process's CPU time over one turn of play, in % of a core.
double cpuPercentOfATurn() {
    const double before = cpuSeconds();
    play(TurnLength);
    return (cpuSeconds() - before) / (TurnLength / 1000.0) * 100.0;
}

// A virtual pad plugged in, and the game's reader told of it, as the input devices would tell
// it of a real one; unplugged, SDL stops with the reader.
double cpuPercentWithAPad(QtBinding& game) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    game.gamepads().lookForPads();
    if (device < 0 || !game.gamepads().reading()) {
        qFatal("pad_bench: the virtual pad was not taken: %s", SDL_GetError());
    }
    const double percent = cpuPercentOfATurn();
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    while (game.gamepads().reading()) {
        play(1);
    }
    return percent;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QtBinding game(zapplingScene(), zapplingRoutes());
    game.show();
    std::vector<double> withoutPad, withPad;
    for (int turn = 0; turn < Turns; ++turn) {
        withoutPad.push_back(cpuPercentOfATurn());
        withPad.push_back(cpuPercentWithAPad(game));
    }
    printFigure("CPU time at rest, no pad", "% of a core", withoutPad, 0.0, 0.5, "<= 0.5");
    printFigure("CPU time at rest, a pad connected, nothing pressed", "% of a core", withPad, 0.0,
                0.5, "<= 0.5");
    return 0;
}
