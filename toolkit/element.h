#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/keys.h"

namespace zappling {

enum class Kind { Form, Image, Shape, TextBox, Button, Timer, Label };
enum class Property { Left, Top, Width, Height, Visible, Text, Interval };

// How full a meter is, as a screen reader reads it: a whole `value` from 0 to `maximum`, and the
// same in words.
struct MeterReading {
    int value;
    int maximum;
    std::string text;
};

// What assistive technology (a screen reader, a magnifier) is told of an element beyond what its
// kind and its own text say; accessibility.h reads it.
struct Accessibility {
    std::string_view name{};                      // a picture's or a meter's name
    std::string_view labelledBy{};                // the label whose caption names the element
    std::string_view reads{};                     // a meter: the shape whose width it shows
    MeterReading (*scale)(float width) = nullptr; // a meter: that width as a reading; given
                                                  // with `reads`
};

// One element as the scene definition gives it: where it is, what it shows, how it starts.
// Lengths are twips (15 to a logical pixel).
struct ElementDefinition {
    Kind kind;
    std::string_view name;
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::string_view text{}; // caption of the window, a label or a button; text of a text box
    bool visible = true;
    std::int32_t interval = 0;  // timers: period in ms
    int tabIndex = -1;          // keyboard focus order; -1: none given
    std::string_view picture{}; // images: resource path of the picture
    bool filled = false;        // shapes: solid black inside, else only the outline
    Accessibility accessibility{};
};

// The window and its elements. Elements earlier in the list lie in front of later ones.
struct SceneDefinition {
    ElementDefinition window;           // its width and height are the client area
    std::string_view windowEventSource; // name the window's own events carry
    std::uint32_t background;           // 0xRRGGBB of the window and its labels
    std::span<const ElementDefinition> elements;
    // The language of the dialog's prompts (a BCP 47 tag, "de"), marked for assistive technology
    // whatever the desktop's or the browser's language; empty: the window's own.
    std::string_view promptLanguage{};
    // What the keys do, in the order in which the list of the keys tells them.
    std::span<const KeyBinding> keys{};
};

// The live state of one element. The scene holds the only copy.
struct Element {
    const ElementDefinition* definition;
    float left;
    float top;
    float width;
    float height;
    bool visible;
    std::string text;
    std::int32_t interval;

    explicit Element(const ElementDefinition& d)
        : definition(&d), left(d.left), top(d.top), width(d.width), height(d.height),
          visible(d.visible), text(d.text), interval(d.interval) {}

    Kind kind() const { return definition->kind; }
    std::string_view name() const { return definition->name; }
};

} // namespace zappling
