#include "rules/bird_cycle.h"

#include <cstdint>
#include <string_view>

#include "rules/counting.h"
#include "rules/names.h"
#include "toolkit/game.h"
#include "toolkit/runtime.h"

namespace zappling {

namespace {

using namespace names;

constexpr std::int32_t UpTime = 1000;   // ms a bird stays up unless it is shot, at the player's
                                        // fastest pace
constexpr double LongestRest = 10000.0; // ms a bird that got away may stay away

// A bird's picture and timer, and its number: the first, second or third, which its sound tells.
struct Bird {
    std::string_view picture;
    std::string_view timer;
    int number;
};

// Up for its whole second and not hit: the bird got away.
void birdGetsAway(Game& game, const Bird& bird) {
    game.Play(Cue::BirdGone, bird.picture, bird.number);
    game.form.setVisible(bird.picture, false);
    const double rest = Checked(static_cast<double>(game.NextRandom()) * LongestRest);
    game.form.setInterval(bird.timer, RoundToLong(rest));
    addOneTo(game.form, E_Missed);
}

// Anywhere in the window's outer size: near the right and bottom edges part of the bird is cut
// off, as the player would expect of a bird half behind the frame.
void birdAppears(Game& game, const Bird& bird) {
    const float windowWidth = game.form.width(F_Zappling);
    const float birdWidth = game.form.width(bird.picture);
    game.form.setLeft(bird.picture, Checked(game.NextRandom() * (windowWidth - birdWidth)));
    const float windowHeight = game.form.height(F_Zappling);
    const float birdHeight = game.form.height(bird.picture);
    game.form.setTop(bird.picture, Checked(game.NextRandom() * (windowHeight - birdHeight)));
    game.form.setVisible(bird.picture, true);
    game.Play(Cue::BirdUp, bird.picture, bird.number);
    game.form.setInterval(bird.timer, UpTime * game.Pace());
}

void birdTimerTicks(Game& game, const Bird& bird) {
    if (game.form.visible(bird.picture)) {
        birdGetsAway(game, bird);
    } else {
        birdAppears(game, bird);
    }
}

} // namespace

void Ti_Bild1_Timer(Game& game) { birdTimerTicks(game, {Bild1, Ti_Bild1, 1}); }
void Ti_Bild2_Timer(Game& game) { birdTimerTicks(game, {Bild2, Ti_Bild2, 2}); }
void Ti_Bild3_Timer(Game& game) { birdTimerTicks(game, {Bild3, Ti_Bild3, 3}); }

// The marker timer runs freely: a marker stays until its next tick, however soon that comes.
void Timer1_Timer(Game& game) { game.form.setVisible(Killed, false); }

} // namespace zappling
