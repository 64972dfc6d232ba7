#include "toolkit/web/web_binding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <emscripten/console.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include "toolkit/pixels.h"

// The page's side, in page.js. Elements are named by their index in the scene.
extern "C" {
void zappling_page_title(const char* caption);
void zappling_page_add_picture(int element, const char* picture);
void zappling_page_add_shape(int element, bool filled);
void zappling_page_add_label(int element, const char* caption);
void zappling_page_add_text_box(int element, const char* text, int tabPosition);
void zappling_page_add_button(int element, const char* caption, int tabPosition);
void zappling_page_place(int element, int left, int top, int width, int height);
void zappling_page_show(int element, bool shown);
void zappling_page_text(int element, const char* text);
int zappling_page_outer_width();
int zappling_page_outer_height();
void zappling_page_listen(void* binding, void (*pressed)(void*, double, double),
                          void (*clicked)(void*, int));
bool zappling_page_ask(const char* title, const char* prompt); // true for No; waits for it
void zappling_page_show_ended();
void zappling_page_halt(); // waits for ever
}

namespace zappling {

namespace {

// The scene names its pictures as the desktop's resources do (":/pictures/bird.gif"); the page
// serves them beside itself (pictures/bird.gif).
std::string pagePath(std::string_view picture) {
    constexpr std::string_view resources = ":/";
    if (picture.starts_with(resources)) {
        picture.remove_prefix(resources.size());
    }
    return std::string(picture);
}

} // namespace

WebBinding::WebBinding(const SceneDefinition& definition, std::span<const Route> routes)
    : startedAt_(emscripten_get_now()), dispatcher_(definition, routes, *this, random_, 0) {
    showElements();
    zappling_page_listen(this, &WebBinding::pressed, &WebBinding::clicked);
    armForNextTick();
}

void WebBinding::showElements() {
    zappling_page_title(std::string(dispatcher_.scene().definition().window.text).c_str());
    // Later nodes lie on top, so the elements are made from the back to the front.
    const auto elements = dispatcher_.scene().elements();
    for (int i = static_cast<int>(elements.size()); i-- > 1;) {
        const Element& e = elements[i];
        const std::string text = e.text;
        switch (e.kind()) {
        case Kind::Image:
            zappling_page_add_picture(i, pagePath(e.definition->picture).c_str());
            break;
        case Kind::Shape:
            zappling_page_add_shape(i, e.definition->filled);
            break;
        case Kind::Label:
            zappling_page_add_label(i, text.c_str());
            break;
        case Kind::TextBox:
            zappling_page_add_text_box(i, text.c_str(), e.definition->tabIndex);
            break;
        case Kind::Button:
            zappling_page_add_button(i, text.c_str(), e.definition->tabIndex);
            break;
        case Kind::Form:
        case Kind::Timer:
            continue;
        }
        changed(e, Property::Left);
        changed(e, Property::Visible);
    }
}

float WebBinding::outerWidth() const { return toTwips(zappling_page_outer_width()); }
float WebBinding::outerHeight() const { return toTwips(zappling_page_outer_height()); }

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

Answer WebBinding::messageBox(std::string_view prompt, Buttons, std::string_view title) {
    dialogOpen_ = true;
    const bool no = zappling_page_ask(std::string(title).c_str(), std::string(prompt).c_str());
    dialogOpen_ = false;
    armForNextTick(); // the ticks that fell due meanwhile come once this handler has ended
    return no ? Answer::No : Answer::Yes;
}

void WebBinding::endProgram() {
    ended_ = true;
    emscripten_clear_timeout(armedTimeout_);
    zappling_page_show_ended();
    zappling_page_halt();
    std::abort(); // the page's halt never comes back
}

void WebBinding::reportError(std::string_view handler, std::string_view failure) {
    const std::string line =
        "zappling: " + std::string(handler) + ": " + std::string(failure);
    emscripten_console_error(line.c_str());
}

void WebBinding::pressed(void* binding, double x, double y) {
    auto& self = *static_cast<WebBinding*>(binding);
    if (self.takesEvents()) {
        self.dispatcher_.press(pressedTwips(x), pressedTwips(y));
    }
}

void WebBinding::clicked(void* binding, int element) {
    auto& self = *static_cast<WebBinding*>(binding);
    if (self.takesEvents()) {
        self.dispatcher_.click(self.dispatcher_.scene().elements()[element].name());
    }
}

void WebBinding::timedOut(void* binding) {
    auto& self = *static_cast<WebBinding*>(binding);
    self.armedTimeout_ = 0;
    if (self.takesEvents()) {
        self.deliverDueTicks();
    }
}

void WebBinding::deliverDueTicks() {
    dispatcher_.deliverDueTicks(now());
    armForNextTick();
}

void WebBinding::armForNextTick() {
    emscripten_clear_timeout(armedTimeout_);
    armedTimeout_ = 0;
    if (const auto due = dispatcher_.nextTickDue()) {
        // Rounded up: a timeout that came a fraction early would find nothing due.
        const double wait = std::ceil(static_cast<double>(*due) - (emscripten_get_now() - startedAt_));
        armedTimeout_ = emscripten_set_timeout(&WebBinding::timedOut, std::max(0.0, wait), this);
    }
}

Milliseconds WebBinding::now() const {
    return static_cast<Milliseconds>(std::floor(emscripten_get_now() - startedAt_));
}

} // namespace zappling
