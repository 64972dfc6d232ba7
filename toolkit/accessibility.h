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
// window, a meter and a picture are what the binding makes them. Some elements are not offered
// to assistive technology at all, whether shown or not: a timer, and a shape that is no meter
// (the fill that a meter shows is drawn, but the meter speaks for it).
enum class Role { Window, Label, TextField, Button, Meter, Picture, NotOffered };

Role roleOf(const Element& e);

// Whether a scene's elements are what the bindings take them for: the element that names a
// text field is a label, and a meter reads a shape (on the scale given with it: a function's
// address is no constant under UBSan). accessibleName and meterReading rely on it; the scene
// checks its own as it is compiled.
constexpr bool accessibilityIsWellFormed(std::span<const ElementDefinition> elements) {
    const auto kindOf = [&](std::string_view name) -> std::optional<Kind> {
        for (const ElementDefinition& e : elements) {
            if (e.name == name) {
                return e.kind;
            }
        }
        return std::nullopt;
    };
    for (const ElementDefinition& e : elements) {
        const Accessibility& a = e.accessibility;
        if (!a.labelledBy.empty() &&
            (e.kind != Kind::TextBox || kindOf(a.labelledBy) != Kind::Label)) {
            return false;
        }
        if (!a.reads.empty() && kindOf(a.reads) != Kind::Shape) {
            return false;
        }
    }
    return true;
}

// The caption of the label that names the element, else the name it is given, else its own
// text (a window's, a label's or a button's caption).
std::string accessibleName(std::span<const Element> elements, const Element& e);

// The window's elements that have a tab position (the window itself has none among them), by
// their indexes in that order: the order in which the keyboard reaches those that take the focus.
std::vector<std::size_t> tabOrder(std::span<const Element> elements);

// The elements offered to a screen reader (the window itself left out), by their indexes in the
// order in which it reads them: the tab order, with each label moved to just before the element
// it names, so that a caption is heard with its field; then the others in the scene's order, from
// the front to the back.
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
