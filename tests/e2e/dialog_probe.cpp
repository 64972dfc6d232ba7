// A window whose every press opens the game's Yes/No dialog, saying on standard output when it
// asks and when the dialog came back; No ends the program as the game's No does. Lets a test
// answer the real dialog, or press and close the window while it is open.
#include "toolkit/qt/game_application.h"

#include <array>
#include <cstdio>

#include "toolkit/game.h"
#include "toolkit/qt/start.h"

using namespace zappling;

namespace {

constexpr SceneDefinition probe{
    .window = {.kind = Kind::Form,
               .name = "Probe",
               .width = 4500,
               .height = 3000,
               .text = "Dialog probe"},
    .windowEventSource = "Form",
    .background = 0xFFFFFF,
    .elements = {},
};

void askAndTell(Game& game) {
    std::puts("asking");
    std::fflush(stdout);
    if (game.MessageBox("Play on?", Buttons::YesNo, "Question") == Answer::No) {
        game.EndProgram();
    }
    std::puts("the dialog came back");
    std::fflush(stdout);
}

constexpr std::array<Route, 1> routes{{{"Form", Event::Click, "Form_Click", askAndTell}}};

} // namespace

int main(int argc, char* argv[]) {
    GameApplication app(argc, argv);
    Start(probe, routes);
}
