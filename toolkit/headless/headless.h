#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/binding.h"
#include "toolkit/dispatcher.h"
#include "toolkit/pixels.h"

namespace zappling {

// A binding without a display, for tests and simulations: a virtual clock, scripted random
// numbers and dialog answers, presses at points or on elements, and a record of what the
// program reported, asked and whether it ended.
class Headless : public Binding, private RandomSource {
public:
    struct Dialog {
        std::string prompt;
        Buttons buttons;
        std::string title;
    };

    // Hears each sound as it starts, at the virtual clock's time.
    using Listener = std::function<void(Milliseconds at, const Sound& sound)>;

    // Called while a dialog is open, before its answer is given: lets a test act meanwhile.
    using WhileDialogOpen = std::function<void(Headless&)>;

    // What the frame that the headless window pretends to have adds to its client area.
    static constexpr float FrameWidth = FrameAddedWidthPixels * TwipsPerPixel;
    static constexpr float FrameHeight = FrameAddedHeightPixels * TwipsPerPixel;

    // The settings kept from an earlier game, by name.
    using KeptSettings = std::map<std::string, std::string, std::less<>>;

    Headless(const SceneDefinition& definition, std::span<const Route> routes,
             std::uint32_t seed = 1, KeptSettings kept = {});

    const KeptSettings& keptSettings() const { return kept_; }

    Scene& scene() { return dispatcher_.scene(); }
    Milliseconds now() const { return now_; }

    // Moves the virtual clock on, delivering every tick that falls due on the way, in order;
    // also while a dialog is open, from whileDialogOpen: the headless binding delivers ticks
    // while the dialog waits.
    void advance(Milliseconds milliseconds);
    std::optional<Milliseconds> nextTickDue() const { return dispatcher_.nextTickDue(); }

    // Moves the virtual clock on as a busy machine would: the ticks that fall due meanwhile are
    // delivered late, at the next advance.
    void stall(Milliseconds milliseconds) { now_ += milliseconds; }

    // Dropped while a handler runs, as every binding's are: also from whileDialogOpen.
    void pressAt(float x, float y);      // twips, client area
    void pressOn(std::string_view name); // at the middle of the element's rectangle

    // A key pressed now and let go, as keys.h names it; whether the game took it.
    bool pressKey(std::string_view key);
    // The halves of a keystroke as a window system sends them (held_keys.h), delivered now.
    bool keyDown(const KeyStroke& press);
    void keyUp(const KeyStroke& release) { dispatcher_.keyReleased(release); }
    void keyboardLeft() { dispatcher_.keyboardLeft(); }
    // A gamepad's button pressed now, as keys.h names it; a pad coming or going.
    void pressButton(std::string_view button);
    void padConnected(bool connected) { dispatcher_.padConnected(connected); }
    DialogStep dialogStep(std::string_view button) const { return dispatcher_.dialogStep(button); }
    bool paused() const { return dispatcher_.paused(); }
    const PlayerSettings& settings() const { return dispatcher_.settings(); }
    // What is shown of a pause, as it changes, and the notice shown last.
    const std::vector<bool>& pausesShown() const { return pausesShown_; }
    const std::string& noticeShown() const { return noticeShown_; }
    // The keys as the game has named them last: from the start, and at each change.
    const KeysNow& keysShown() const { return keysShown_; }

    // Random numbers handed out before the seeded generator takes over.
    void scriptRandom(std::initializer_list<float> values);
    std::size_t scriptedRandomLeft() const { return scriptedRandom_.size(); }

    // Answers for coming dialogs; when none is left, dialogs are answered Yes.
    void scriptAnswers(std::initializer_list<Answer> answers);
    void whileDialogOpen(WhileDialogOpen action) { whileDialogOpen_ = std::move(action); }

    void setOuterSize(float width, float height);

    // From now on, writing this property fails just after the value is stored, as a display
    // that cannot show it would: for tests of what a handler leaves behind when it fails.
    void failOnWrite(std::string_view name, Property property);

    const std::vector<Dialog>& dialogs() const { return dialogs_; }
    // What a screen reader would have heard: each meter's new value, and the phrases said at
    // once.
    const std::vector<int>& meterValues() const { return meterValues_; }
    const std::vector<std::string>& said() const { return said_; }
    const std::vector<std::string>& errors() const { return errors_; }
    // The sounds go to the listener, if any; days of play would not fit in a record of them.
    void listen(Listener listener) { listener_ = std::move(listener); }
    bool ended() const { return ended_; }

    // Binding
    float outerWidth() const override { return outerWidth_; }
    float outerHeight() const override { return outerHeight_; }
    void changed(const Element& element, Property property) override;
    void meterChanged(const Element&, const MeterReading& reading) override {
        meterValues_.push_back(reading.value);
    }
    void say(std::string_view phrase) override { said_.emplace_back(phrase); }
    void play(const SoundRequest& sound) override {
        if (listener_) {
            listener_(now_, synthesise(sound));
        }
    }
    void showPaused(bool paused, std::string_view notice) override {
        pausesShown_.push_back(paused);
        noticeShown_ = notice;
    }
    void keysChanged(const KeysNow& keys) override { keysShown_ = keys; }
    std::optional<std::string> keptSetting(std::string_view name) const override;
    void keepSetting(std::string_view name, std::string_view value) override;
    Answer messageBox(std::string_view prompt, Buttons buttons, std::string_view title) override;
    [[noreturn]] void endProgram() override;
    void reportError(std::string_view handler, std::string_view failure) override;

private:
    struct ProgramEnded {};

    float next() override;
    template <typename Event> void deliver(Event&& event);

    std::deque<float> scriptedRandom_;
    std::mt19937 seeded_;
    KeptSettings kept_; // before the dispatcher, which reads them as it starts
    std::deque<Answer> answers_;
    WhileDialogOpen whileDialogOpen_;
    Listener listener_;
    std::vector<Dialog> dialogs_;
    std::vector<std::string> errors_;
    std::vector<int> meterValues_;
    std::vector<std::string> said_;
    std::vector<std::pair<std::string, Property>> failingWrites_;
    float outerWidth_;
    float outerHeight_;
    std::vector<bool> pausesShown_;
    std::string noticeShown_;
    KeysNow keysShown_;
    Milliseconds now_ = 0;
    bool ended_ = false;
    Dispatcher dispatcher_;
};

} // namespace zappling
