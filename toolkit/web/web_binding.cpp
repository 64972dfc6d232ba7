#include "toolkit/web/web_binding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include <emscripten/console.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include "toolkit/keys.h"
#include "toolkit/pixels.h"
#include "toolkit/web/key_attributes.h"

// The page's side, in page.js. Elements are named by their index in the scene.
extern "C" {
void zappling_page_take_views();
void zappling_page_place(int element, int left, int top, int width, int height);
void zappling_page_show(int element, bool shown);
void zappling_page_text(int element, const char* text);
void zappling_page_meter(int element, int value, int maximum, const char* text);
// Said after `heldFor` ms, with the task's other phrases, `between` them.
void zappling_page_say(const char* phrase, const char* between, int heldFor);
// The cue from the place given, made by the page's synthesiser at `rate` frames a second.
void zappling_page_play(int cue, float across, float up, int bird, bool mono, int rate);
double zappling_page_now();
// Each key and release comes with its name and place written into the buffers given, as many of
// their UTF-8 bytes as fit with the terminating zero.
void zappling_page_listen(void* binding, void (*pressed)(void*, double, double, double),
                          void (*clicked)(void*, double, int), void (*shown)(void*, bool),
                          void (*keyed)(void*, double, bool), void (*released)(void*),
                          void (*left)(void*), void (*focusMoved)(void*), char* key, int keySize,
                          char* place, int placeSize);
// Each button pressed on a pad comes by its index in the browser's standard layout, and the pads
// coming and going as whether any is there.
void zappling_page_listen_to_pads(void* binding, void (*pressed)(void*, double, int),
                                  void (*changed)(void*, bool));
void zappling_page_show_paused(bool paused, const char* words);
// The player's keys: in words, as the game area's aria-keyshortcuts, what start.js takes for
// them, and whether it takes every key; and the aria-keyshortcuts of each element, "" for none.
void zappling_page_keys(const char* list, const char* shortcuts, const char* typed,
                        const char* places, bool everyKey);
void zappling_page_element_shortcuts(int element, const char* shortcuts);
// The setting's stored text, as many of its UTF-8 bytes as fit the buffer: its whole length, or
// -1 where none is kept.
int zappling_page_kept_setting(const char* name, char* buffer, int size);
void zappling_page_keep_setting(const char* name, const char* value);
// True for No; waits for it. The prompt is in the language given (a BCP 47 tag), or the page's.
// Shown after `heardIn` ms, once what led to it has been heard.
bool zappling_page_ask(const char* title, const char* prompt, const char* language, int heardIn);
// The dialog's answer in the focus given, or the focus moved to the next answer (1) or the one
// before (-1), as its keys do; nothing where the focus is on no answer.
void zappling_page_dialog_give();
void zappling_page_dialog_move(int by);
void zappling_page_show_ended();
void zappling_page_halt(); // waits for ever
}

