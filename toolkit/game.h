#pragma once

#include <exception>
#include <string_view>

#include "toolkit/binding.h"
#include "toolkit/controls.h"
#include "toolkit/scene.h"
#include "toolkit/sound.h"
#include "toolkit/speech.h"

namespace zappling {

// What a handler works with: the window's elements and the runtime operations.
class Game {
public:
    Game(Scene& form, Binding& binding, RandomSource& random, Speech& speech,
         const PlayerSettings& settings)
        : form(form), binding_(binding), random_(random), speech_(speech), settings_(settings) {}

    Scene& form;

    float NextRandom() { return random_.next(); }

    // How many of the game's seconds a bird stays up: the player's own pace.
    int Pace() const { return settings_.pace; }

    // The cue as heard from where the element `from` is on the field, or from its middle; a
    // bird's cue tells which bird it is, the first, second or third. Silent while the dialog
    // waits, whose words are heard alone, and when the player has switched the sound off.
    void Play(Cue cue, std::string_view from = {}, int bird = 1);

    Answer MessageBox(std::string_view prompt, Buttons buttons, std::string_view title) {
        const Speech::WhileTheDialogWaits held(speech_);
        return binding_.messageBox(prompt, buttons, title);
    }

    [[noreturn]] void EndProgram() {
        binding_.endProgram();
        std::terminate(); // a binding that came back from ending the program is broken
    }

private:
    Binding& binding_;
    RandomSource& random_;
    Speech& speech_;
    const PlayerSettings& settings_;
};

} // namespace zappling
