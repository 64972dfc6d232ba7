#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/binding.h"
#include "toolkit/held_keys.h"
#include "toolkit/key_mapping.h"
#include "toolkit/keys.h"
#include "toolkit/remapping.h"
#include "toolkit/scene.h"

namespace zappling {

// The player's pace: how many of the game's seconds a bird stays up.
inline constexpr int FastestPace = 1;
inline constexpr int SlowestPace = 10;

// The player's settings, kept for the next game by each binding's own means (the table of
// them is in controls.cpp).
struct PlayerSettings {
    int pace = FastestPace;
    bool oneSwitch = false;
    bool sound = true;
    bool mono = false;
};

// What a key or button asks of the game, for the dispatcher to do.
struct KeyOutcome {
    std::string_view press{};    // the element pressed, as its click; none when empty
    std::optional<bool> pause{}; // to pause the game (true) or play on (false)
    // What shows over the field while the game waits, where that changes; the paused notice
    // where it pauses without one.
    std::optional<std::string> notice{};
    std::string words{}; // what is said of it
};

// What a pad's button does to the end-of-round dialog, as the keys that every dialog takes do
// (Tab, Space): the pad's cross moves between the answers, A gives the one in the focus.
enum class DialogStep { None, Give, Next, Previous };

// The player's controls: what each key and button of the scene's key table does (a held key's
// repeats nothing), as the player may have moved them; the bird up longest, the one-switch
// assist, the pause, the pace and the sound switches, the words each says, and the settings
// that they keep. It looks at the scene and tells the dispatcher what to do; it never does it.
class Controls {
public:
    Controls(const Scene& scene, Binding& binding);

    const PlayerSettings& settings() const { return settings_; }
    KeysNow keysNow() const;

    // Whether the stroke is the game's: one of its keys, by its place where that is the point,
    // else by what it types; any key while an action waits for its new one.
    bool takes(const KeyStroke& stroke) const;

    // Whether a press is a held key's repeat; every press and release of the game's keys comes
    // here, also those that the dispatcher drops.
    bool isRepeat(const KeyStroke& press) { return heldKeys_.pressIsRepeat(press); }
    void released(const KeyStroke& release) { heldKeys_.released(release); }
    void keyboardLeft() { heldKeys_.forgetAll(); }

    // A picture's Visible has been written: the bird up longest is the first of those still up.
    void shown(const Element& picture);

    KeyOutcome pressed(const KeyStroke& press, bool paused);
    KeyOutcome buttonPressed(std::string_view button, bool paused);

    // Whether a gamepad is there: its buttons are told with the keys from then on.
    void padConnected(bool connected);

    // The answer's buttons are not moved with the keys', as a dialog's keys are not; with the
    // one-switch assist, every button gives the answer in the focus, which is to play on.
    DialogStep dialogStep(std::string_view button) const;

private:
    KeyOutcome act(const KeyBinding& key, bool paused);
    KeyOutcome startRemapping(bool paused);
    KeyOutcome remapped(const Remapping::Step& step);
    KeyOutcome putTheTableBack();
    void keepTheMapping();
    std::string_view shotAt(std::string_view target) const;
    std::string_view longestUp() const;
    std::string_view oneSwitch() const;
    bool readsEmpty(std::string_view meter) const;
    std::string changePace(int step);
    bool toggle(bool PlayerSettings::*setting); // and keep it; its new value

    const Scene& scene_;
    Binding& binding_;
    PlayerSettings settings_;
    KeyMapping mapping_;
    std::optional<Remapping> remapping_;
    bool pausedBeforeRemapping_ = false;
    bool padConnected_ = false;
    HeldKeys heldKeys_;
    std::vector<const Element*> upInOrder_; // the pictures that show, the first up first
};

// The keys in words, for a player who has never seen the game: "Keys: 1 shoots the first bird,
// ...", with each one's button ("1 or button X shoots ...") where a pad is there.
std::string keyList(std::span<const KeyBinding> keys, bool withButtons);

// What shows over the field while the game is paused.
std::string pausedNotice();

// What a setting is kept as: a pace as its number, a switch as "on" or "off".
std::string storedText(int pace);
std::string storedText(bool on);

} // namespace zappling
