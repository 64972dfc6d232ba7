// Writes the game's start scene as HTML: the window with its title and the field with every
// element as the scene definition starts it. The page shows it from its first frame, before the
// game's code has loaded; the web binding then takes these same nodes over (page.js), so no node
// is made twice and the page cannot show another scene than the game plays.
//
// Run at build time (under Node.js); the HTML goes to standard output.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/zappling_scene.h"
#include "toolkit/pixels.h"
#include "toolkit/scene.h"
#include "toolkit/views.h"

namespace {

using namespace zappling;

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
// serves them beside itself (pictures/bird.gif).
std::string pagePath(std::string_view picture) {
    constexpr std::string_view resources = ":/";
    if (picture.starts_with(resources)) {
        picture.remove_prefix(resources.size());
    }
    return std::string(picture);
}

std::string pixels(int length) { return std::to_string(length) + "px"; }

std::string attribute(std::string_view name, const std::string& value) {
    return " " + std::string(name) + "=\"" + value + "\"";
}

std::string placed(const Element& e) {
    const PixelRect r = pixelBounds(e);
    return attribute("style", "left: " + pixels(r.left) + "; top: " + pixels(r.top) +
                                  "; width: " + pixels(r.width) + "; height: " + pixels(r.height));
}

// What every node of an element carries: its index in the scene, its place, whether it is shown.
std::string common(std::size_t index, const Element& e) {
    return attribute("data-element", std::to_string(index)) + placed(e) +
           (e.visible ? "" : " hidden");
}

std::string focusable(const Element& e) {
    return attribute("tabindex", std::to_string(e.definition->tabIndex + 1));
}

// Each element as a node of the field, from the back to the front: later nodes lie on top. A
// label's caption runs on beyond its box, as the page's style has it (min-width: max-content).
class NodeWriter final : public ViewMaker {
public:
    explicit NodeWriter(std::ostream& out) : out_(out) {}

    void makePicture(std::size_t index, const Element& image) override {
        // Both of its sizes: start.js shows the one that the window's scale and the screen's
        // pixel density call for.
        const std::string path = pagePath(image.definition->picture);
        write("<img" + common(index, image) + attribute("data-single-size", path) +
              attribute("data-double-size", doubleSizePicture(path)) +
              R"( alt="" draggable="false">)");
    }
    void makeShape(std::size_t index, const Element& shape) override {
        write("<div" + attribute("class", shape.definition->filled ? "shape filled" : "shape") +
              common(index, shape) + "></div>");
    }
    void makeLabel(std::size_t index, const Element& label) override {
        write(R"(<div class="label")" + common(index, label) + ">" + escaped(label.text) +
              "</div>");
    }
    void makeTextBox(std::size_t index, const Element& textBox) override {
        write("<input readonly" + attribute("value", escaped(textBox.text)) +
              common(index, textBox) + focusable(textBox) + ">");
    }
    void makeButton(std::size_t index, const Element& button) override {
        write("<button" + common(index, button) + focusable(button) + ">" + escaped(button.text) +
              "</button>");
    }

private:
    void write(const std::string& node) { out_ << "  " << node << '\n'; }

    std::ostream& out_;
};

// The window: its frame and title bar, which the page draws itself, around the field. Its outer
// size goes along for start.js, which fits the window to the screen before any layout.
void writeWindow(const SceneDefinition& scene, std::ostream& out) {
    const std::vector<Element> elements = elementsAtStart(scene);
    const Element& window = elements.front();
    const int width = toPixels(window.width);
    const int height = toPixels(window.height);
    char background[8];
    std::snprintf(background, sizeof background, "#%06x", static_cast<unsigned>(scene.background));
    out << R"(<div class="window" id="window")"
        << attribute("style", "border-width: " + pixels(FrameBorderPixels))
        << attribute("data-outer-size", std::to_string(width + FrameAddedWidthPixels) + " " +
                                            std::to_string(height + FrameAddedHeightPixels))
        << ">\n"
        << R"(<div class="title" id="caption")"
        << attribute("style", "height: " + pixels(TitleBarPixels) +
                                  "; line-height: " + pixels(TitleBarPixels))
        << ">" << escaped(window.text) << "</div>\n"
        << R"(<div id="field")"
        << attribute("style", "width: " + pixels(width) + "; height: " + pixels(height) +
                                  "; background: " + background)
        << ">\n";
    NodeWriter nodes(out);
    makeViewsBackToFront(elements, nodes);
    out << "</div>\n</div>\n";
}

} // namespace

int main() { writeWindow(zapplingScene(), std::cout); }
