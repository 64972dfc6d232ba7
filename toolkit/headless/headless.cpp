/*
 * Plays the game without a display. Presses, buttons, key presses and due ticks pass through
 * deliver to the dispatcher, which calls back here for random numbers, dialog answers and kept
 * settings, and to report changes and errors. Time moves only when a test moves it. Ending the
 * program is an exception that endProgram throws and deliver catches; from then on deliver drops
 * what it is given.
 */
#include "toolkit/headless/headless.h"

#include <algorithm>
#include <utility>

#include "toolkit/failure.h"
#include "toolkit/random.h"

namespace zappling {

// The object hands itself over as binding and random source while it is still being built. The
// dispatcher is therefore the last member: whatever it calls here as it starts finds the other
// members ready.
Headless::Headless(const SceneDefinition& definition, std::span<const Route> routes,
                   std::uint32_t seed, KeptSettings kept)
    : seeded_(seed), kept_(std::move(kept)), outerWidth_(definition.window.width + FrameWidth),
      outerHeight_(definition.window.height + FrameHeight),
      dispatcher_(definition, routes, *this, *this, 0) {
    keysShown_ = dispatcher_.keysNow();
}

template <typename Event> void Headless::deliver(Event&& event) {
    if (ended_) {
        return;
    }
    try {
        // ProgramEnded is no Failure, so a catch of Failure on the way does not stop it.
        event();
    } catch (const ProgramEnded&) {
        ended_ = true;
    }
}

void Headless::advance(Milliseconds milliseconds) {
    const Milliseconds until = now_ + milliseconds;
    for (auto due = dispatcher_.nextTickDue(); !ended_ && due && *due <= until;) {
        // After a stall a tick can be due before the present. With a tick due at 100 and the clock
        // at 500, it is delivered at 500 and the clock does not turn back.
        now_ = std::max(now_, *due);
        deliver([&] { due = dispatcher_.deliverDueTicks(now_); });
    }
    now_ = until;
}

void Headless::pressAt(float x, float y) {
    deliver([&] { dispatcher_.press(x, y); });
}

void Headless::pressOn(std::string_view name) {
    const Element& e = scene().element(name);
    pressAt(e.left + e.width / 2, e.top + e.height / 2);
}

// Unstamped, as a test's keys are: a tap at the same time as the last is no repeat of it.
bool Headless::pressKey(std::string_view key) {
    const bool taken = keyDown({.key = key});
    // Without the release, HeldKeys would call the next press of this key a repeat.
    keyUp({.key = key});
    return taken;
}

bool Headless::keyDown(const KeyStroke& press) {
    // Stays false if the program has ended, or ends during this key.
    bool taken = false;
    deliver([&] { taken = dispatcher_.key(press, now_).taken; });
    return taken;
}

void Headless::pressButton(std::string_view button) {
    deliver([&] { dispatcher_.button(button, now_); });
}

std::optional<std::string> Headless::keptSetting(std::string_view name) const {
    const auto found = kept_.find(name);
    return found == kept_.end() ? std::nullopt : std::optional(found->second);
}

void Headless::keepSetting(std::string_view name, std::string_view value) {
    kept_.insert_or_assign(std::string(name), std::string(value));
}

void Headless::scriptRandom(std::initializer_list<float> values) {
    scriptedRandom_.insert(scriptedRandom_.end(), values);
}

void Headless::scriptAnswers(std::initializer_list<Answer> answers) {
    answers_.insert(answers_.end(), answers);
}

void Headless::setOuterSize(float width, float height) {
    outerWidth_ = width;
    outerHeight_ = height;
}

void Headless::failOnWrite(std::string_view name, Property property) {
    failingWrites_.emplace_back(std::string(name), property);
}

void Headless::changed(const Element& element, Property property) {
    if (failingWrites_.empty()) {
        return; // the common case, and a hot path in long simulations
    }
    const auto failing = std::pair(std::string(element.name()), property);
    if (std::find(failingWrites_.begin(), failingWrites_.end(), failing) != failingWrites_.end()) {
        throw Failure(failing.first + " cannot be shown");
    }
}

Answer Headless::messageBox(std::string_view prompt, Buttons buttons, std::string_view title) {
    // Recorded before the hook runs, so the hook finds its own dialog in the record. Answers are
    // looked up after it, so the hook can still script this one.
    dialogs_.push_back({std::string(prompt), buttons, std::string(title)});
    if (whileDialogOpen_) {
        whileDialogOpen_(*this);
    }
    if (answers_.empty()) {
        return Answer::Yes;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void Headless::endProgram() { throw ProgramEnded{}; }

void Headless::reportError(std::string_view handler, std::string_view failure) {
    errors_.push_back(std::string(handler) + ": " + std::string(failure));
}

float Headless::next() {
    // Scripted numbers leave the seeded generator untouched: its sequence begins at its first
    // number once they run out.
    if (scriptedRandom_.empty()) {
        return uniformFloat(seeded_());
    }
    const float value = scriptedRandom_.front();
    scriptedRandom_.pop_front();
    return value;
}

} // namespace zappling
