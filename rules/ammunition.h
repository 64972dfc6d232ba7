#pragma once

#include "toolkit/element.h"

// The ammunition is the width of the bar S_Bullets, in twips.
namespace zappling {

// Ten shots, with 5 to spare: after ten shots a sliver of the bar is left.
inline constexpr float StartAmmunition = 1005.0f;
inline constexpr float EmptyGun = 50.0f; // a shot is fired only while the bar is wider than this
inline constexpr float ShotCost = 100.0f;
inline constexpr float ReloadLimit = 1000.0f; // a bar narrower than this gets a reload step added
inline constexpr float ReloadStep = 1000.0f;
inline constexpr float FullBar = 2000.0f; // what a reload gives a bar of ReloadLimit or more

// The ammunition as a screen reader tells it: the shots left, 0 when the gun is empty, of the
// shots in a full bar.
MeterReading shotsLeft(float ammunition);

} // namespace zappling