namespace zappling {

namespace {

// The buttons of the browser's standard gamepad by their index, as the game names them; the
// triggers and the guide button do nothing in the game. A pad of another layout is read by the
// same indices: its first buttons are most often its face buttons, a switch interface's switches
// too, and the player can give each action the button that suits (K).
// clang-format off
constexpr std::array<std::string_view, 17> StandardButtons{
    "a", "b", "x", "y",                         // 0 to 3, the face buttons
    "leftshoulder", "rightshoulder", "", "",    // 4 to 7, the triggers last
    "back", "start", "leftstick", "rightstick", // 8 to 11
    "dpup", "dpdown", "dpleft", "dpright",      // 12 to 15
    "",                                         // 16, the guide button
};
// clang-format on

} // namespace

WebBinding::WebBinding(const SceneDefinition& definition, std::span<const Route> routes)
    : dispatcher_(definition, routes, *this, random_, 0) {
    // The page shows the start scene already; what came before the game was ready comes now.
    zappling_page_take_views();
    zappling_page_listen(this, &WebBinding::pressed, &WebBinding::clicked, &WebBinding::shown,
                         &WebBinding::keyed, &WebBinding::released, &WebBinding::keyboardLeft,
                         &WebBinding::focusMoved, keyText_.key.data(), keyText_.key.size(),
                         keyText_.place.data(), keyText_.place.size());
    zappling_page_listen_to_pads(this, &WebBinding::padButtonPressed, &WebBinding::padsChanged);
    // The start scene marks the table's keys; the player's may differ.
    keysChanged(dispatcher_.keysNow());
    armForNextTick();
}

// The page draws the window's frame itself, as the start scene has it.
float WebBinding::outerWidth() const {
    return dispatcher_.scene().definition().window.width + toTwips(FrameAddedWidthPixels);
}
float WebBinding::outerHeight() const {
    return dispatcher_.scene().definition().window.height + toTwips(FrameAddedHeightPixels);
}

void WebBinding::changed(const Element& e, Property property) {
    const int element = static_cast<int>(dispatcher_.scene().indexOf(e.name()));
    switch (property) {
    case Property::Left:
    case Property::Top:
    case Property::Width:
    case Property::Height: {
        const PixelRect r = pixelBounds(e);
        zappling_page_place(element, r.left, r.top, r.width, r.height);
        break;
    }
    case Property::Visible:
        zappling_page_show(element, e.visible);
        break;
    case Property::Text:
        zappling_page_text(element, e.text.c_str());
        break;
    case Property::Interval:
        break;
    }
}

void WebBinding::meterChanged(const Element& meter, const MeterReading& reading) {
    zappling_page_meter(static_cast<int>(dispatcher_.scene().indexOf(meter.name())), reading.value,
                        reading.maximum, reading.text.c_str());
}

void WebBinding::say(std::string_view phrase) {
    const Milliseconds at = now();
    const Milliseconds givenAt = reader_.give(phrase, at, ReaderPace::Press::None);
    zappling_page_say(std::string(phrase).c_str(), std::string(Speech::Between).c_str(),
                      static_cast<int>(givenAt - at));
}

void WebBinding::play(const SoundRequest& sound) {
    zappling_page_play(static_cast<int>(sound.cue), sound.place.across, sound.place.up, sound.bird,
                       sound.mono, SampleRate);
}

void WebBinding::showPaused(bool paused, std::string_view notice) {
    zappling_page_show_paused(paused, std::string(notice).c_str());
}

void WebBinding::keysChanged(const KeysNow& keys) {
    zappling_page_keys(keys.list.c_str(), allShortcuts(keys.keys).c_str(),
                       typedKeys(keys.keys).c_str(), keyPlaces(keys.keys).c_str(),
                       keys.everyKeyWanted);
    const auto elements = dispatcher_.scene().elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        zappling_page_element_shortcuts(static_cast<int>(i),
                                        shortcutsOf(keys.keys, elements[i].name()).c_str());
    }
}

std::optional<std::string> WebBinding::keptSetting(std::string_view name) const {
    // Longer than any sound setting and mapping: what does not fit is not sound, and is as good
    // as none.
    std::array<char, 512> kept;
    const int length =
        zappling_page_kept_setting(std::string(name).c_str(), kept.data(), kept.size());
    if (length < 0 || length > static_cast<int>(kept.size())) {
        return std::nullopt;
    }
    return std::string(kept.data(), length);
}

void WebBinding::keepSetting(std::string_view name, std::string_view value) {
    zappling_page_keep_setting(std::string(name).c_str(), std::string(value).c_str());
}

Answer WebBinding::messageBox(std::string_view prompt, Buttons, std::string_view title) {
    const std::string language(dispatcher_.scene().definition().promptLanguage);
    const Milliseconds asked = now();
    const Milliseconds shows = reader_.dialogMayShow(asked, ReaderPace::Press::None);
    dialogOpen_ = true;
    const bool no = zappling_page_ask(std::string(title).c_str(), dialogText(prompt).c_str(),
                                      language.c_str(), static_cast<int>(shows - asked));
    dialogOpen_ = false;
    reader_.focusMoved(now());
    // The ticks that fell due meanwhile count to the round that ends, as on the desktop, whose
    // nested loop delivers them as they fall due: the next round starts at 0 and 0.
    armFor(dispatcher_.deliverDueTicks(now()));
    return no ? Answer::No : Answer::Yes;
}

void WebBinding::endProgram() {
    disarm();
    zappling_page_show_ended();
    zappling_page_halt();
    std::abort(); // the page's halt never comes back
}

void WebBinding::reportError(std::string_view handler, std::string_view failure) {
    emscripten_console_error(errorLine(handler, failure).c_str());
}

void WebBinding::pressed(void* binding, double x, double y, double at) {
    auto& self = *static_cast<WebBinding*>(binding);
    self.deliverAt(at, [&] { return self.dispatcher_.press(pressedTwips(x), pressedTwips(y)); });
}

void WebBinding::clicked(void* binding, double at, int element) {
    auto& self = *static_cast<WebBinding*>(binding);
    self.deliverAt(at, [&] {
        return self.dispatcher_.click(self.dispatcher_.scene().elements()[element].name());
    });
}

