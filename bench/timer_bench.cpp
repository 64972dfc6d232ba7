// How well the real window keeps the birds' time: the real scene, rules and Qt binding, with
// each bird timer's tick timed as it reaches its handler. Nobody shoots, so every bird that
// comes up gets away at its next tick, which should come 1000 ms later.
#include <QApplication>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "bench/bird_timers.h"
#include "bench/table.h"
#include "rules/bird_cycle.h"
#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "toolkit/game.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;

namespace {

constexpr std::size_t Appearances = 50;
constexpr std::array<std::string_view, 3> Birds{names::Bild1, names::Bild2, names::Bild3};

QElapsedTimer sinceBuilt; // started just before the scene is built
std::array<std::optional<double>, 3> upSince;
std::vector<double> upTimeErrors;
std::optional<double> firstTick;

template <std::size_t Bird, Handler Tick> void timed(Game& game) {
    const double now = static_cast<double>(sinceBuilt.nsecsElapsed()) / 1e6;
    const bool wasUp = game.form.visible(Birds[Bird]);
    Tick(game);
    if (!firstTick && Bird == 0) {
        firstTick = now;
    }
    if (wasUp && upSince[Bird]) {
        upTimeErrors.push_back(std::abs(now - *upSince[Bird] - 1000.0));
    }
    upSince[Bird] = wasUp ? std::nullopt : std::optional(now);
    if (upTimeErrors.size() == Appearances) {
        QApplication::quit();
    }
}

std::vector<Route> timedRoutes() {
    return routesWithBirdTimers(
        {timed<0, Ti_Bild1_Timer>, timed<1, Ti_Bild2_Timer>, timed<2, Ti_Bild3_Timer>});
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::vector<Route> routes = timedRoutes();
    sinceBuilt.start();
    QtBinding game(zapplingScene(), routes);
    game.show();
    QApplication::exec();

    const Stats errors = statsOf(upTimeErrors);
    printFigure("Bird up-time error, median of 50", "ms", {errors.median}, 0.0, 2.0, "<= 2");
    printFigure("Bird up-time error, worst of 50", "ms", {errors.max}, 0.0, 15.0, "<= 15");
    printFigure("First tick of Ti_Bild1 after the scene is built", "ms", {*firstTick}, 1495.0,
                1505.0, "1500 +- 5");
    return 0;
}
