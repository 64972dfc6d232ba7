#include "rules/bird_cycle.h"

#include <cstdint>
#include <string_view>

#include "rules/counting.h"
#include "scene/names.h"
#include "toolkit/game.h"
#include "toolkit/runtime.h"

namespace zappling {

namespace {

using namespace names;

constexpr std::int32_t UpTime = 1000;   // ms a bird stays up unless it is shot, at the player's
                                        // fastest pace
constexpr double LongestRest = 10000.0; // ms a bird that got away may stay away

// Up for its whole second and not hit: the bird got away.
void birdGetsAway(Game& game, std::string_view bird, std::string_view timer) {
    game.Play(Cue::BirdGone, bird);
    game.form.setVisible(bird, false);
    const double rest = Checked(static_cast<double>(game.NextRandom()) * LongestRest);
    game.form.setInterval(timer, RoundToLong(rest));
    addOneTo(game.form, E_Missed);
}

// Anywhere in the window's outer size: near the right and bottom edges part of the bird is cut
// off, as the player would expect of a bird half behind the frame.
void birdAppears(Game& game, std::string_view bird, std::string_view timer) {
    const float windowWidth = game.form.width(F_Zappling);
    const float birdWidth = game.form.width(bird);
    game.form.setLeft(bird, Checked(game.NextRandom() * (windowWidth - birdWidth)));
    const float windowHeight = game.form.height(F_Zappling);
    const float birdHeight = game.form.height(bird);
    game.form.setTop(bird, Checked(game.NextRandom() * (windowHeight - birdHeight)));
    game.form.setVisible(bird, true);
    game.Play(Cue::BirdUp, bird);
    game.form.setInterval(timer, UpTime * game.Pace());
}

void birdTimerTicks(Game& game, std::string_view bird, std::string_view timer) {
    if (game.form.visible(bird)) {
        birdGetsAway(game, bird, timer);
    } else {
        birdAppears(game, bird, timer);
    }
}

} // namespace

void Ti_Bild1_Timer(Game& game) { birdTimerTicks(game, Bild1, Ti_Bild1); }
void Ti_Bild2_Timer(Game& game) { birdTimerTicks(game, Bild2, Ti_Bild2); }
void Ti_Bild3_Timer(Game& game) { birdTimerTicks(game, Bild3, Ti_Bild3); }

// The marker timer runs freely: a marker stays until its next tick, however soon that comes.
void Timer1_Timer(Game& game) { game.form.setVisible(Killed, false); }

} // namespace zappling