// A key comes as start.js names it, with its place (the event's code) and the time it came at.
// A browser tells a held key's repeats itself, by event.repeat or by a key that is still down:
// its event times are its own, and a driver's keys can come within one of its milliseconds.
KeyStroke WebBinding::stroke() const {
    return {.key = keyText_.key.data(), .place = keyText_.place.data()};
}

void WebBinding::keyed(void* binding, double at, bool repeat) {
    auto& self = *static_cast<WebBinding*>(binding);
    const std::string key = self.keyText_.key.data();
    const std::string place = self.keyText_.place.data();
    const KeyStroke press{.key = key, .place = place, .saidRepeat = repeat};
    self.deliverAt(at, [&] { return self.dispatcher_.key(press, milliseconds(at)).nextTickDue; });
}

// Also while the dialog waits: a release runs no handler.
void WebBinding::released(void* binding) {
    auto& self = *static_cast<WebBinding*>(binding);
    self.dispatcher_.keyReleased(self.stroke());
}

void WebBinding::keyboardLeft(void* binding) {
    static_cast<WebBinding*>(binding)->dispatcher_.keyboardLeft();
}

// Also while the dialog waits, as it closes.
void WebBinding::focusMoved(void* binding) {
    auto& self = *static_cast<WebBinding*>(binding);
    self.reader_.focusMoved(self.now());
}

// Also while the dialog waits, whose answers it steps through.
void WebBinding::padButtonPressed(void* binding, double at, int button) {
    if (button < 0 || static_cast<std::size_t>(button) >= StandardButtons.size() ||
        StandardButtons[button].empty()) {
        return;
    }
    auto& self = *static_cast<WebBinding*>(binding);
    if (self.dialogOpen_) {
        stepThroughTheDialog(self.dispatcher_.dialogStep(StandardButtons[button]));
        return;
    }
    self.deliverAt(
        at, [&] { return self.dispatcher_.button(StandardButtons[button], milliseconds(at)); });
}

void WebBinding::stepThroughTheDialog(DialogStep step) {
    switch (step) {
    case DialogStep::Give:
        zappling_page_dialog_give();
        break;
    case DialogStep::Next:
        zappling_page_dialog_move(1);
        break;
    case DialogStep::Previous:
        zappling_page_dialog_move(-1);
        break;
    case DialogStep::None:
        break;
    }
}

// Also while the dialog waits: the keys' list only names the buttons.
void WebBinding::padsChanged(void* binding, bool any) {
    static_cast<WebBinding*>(binding)->dispatcher_.padConnected(any);
}

// A press, click or key comes with the time it came at, which may be before the game was ready:
// the ticks due by then go first. The event tells when the next tick is due.
template <typename Event> void WebBinding::deliverAt(double at, const Event& event) {
    if (takesEvents()) {
        dispatcher_.deliverDueTicks(milliseconds(at));
        armFor(event());
    }
}

// The game's clock stands while the page is hidden: no timeout is armed meanwhile.
void WebBinding::shown(void* binding, bool visible) {
    auto& self = *static_cast<WebBinding*>(binding);
    if (visible && self.takesEvents()) {
        self.armForNextTick();
    } else {
        self.disarm();
    }
}

void WebBinding::timedOut(void* binding) {
    auto& self = *static_cast<WebBinding*>(binding);
    self.armedTimeout_ = 0;
    if (self.takesEvents()) {
        self.deliverDueTicks();
    }
}

void WebBinding::deliverDueTicks() { armFor(dispatcher_.deliverDueTicks(now())); }

void WebBinding::armForNextTick() { armFor(dispatcher_.nextTickDue()); }

void WebBinding::armFor(std::optional<Milliseconds> due) {
    disarm();
    if (due) {
        // Rounded up: a timeout that came a fraction early would find nothing due.
        const double wait = std::ceil(static_cast<double>(*due) - zappling_page_now());
        armedTimeout_ = emscripten_set_timeout(&WebBinding::timedOut, std::max(0.0, wait), this);
    }
}

void WebBinding::disarm() {
    emscripten_clear_timeout(armedTimeout_);
    armedTimeout_ = 0;
}

Milliseconds WebBinding::milliseconds(double pageTime) {
    return static_cast<Milliseconds>(std::floor(pageTime));
}

Milliseconds WebBinding::now() { return milliseconds(zappling_page_now()); }

} // namespace zappling
