#pragma once

#include <exception>
#include <string_view>

#include "toolkit/binding.h"
#include "toolkit/scene.h"
#include "toolkit/speech.h"

namespace zappling {

// What a handler works with: the window's elements and the runtime operations.
class Game {
public:
    Game(Scene& form, Binding& binding, RandomSource& random, Speech& speech)
        : form(form), binding_(binding), random_(random), speech_(speech) {}

    Scene& form;

    float NextRandom() { return random_.next(); }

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
};

} // namespace zappling
