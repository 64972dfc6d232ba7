#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "toolkit/binding.h"
#include "toolkit/controls.h"
#include "toolkit/game.h"
#include "toolkit/held_keys.h"
#include "toolkit/routing.h"
#include "toolkit/scene.h"
#include "toolkit/speech.h"
#include "toolkit/timer_schedule.h"

namespace zappling {

// Builds the scene and delivers presses, clicks, keys and timer ticks to the handlers of the
// routing table, one at a time, as binding.h sets out; what a key does, the player's controls
// decide (controls.h). A handler's failure ends that handler only and goes to the error report.
// Each press, click, key and pass of ticks is one turn: what it has to say is said as one phrase
// when it ends (speech.h). Each returns when the next tick falls due, if any timer runs: the
// binding's clock wakes it then.
class Dispatcher {
public:
    Dispatcher(const SceneDefinition& definition, std::span<const Route> routes, Binding& binding,
               RandomSource& random, Milliseconds start);

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }

    // A press at a point of the client area, in twips: the element in front there takes it.
    // Dropped while a handler runs.
    std::optional<Milliseconds> press(float x, float y);

    // The click of one element, as a push button reports it. Dropped while a handler runs.
    std::optional<Milliseconds> click(std::string_view element);

    // A key pressed at `now` on the binding's clock, and whether it is one of the game's: the
    // binding leaves the others to the window, as it leaves the game's to nobody else. Like a
    // press, dropped while a handler runs.
    struct KeyTaken {
        bool taken;
        std::optional<Milliseconds> nextTickDue;
    };
    KeyTaken key(const KeyStroke& press, Milliseconds now);
    // A key let go, also while a handler runs; and the keyboard gone to another window, which
    // takes the releases still to come.
    void keyReleased(const KeyStroke& release);
    void keyboardLeft() { controls_.keyboardLeft(); }

    // A gamepad's button pressed at `now` (keys.h names them). Like a press, dropped while a
    // handler runs. And whether any pad is there, as the binding learns of them coming and
    // going.
    std::optional<Milliseconds> button(std::string_view button, Milliseconds now);
    void padConnected(bool connected) { controls_.padConnected(connected); }
    // A gamepad's button pressed while the dialog waits.
    DialogStep dialogStep(std::string_view button) const { return controls_.dialogStep(button); }

    // The player's keys as they are now: binding.h's keysChanged tells of each change.
    KeysNow keysNow() const { return controls_.keysNow(); }

    const PlayerSettings& settings() const { return controls_.settings(); }
    bool paused() const { return timers_.paused(); }

    // One pass: every tick due by `now`, in order. A timer due again at once waits for the next
    // pass.
    std::optional<Milliseconds> deliverDueTicks(Milliseconds now);

    std::optional<Milliseconds> nextTickDue() const { return timers_.nextDue(); }

    // Whether a handler is under way: one waiting for the dialog's answer, or one whose stack the
    // binding has set aside for good.
    bool handlerRunning() const { return handlerRunning_; }

private:
    void route(std::string_view source, Event event);
    void routeInput(std::string_view source);
    void written(const Element& element, Property property);
    void follow(const KeyOutcome& outcome, Milliseconds now);
    void setPaused(bool pausing, Milliseconds now);

    Binding& binding_;
    Speech speech_;
    Scene scene_;
    Controls controls_;
    const Element* ticking_ = nullptr; // the timer whose tick is being delivered
    bool tickRewrotePeriod_ = false;
    bool handlerRunning_ = false;
    Game game_;
    std::span<const Route> routes_;
    TimerSchedule timers_;
};

} // namespace zappling
