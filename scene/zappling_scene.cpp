#include "scene/zappling_scene.h"

#include <array>

#include "rules/ammunition.h"
#include "rules/bird_cycle.h"
#include "rules/names.h"
#include "rules/shooting.h"
#include "toolkit/accessibility.h"

namespace zappling {

namespace {

using namespace names;

constexpr std::string_view BirdPicture = ":/pictures/bird.gif";
constexpr std::string_view MarkerPicture = ":/pictures/marker.gif";
constexpr std::uint32_t White = 0xFFFFFF;

// What a screen reader is told of the elements that do not name themselves.
constexpr Accessibility KillCount{.labelledBy = Label1};
constexpr Accessibility MissCount{.labelledBy = Label2};
constexpr Accessibility AmmunitionMeter{
    .name = "Ammunition", .reads = S_Bullets, .scale = shotsLeft};
constexpr Accessibility Bird{.name = "Bird"};
constexpr Accessibility ShotBird{.name = "Shot bird"};

// Earlier elements lie in front of later ones.
// clang-format off
constexpr std::array<ElementDefinition, 15> elements{{
    {.kind = Kind::Button, .name = B_Reload, .left = 2160, .top = 480, .width = 2295, .height = 375, .text = "Load Gun", .tabIndex = 4},
    {.kind = Kind::TextBox, .name = E_Missed, .left = 840, .top = 480, .width = 615, .height = 285, .text = "0", .tabIndex = 3, .accessibility = MissCount},
    {.kind = Kind::TextBox, .name = E_Killed, .left = 840, .top = 120, .width = 615, .height = 285, .text = "0", .tabIndex = 2, .accessibility = KillCount},
    {.kind = Kind::Timer, .name = Timer1, .interval = 10000},
    {.kind = Kind::Timer, .name = Ti_Bild3, .interval = 5500},
    {.kind = Kind::Timer, .name = Ti_Bild2, .interval = 3500},
    {.kind = Kind::Timer, .name = Ti_Bild1, .interval = 1500},
    {.kind = Kind::Shape, .name = S_Bullets, .left = 2280, .top = 120, .width = StartAmmunition, .height = 255, .filled = true},
    {.kind = Kind::Shape, .name = Shape1, .left = 2200, .top = 80, .width = 2200, .height = 350, .accessibility = AmmunitionMeter},
    {.kind = Kind::Label, .name = Label2, .left = 120, .top = 480, .width = 540, .height = 195, .text = "Missed:", .tabIndex = 1},
    {.kind = Kind::Label, .name = Label1, .left = 120, .top = 120, .width = 420, .height = 195, .text = "Killed:", .tabIndex = 0},
    {.kind = Kind::Image, .name = Bild3, .left = 7440, .top = 3600, .width = 1380, .height = 2160, .visible = false, .picture = BirdPicture, .accessibility = Bird},
    {.kind = Kind::Image, .name = Bild1, .left = 3840, .top = 3600, .width = 1380, .height = 2160, .visible = false, .picture = BirdPicture, .accessibility = Bird},
    {.kind = Kind::Image, .name = Killed, .left = 7440, .top = 0, .width = 1380, .height = 2160, .visible = false, .picture = MarkerPicture, .accessibility = ShotBird},
    {.kind = Kind::Image, .name = Bild2, .left = 5640, .top = 3600, .width = 1380, .height = 2160, .visible = false, .picture = BirdPicture, .accessibility = Bird},
}};
// clang-format on
static_assert(accessibilityIsWellFormed(elements));

// The keys: the top row's first three, by their place whatever the layout types there, and
// letters named for what they do: keys that neither Orca nor a browser's screen reader takes
// for itself while the game has the focus (Orca's own keys go with its Insert or Caps Lock key,
// and its review with the keypad's). Space is a push button's own while it has the focus.
// A pad's buttons: the birds by the face buttons where they are, left, top and right as the
// birds are from left to right; loading by the one under the thumb, as the gun needs it most.
// clang-format off
constexpr std::array<KeyBinding, 14> keys{{
    {.name = "bird1", .key = "1", .action = KeyAction::Shoot, .place = "Digit1", .button = "x", .target = Bild1, .does = "shoots the first bird"},
    {.name = "bird2", .key = "2", .action = KeyAction::Shoot, .place = "Digit2", .button = "y", .target = Bild2, .does = "shoots the second bird"},
    {.name = "bird3", .key = "3", .action = KeyAction::Shoot, .place = "Digit3", .button = "b", .target = Bild3, .does = "shoots the third bird"},
    {.name = "longestUp", .key = " ", .action = KeyAction::ShootLongestUp, .button = "rightshoulder", .does = "shoots the bird up longest"},
    {.name = "load", .key = "r", .action = KeyAction::Click, .button = "a", .target = B_Reload, .does = "loads the gun", .whenEmpty = Shape1},
    {.name = "pause", .key = "p", .action = KeyAction::Pause, .button = "start", .does = "pauses the game and plays on"},
    {.name = "slower", .key = "+", .action = KeyAction::Slower, .does = "gives you more time for each bird"},
    {.name = "faster", .key = "-", .action = KeyAction::Faster, .does = "gives you less time for each bird"},
    {.name = "oneSwitch", .key = "o", .action = KeyAction::OneSwitch, .does = "switches the one-switch assist on and off"},
    {.name = "sound", .key = "s", .action = KeyAction::Sound, .does = "switches the sound off and on"},
    {.name = "mono", .key = "m", .action = KeyAction::Mono, .does = "plays the sound the same in both ears, and in stereo again"},
    {.name = "sayKeys", .key = "h", .action = KeyAction::SayKeys, .button = "back", .does = "says these keys"},
    {.name = "changeKeys", .key = "k", .action = KeyAction::ChangeKeys, .does = "changes the keys"},
    {.name = "tableKeys", .key = "d", .action = KeyAction::DefaultKeys, .does = "puts every key and button back as it was"},
}};
// clang-format on

constexpr SceneDefinition scene{
    .window = {.kind = Kind::Form,
               .name = F_Zappling,
               .width = ClientWidth,
               .height = ClientHeight,
               .text = "Zappling",
               .picture = BirdPicture},
    .windowEventSource = Form,
    .background = White,
    .elements = elements,
    .promptLanguage = "de",
    .keys = keys,
};

constexpr std::array<Route, 10> routes{{
    {Form, Event::Click, "Form_Click", Form_Click},
    {B_Reload, Event::Click, "B_Reload_Click", B_Reload_Click},
    {Bild1, Event::Click, "Bild1_Click", Bild1_Click},
    {Bild2, Event::Click, "Bild2_Click", Bild2_Click},
    {Bild3, Event::Click, "Bild3_Click", Bild3_Click},
    {Killed, Event::Click, "Killed_Click", Killed_Click},
    {Ti_Bild1, Event::Timer, "Ti_Bild1_Timer", Ti_Bild1_Timer},
    {Ti_Bild2, Event::Timer, "Ti_Bild2_Timer", Ti_Bild2_Timer},
    {Ti_Bild3, Event::Timer, "Ti_Bild3_Timer", Ti_Bild3_Timer},
    {Timer1, Event::Timer, "Timer1_Timer", Timer1_Timer},
}};

} // namespace

const SceneDefinition& zapplingScene() { return scene; }

std::span<const Route> zapplingRoutes() { return routes; }

} // namespace zappling
