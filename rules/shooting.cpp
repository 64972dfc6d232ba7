#include "rules/shooting.h"

#include <string>
#include <string_view>

#include "rules/ammunition.h"
#include "rules/counting.h"
#include "rules/end_of_round.h"
#include "rules/names.h"
#include "toolkit/game.h"
#include "toolkit/runtime.h"

namespace zappling {

namespace {

using namespace names;

constexpr std::string_view KillsPerRound = "10";

// Takes one shot's ammunition; false when the gun is empty and only its click is heard.
bool fireShot(Game& game) {
    const float ammunition = game.form.width(S_Bullets);
    if (!(ammunition > EmptyGun)) {
        game.Play(Cue::GunEmpty);
        return false;
    }
    game.form.setWidth(S_Bullets, Checked(ammunition - ShotCost));
    return true;
}

// The marker takes the dead bird's place; the bird's timer is left alone, so the bird comes
// back at the end of the second in which it came up.
void shootBird(Game& game, std::string_view bird, int number) {
    if (!fireShot(game)) {
        return;
    }
    game.Play(Cue::BirdShot, bird, number);
    game.form.setVisible(bird, false);
    game.form.setLeft(Killed, game.form.left(bird));
    game.form.setTop(Killed, game.form.top(bird));
    game.form.setVisible(Killed, true);
    addOneTo(game.form, E_Killed);
    if (game.form.text(E_Killed) == KillsPerRound) {
        GameOver(game);
    }
}

// A shot at the field or at the marker is wasted: it costs ammunition and counts nowhere.
void wastedShot(Game& game) {
    if (fireShot(game)) {
        game.Play(Cue::ShotWasted);
    }
}

} // namespace

void B_Reload_Click(Game& game) {
    const float ammunition = game.form.width(S_Bullets);
    game.form.setWidth(S_Bullets,
                       ammunition < ReloadLimit ? Checked(ammunition + ReloadStep) : FullBar);
    game.Play(Cue::GunLoaded);
}

void Bild1_Click(Game& game) { shootBird(game, Bild1, 1); }
void Bild2_Click(Game& game) { shootBird(game, Bild2, 2); }
void Bild3_Click(Game& game) { shootBird(game, Bild3, 3); }

void Form_Click(Game& game) { wastedShot(game); }
void Killed_Click(Game& game) { wastedShot(game); }

} // namespace zappling
