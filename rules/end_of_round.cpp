#include "rules/end_of_round.h"

#include <string>
#include <string_view>

#include "rules/names.h"
#include "toolkit/game.h"
#include "toolkit/runtime.h"

namespace zappling {

namespace {

using namespace names;

constexpr char LineBreak = '\r'; // a message box starts a new line at character 13
constexpr std::string_view Congratulation = "Herzlichen Glückwunsch, Sie haben es geschafft.";
constexpr std::string_view ScoreLead = "Ihre Highscore beträgt 10-";
constexpr std::string_view PlayAgain = "Wollen Sie noch ein Spiel?";
constexpr std::string_view Title = "Congratulations";

// Kills minus misses, each count read from its box.
double readScore(const Scene& form) {
    const std::string missCount = form.text(E_Missed);
    const std::string killCount = form.text(E_Killed);
    const double kills = TextToNumber(killCount);
    const double misses = TextToNumber(missCount);
    return Checked(kills - misses);
}

std::string prompt(std::string_view missText, double score) {
    std::string text(Congratulation);
    text += LineBreak;
    text += ScoreLead;
    text += missText;
    text += " = ";
    text += SignedNumberText(score);
    text += LineBreak;
    text += PlayAgain;
    return text;
}

} // namespace

void GameOver(Game& game) {
    // The prompt shows the miss count's own text; the score reads the box again, for a number.
    const std::string missText = game.form.text(E_Missed);
    if (game.MessageBox(prompt(missText, readScore(game.form)), Buttons::YesNo, Title) ==
        Answer::No) {
        game.EndProgram();
    }
    // Whatever ticks did while the dialog was open, the next round starts from a clear field.
    for (std::string_view picture : {Bild1, Bild2, Bild3, Killed}) {
        game.form.setVisible(picture, false);
    }
    game.form.setText(E_Killed, NumberToText(0));
    game.form.setText(E_Missed, NumberToText(0));
}

} // namespace zappling
