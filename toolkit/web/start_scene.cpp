#include "toolkit/web/start_scene.h"

#include <cstdio>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/pixels.h"
#include "toolkit/scene.h"
#include "toolkit/views.h"
#include "toolkit/web/key_attributes.h"

namespace zappling {

namespace {

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The scene names its pictures as the desktop's resources do (":/pictures/bird.gif"); the page
// serves them beside itself as the lossless WebP that the build makes of each, the same pixels
// in fewer bytes (pictures/bird.webp).
std::string pagePath(std::string_view picture) {
    constexpr std::string_view resources = ":/";
    if (picture.starts_with(resources)) {
        picture.remove_prefix(resources.size());
    }
    return std::string(picture.substr(0, picture.rfind('.'))).append(".webp");
}

std::string pixels(int length) { return std::to_string(length) + "px"; }

std::string attribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + escaped(value) + "\"";
}

// An element's place, and its place in the stack: the nodes stand in the page in reading order,
// so the stack cannot follow from their order as it does on the desktop. Earlier elements of the
// scene lie in front.
std::string placed(std::span<const Element> elements, std::size_t index) {
    const PixelRect r = pixelBounds(elements[index]);
    return attribute("style", "left: " + pixels(r.left) + "; top: " + pixels(r.top) +
                                  "; width: " + pixels(r.width) + "; height: " + pixels(r.height) +
                                  "; z-index: " + std::to_string(elements.size() - index));
}

// The meter as ARIA has it: a progress bar with its name and its reading; page.js keeps the
// reading up to date.
std::string meter(std::span<const Element> elements, const Element& shape) {
    const MeterReading reading = meterReading(elements, shape);
    return "<div" + attribute("role", "progressbar") +
           attribute("aria-label", accessibleName(elements, shape)) +
           attribute("aria-valuenow", std::to_string(reading.value)) +
           attribute("aria-valuemax", std::to_string(reading.maximum)) +
           attribute("aria-valuetext", reading.text) + "></div>";
}

// A shape's node. The meter stands in a status bar of its own, as the desktop's does: a screen
// reader (Orca) speaks every step of a progress bar elsewhere, by its percentage, and ignores its
// words, while the status line says what matters ("Ammunition: empty"). That status bar says
// nothing itself: it is not live.
std::string shapeNode(std::span<const Element> elements, const Element& shape,
                      const std::string& common) {
    const std::string kind =
        attribute("class", shape.definition->filled ? "shape filled" : "shape");
    if (roleOf(shape) == Role::Meter) {
        return "<div" + kind + common + R"( role="status" aria-live="off">)" +
               meter(elements, shape) + "</div>";
    }
    return "<div" + kind + common + R"( aria-hidden="true"></div>)";
}

// The id of an element's node: its name in the scene behind a prefix that none of the page's own
// ids has (window, field, status, dialog, ...), which no name of the scene can then take.
std::string nodeId(std::string_view name) { return "scene-" + std::string(name); }

// A text field is named by its label's node, which carries the label's name as its id: a click
// on the caption neither takes the focus nor fires anything, as a label for the field would.
std::string labelledBy(const Element& textBox) {
    const std::string_view label = textBox.definition->accessibility.labelledBy;
    return label.empty() ? "" : attribute("aria-labelledby", nodeId(label));
}

// The keys that press an element, marked on its node.
std::string shortcutsAttribute(std::span<const KeyBinding> keys, const Element& element) {
    const std::string shortcuts = shortcutsOf(keys, element.name());
    return shortcuts.empty() ? "" : attribute("aria-keyshortcuts", shortcuts);
}

// Each element as a node of the field, kept by its index until the whole scene is written.
class NodeWriter final : public ViewMaker {
public:
    NodeWriter(std::span<const Element> elements, std::span<const KeyBinding> keys)
        : elements_(elements), keys_(keys), nodes_(elements.size()) {}

    void makePicture(std::size_t index, const Element& image) override {
        // Both of its sizes: start.js shows the one that the window's scale and the screen's
        // pixel density call for. A hidden picture is no node to a screen reader either. Its
        // name is for a screen reader, which finds it drawn or not: until its file has come
        // (the marker's comes only once the game plays) a browser would draw the name in its
        // box, or its sign for a missing picture, so the page draws it only once it has loaded
        // (start.js, page.html).
        const std::string path = pagePath(image.definition->picture);
        keep(index, "<img" + common(index) + attribute("data-single-size", path) +
                        attribute("data-double-size", doubleSizePicture(path)) +
                        attribute("alt", accessibleName(elements_, image)) +
                        R"( draggable="false">)");
    }
    void makeShape(std::size_t index, const Element& shape) override {
        keep(index, shapeNode(elements_, shape, common(index)));
    }
    // A label's caption runs on beyond its box, as the page's style has it (min-width:
    // max-content).
    void makeLabel(std::size_t index, const Element& label) override {
        keep(index, R"(<div class="label")" + attribute("id", nodeId(label.name())) +
                        common(index) + ">" + escaped(label.text) + "</div>");
    }
    void makeTextBox(std::size_t index, const Element& textBox) override {
        keep(index, "<input readonly" + attribute("value", textBox.text) + common(index) +
                        labelledBy(textBox) + ">");
    }
    void makeButton(std::size_t index, const Element& button) override {
        keep(index, "<button" + common(index) + ">" + escaped(button.text) + "</button>");
    }

