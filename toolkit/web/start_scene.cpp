// Writes the game's start scene as HTML: the window's title and the field with every element as
// the scene definition starts it. The page shows it from its first frame, before the game's code
// has loaded; the web binding then takes these same nodes over (page.js), so no node is made twice
// and the page cannot show another scene than the game plays.
//
// Run at build time (under Node.js); the HTML goes to standard output.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "scene/zappling_scene.h"
#include "toolkit/pixels.h"

namespace {

using namespace zappling;

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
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

// The same picture drawn at twice the size, named as the desktop's resources name it too.
std::string doubleSizePath(const std::string& path) {
    const auto dot = path.rfind('.');
    return path.substr(0, dot) + "@2x" + path.substr(dot);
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
std::string common(int index, const Element& e) {
    return attribute("data-element", std::to_string(index)) + placed(e) +
           (e.visible ? "" : " hidden");
}

std::string focusable(const Element& e) {
    return attribute("tabindex", std::to_string(e.definition->tabIndex + 1));
}

// The picture in both of its sizes: start.js shows the one that the window's scale and the
// screen's pixel density call for.
std::string picture(const Element& e) {
    const std::string path = pagePath(e.definition->picture);
    return attribute("data-single-size", path) + attribute("data-double-size", doubleSizePath(path)) +
           R"( alt="" draggable="false")";
}

std::string node(int index, const Element& e) {
    const std::string text = escaped(e.text);
    switch (e.kind()) {
    case Kind::Image:
        return "<img" + common(index, e) + picture(e) + ">";
    case Kind::Shape:
        return "<div" + attribute("class", e.definition->filled ? "shape filled" : "shape") +
               common(index, e) + "></div>";
    case Kind::Label:
        return R"(<div class="label")" + common(index, e) + ">" + text + "</div>";
    case Kind::TextBox:
        return "<input readonly" + attribute("value", text) + common(index, e) + focusable(e) + ">";
    case Kind::Button:
        return "<button" + common(index, e) + focusable(e) + ">" + text + "</button>";
    case Kind::Form:
    case Kind::Timer:
        break;
    }
    return {};
}

} // namespace

int main() {
    const SceneDefinition& scene = zapplingScene();
    const Element window(scene.window);
    char background[8];
    std::snprintf(background, sizeof background, "#%06x", static_cast<unsigned>(scene.background));
    std::cout << R"(<div class="title" id="caption">)" << escaped(window.text) << "</div>\n"
              << R"(<div id="field")"
              << attribute("style", "width: " + pixels(toPixels(window.width)) + "; height: " +
                                        pixels(toPixels(window.height)) + "; background: " +
                                        background)
              << ">\n";
    // Later nodes lie on top, so the elements are written from the back to the front. The scene
    // counts the window as its element 0.
    for (auto i = static_cast<int>(scene.elements.size()); i-- > 0;) {
        const std::string html = node(i + 1, Element(scene.elements[i]));
        if (!html.empty()) {
            std::cout << "  " << html << '\n';
        }
    }
    std::cout << "</div>\n";
}
