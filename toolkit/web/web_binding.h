#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "toolkit/binding.h"
#include "toolkit/dispatcher.h"
#include "toolkit/random.h"
#include "toolkit/reader_pace.h"

namespace zappling {

// The game in a browser page: takes over the start scene that the page shows from its own HTML,
// mirrors each change to the page's elements (page.js), takes the page's presses, clicks, keys
// and gamepads' buttons, plays the game's sounds through the browser's Web Audio, and drives the
// timers from the page's clock, which runs while the page is shown, with one timeout armed for the
// next tick due. Lives until the page is closed.
class WebBinding final : public Binding {
public:
    WebBinding(const SceneDefinition& definition, std::span<const Route> routes);
    WebBinding(const WebBinding&) = delete;
    WebBinding& operator=(const WebBinding&) = delete;

    float outerWidth() const override;
    float outerHeight() const override;
    void changed(const Element& element, Property property) override;
    void meterChanged(const Element& meter, const MeterReading& reading) override;
    void say(std::string_view phrase) override;
    void play(const SoundRequest& sound) override;
    void showPaused(bool paused, std::string_view notice) override;
    void keysChanged(const KeysNow& keys) override;
    std::optional<std::string> keptSetting(std::string_view name) const override;
    void keepSetting(std::string_view name, std::string_view value) override;
    Answer messageBox(std::string_view prompt, Buttons buttons, std::string_view title) override;
    [[noreturn]] void endProgram() override;
    void reportError(std::string_view handler, std::string_view failure) override;

private:
    // What the page calls, with this binding.
    static void pressed(void* binding, double x, double y, double at);
    static void clicked(void* binding, double at, int element);
    static void shown(void* binding, bool visible);
    static void keyed(void* binding, double at, bool repeat);
    static void released(void* binding);
    static void keyboardLeft(void* binding);
    static void focusMoved(void* binding);
    static void padButtonPressed(void* binding, double at, int button);
    static void padsChanged(void* binding, bool any);
    static void timedOut(void* binding);

    KeyStroke stroke() const; // the key in keyText_, as long as that holds it
    template <typename Event> void deliverAt(double at, const Event& event);
    void deliverDueTicks();
    void armForNextTick();
    void armFor(std::optional<Milliseconds> due);
    void disarm();
    static Milliseconds milliseconds(double pageTime);
    static Milliseconds now();
    // While the dialog waits, or after the end, a handler is under way: nothing else may run,
    // not even the ticks due before a press.
    bool takesEvents() const { return !dispatcher_.handlerRunning(); }
    static void stepThroughTheDialog(DialogStep step);

    // The name and place of the key that the page delivers, written by the page.
    struct KeyText {
        std::array<char, 16> key{};
        std::array<char, 32> place{};
    };
    KeyText keyText_;
    EntropyRandom random_;
    Dispatcher dispatcher_;
    ReaderPace reader_{PageReader};
    long armedTimeout_ = 0;   // the timeout armed for the next tick, 0 for none
    bool dialogOpen_ = false; // from the dialog asked for until it is answered
};

} // namespace zappling
