#pragma once

// What each element is to assistive technology, written once for every binding: its role, its
// name, a meter's reading, and the few changes worth telling a screen reader without moving the
// focus. Each binding maps these to its platform (AT-SPI through Qt, ARIA in the page).
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/element.h"

namespace zappling {

// Labels, text fields and buttons are what the window system's own widgets say they are; the
// window, a meter and a picture are what the binding makes them. A hidden element is not offered
// at all: a timer, and a shape that is no meter (the fill that a meter shows is drawn, but the
// meter speaks for it).
enum class Role { Window, Label, TextField, Button, Meter, Picture, Hidden };

Role roleOf(const Element& e);

// The caption of the label that names the element, else the name it is given, else its own
// text (a window's, a label's or a button's caption).
std::string accessibleName(std::span<const Element> elements, const Element& e);

// The elements offered to a screen reader (the window itself left out), by their indexes in the
// order in which it reads them and a keyboard reaches them: those with a tab position in tab
// order, then the others in the scene's order, from the front to the back.
std::vector<std::size_t> readingOrder(std::span<const Element> elements);

// The meter that shows the width of `shape`, or nullptr.
const Element* meterShowing(std::span<const Element> elements, const Element& shape);

// A meter's reading: the width of the shape it reads, on its scale.
MeterReading meterReading(std::span<const Element> elements, const Element& meter);

// What to say at once when a text field that a label names changes: "Killed: 3".
std::optional<std::string> textAnnouncement(std::span<const Element> elements,
                                            const Element& textField);

// What to say at once when a meter's reading changes, where it is worth interrupting play for:
// when it empties and when it rises ("Ammunition: empty"), not at every step down.
std::optional<std::string> meterAnnouncement(std::span<const Element> elements,
                                             const Element& meter, const MeterReading& before,
                                             const MeterReading& after);

} // namespace zappling