    // In the order in which a screen reader reads them and the keyboard reaches them, which is
    // the tab order with no tabindex needed; then what no screen reader is offered.
    void write(std::ostream& out) {
        for (const std::size_t index : readingOrder(elements_)) {
            writeNode(index, out);
        }
        for (std::size_t index = 0; index < nodes_.size(); ++index) {
            writeNode(index, out);
        }
    }

private:
    // What every node of an element carries: its index in the scene, its place, whether it is
    // shown.
    std::string common(std::size_t index) const {
        return attribute("data-element", std::to_string(index)) + placed(elements_, index) +
               shortcutsAttribute(keys_, elements_[index]) +
               (elements_[index].visible ? "" : " hidden");
    }
    void keep(std::size_t index, std::string node) { nodes_[index] = std::move(node); }
    void writeNode(std::size_t index, std::ostream& out) {
        if (!nodes_[index].empty()) {
            out << "  " << nodes_[index] << '\n';
            nodes_[index].clear();
        }
    }

    std::span<const Element> elements_;
    std::span<const KeyBinding> keys_;
    std::vector<std::string> nodes_; // by index; empty once written, or where there is no view
};

// The game area takes the scene's keys (start.js), each by the character that it types or, where
// its place is the point, by its place, while the keyboard is in the window. A screen reader passes
// keys on to an application, as it does not in a document, where digits and letters are its own
// keys to move from heading to heading: the field is one, named as the window is, described by the
// list of the keys in words and marked with them. The keyboard starts in it (start.js), so that the
// keys play at once, as on the desktop: it takes no place of its own in the tab order, which
// reaches the counters and the button as before, all of them inside the window.
std::string keyTaker(const SceneDefinition& scene) {
    if (scene.keys.empty()) {
        return "";
    }
    return R"( role="application" tabindex="-1" aria-labelledby="caption" aria-describedby="keys")" +
           attribute("aria-keyshortcuts", allShortcuts(scene.keys)) +
           attribute("data-keys", typedKeys(scene.keys)) +
           attribute("data-places", keyPlaces(scene.keys));
}

} // namespace

// The window: its frame and title bar, which the page draws itself, around the field. It is the
// page's main landmark, named by its title bar, the page's heading. Its outer size goes along for
// start.js, which fits the window to the screen before any layout.
void writeStartScene(const SceneDefinition& scene, std::ostream& out) {
    const std::vector<Element> elements = elementsAtStart(scene);
    const Element& window = elements.front();
    const int width = toPixels(window.width);
    const int height = toPixels(window.height);
    char background[8];
    std::snprintf(background, sizeof background, "#%06x", static_cast<unsigned>(scene.background));
    out << R"(<main class="window" id="window" aria-labelledby="caption")"
        << attribute("style", "border-width: " + pixels(FrameBorderPixels))
        << attribute("data-outer-size", std::to_string(width + FrameAddedWidthPixels) + " " +
                                            std::to_string(height + FrameAddedHeightPixels))
        << ">\n"
        << R"(<h1 class="title" id="caption")"
        << attribute("style", "height: " + pixels(TitleBarPixels) +
                                  "; line-height: " + pixels(TitleBarPixels))
        << ">" << escaped(window.text) << "</h1>\n"
        << R"(<div id="field")"
        << attribute("style", "width: " + pixels(width) + "; height: " + pixels(height) +
                                  "; background: " + background)
        << keyTaker(scene) << ">\n";
    NodeWriter nodes(elements, scene.keys);
    makeViewsBackToFront(elements, nodes);
    nodes.write(out);
    out << "</div>\n";
    if (!scene.keys.empty()) {
        out << R"(<p id="keys" hidden>)" << escaped(keyList(scene.keys, false)) << "</p>\n";
    }
    out
        // What happens in play, told to a screen reader without moving the focus (page.js).
        << R"(<div id="status" role="status"></div>)" << '\n'
        << "</main>\n";
}

} // namespace zappling
