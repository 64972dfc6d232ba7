#pragma once

#include <string_view>

#include "toolkit/element.h"

namespace zappling {

enum class Buttons { YesNo };
enum class Answer { Yes, No };

// What the core needs from a windowing system: the real one (Qt) or the headless one of the tests.
class Binding {
public:
    virtual ~Binding() = default;

    // The window's outer size in twips, frame and title bar included, as it is right now.
    virtual float outerWidth() const = 0;
    virtual float outerHeight() const = 0;

    // A property of the element has just been written.
    virtual void changed(const Element& element, Property property) = 0;

    // Modal: returns only when the player has answered.
    virtual Answer messageBox(std::string_view prompt, Buttons buttons, std::string_view title) = 0;

    // Ends the program at once: no further event is delivered and no handler goes on.
    [[noreturn]] virtual void endProgram() = 0;

    // The default error report of a failure that ended a handler.
    virtual void reportError(std::string_view handler, std::string_view failure) = 0;
};

// One uniform generator for the whole program.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0; // in [0, 1)
};

} // namespace zappling
