// The game's own window, where a press on the field ends the round as a tenth kill does: shows
// the end-of-round dialog where and as large as the game shows it, without ten kills first. Its
// miss count is longer than a test's play ever gives, so that no real dialog comes out wider.
#include <array>

#include "rules/end_of_round.h"
#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "toolkit/game.h"
#include "toolkit/qt/game_application.h"
#include "toolkit/qt/start.h"

using namespace zappling;
using namespace zappling::names;

namespace {

void endTheRound(Game& game) {
    game.form.setText(E_Killed, "10");
    game.form.setText(E_Missed, "9999");
    GameOver(game);
}

constexpr std::array<Route, 1> routes{{{"Form", Event::Click, "Form_Click", endTheRound}}};

} // namespace

int main(int argc, char* argv[]) {
    GameApplication app(argc, argv);
    Start(zapplingScene(), routes);
}
