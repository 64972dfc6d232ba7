#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/element.h"
#include "toolkit/keys.h"
#include "toolkit/sound.h"

namespace zappling {

enum class Buttons { YesNo };
enum class Answer { Yes, No };

// The player's keys as they are now: the table with the player's keys and buttons, the list of
// them in words (for a window's description), and whether the game wants every key, as it does
// while an action waits for its new one.
struct KeysNow {
    std::span<const KeyBinding> keys;
    std::string list;
    bool everyKeyWanted = false;
};

// What the core needs from a windowing system: the real one (Qt), the browser page, or the
// headless one of the tests.
//
// What is delivered when. A binding hands the Dispatcher the player's presses and clicks and
// calls Dispatcher::deliverDueTicks when its clock reaches the next tick due; the Dispatcher runs
// the routed handler of each to its end. Only a handler waiting for the dialog's answer may have
// another run meanwhile, a tick's, where the binding delivers ticks then.
// - A press or click arrives only between handlers: one that comes while a handler runs, also
//   while the handler waits for the dialog's answer, is dropped by the Dispatcher. The desktop
//   and the page also hold the window's input back themselves while the dialog waits, so that
//   nothing behind it looks pressed or takes the focus, and after the answer the focus is where
//   it was: test_window's whileTheDialogWaitsTheWindowTakesNoInput pins the desktop's, the page's
//   modal dialog leaves the rest of the page inert.
// - Ticks while the dialog waits are each binding's choice. The desktop delivers them, as its
//   nested loop runs them; so does the headless binding, as the test advances its clock meanwhile.
//   The page holds them until the answer, its stack set aside, and delivers them in due order once
//   the handler that asked has ended. A test of each binding pins its choice: test_window's
//   ticksGoOnWhileTheDialogWaits, test_toolkit's whileTheDialogWaitsTicksComeButNoPress, and the
//   browser tests' tenth kill, whose bird shot last comes back only once Yes is pressed.
// - After endProgram no event is delivered and no handler goes on: each binding ends its own way.
class Binding {
public:
    virtual ~Binding() = default;

    // The window's outer size in twips, frame and title bar included, as it is right now.
    virtual float outerWidth() const = 0;
    virtual float outerHeight() const = 0;

    // A property of the element has just been written.
    virtual void changed(const Element& element, Property property) = 0;

    // What assistive technology hears (accessibility.h): a meter's reading has changed, and a
    // phrase to say at once, after what is being said and without moving the focus: what one
    // turn had to say (speech.h), never while the dialog waits. A binding whose platform has no
    // such announcements drops it.
    virtual void meterChanged(const Element& meter, const MeterReading& reading) = 0;
    virtual void say(std::string_view phrase) = 0;

    // A sound to start at once, over any still playing (sound.h), its samples made by the
    // binding. A binding that has no sound device, or has lost it, drops it unmade: the game
    // never waits for sound.
    virtual void play(const SoundRequest& sound) = 0;

    // The game is paused, or plays on again: shown over the field in the notice's words, so that
    // a player sees that it waits.
    virtual void showPaused(bool paused, std::string_view notice) = 0;

    // A setting of the player's (keys.h) as kept from an earlier game, if any, and a setting to
    // keep for the next.
    virtual std::optional<std::string> keptSetting(std::string_view name) const = 0;
    virtual void keepSetting(std::string_view name, std::string_view value) = 0;

    // The player's keys have changed: each binding names them where it names keys, and takes
    // every key while the game wants every key. Until the first change they are as the
    // dispatcher gives them when it starts.
    virtual void keysChanged(const KeysNow& keys) = 0;

    // Modal: returns only when the player has answered. The prompt's lines are shown as
    // dialogText gives them.
    virtual Answer messageBox(std::string_view prompt, Buttons buttons, std::string_view title) = 0;

    // Ends the program at once: no further event is delivered and no handler goes on.
    [[noreturn]] virtual void endProgram() = 0;

    // The default error report of a failure that ended a handler: errorLine, written out where the
    // window system keeps such lines.
    virtual void reportError(std::string_view handler, std::string_view failure) = 0;
};

// The one line of the default error report, without its line end:
// "zappling: Ti_Bild1_Timer: "abc" is not a number".
inline std::string errorLine(std::string_view handler, std::string_view failure) {
    std::string line = "zappling: ";
    line.append(handler).append(": ").append(failure);
    return line;
}

// A message box's prompt as a dialog shows it: character 13 starts a new line, where a window
// system's text starts one at character 10.
inline std::string dialogText(std::string_view prompt) {
    std::string text(prompt);
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// One uniform generator for the whole program.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0; // in [0, 1)
};

} // namespace zappling
