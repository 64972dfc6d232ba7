#include "toolkit/scene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "toolkit/accessibility.h"
#include "toolkit/failure.h"

namespace zappling {

namespace {

using PropertySet = std::uint32_t;

constexpr PropertySet set(std::initializer_list<Property> properties) {
    PropertySet bits = 0;
    for (Property p : properties) {
        bits |= 1u << static_cast<unsigned>(p);
    }
    return bits;
}

struct KindAccess {
    PropertySet readable;
    PropertySet writable;
};

// What handlers may do with each kind of element, in the order of Kind.
constexpr std::array<KindAccess, 7> kindAccess{{
    /* Form    */ {set({Property::Width, Property::Height}), set({})},
    /* Image   */
    {set({Property::Left, Property::Top, Property::Width, Property::Height, Property::Visible}),
     set({Property::Left, Property::Top, Property::Visible})},
    /* Shape   */ {set({Property::Width}), set({Property::Width})},
    /* TextBox */ {set({Property::Text}), set({Property::Text})},
    /* Button  */ {set({}), set({})},
    /* Timer   */ {set({}), set({Property::Interval})},
    /* Label   */ {set({}), set({})},
}};

constexpr std::array<std::string_view, 7> propertyNames{"Left",    "Top",  "Width",   "Height",
                                                        "Visible", "Text", "Interval"};

bool offers(Kind kind, Property property, PropertySet KindAccess::*which) {
    return (kindAccess[static_cast<std::size_t>(kind)].*which & set({property})) != 0;
}

std::string describe(std::string_view name, Property property) {
    return std::string(name) + "." + std::string(propertyNames[static_cast<std::size_t>(property)]);
}

bool takesPresses(Kind kind) { return kind != Kind::Shape && kind != Kind::Timer; }

bool contains(const Element& e, float x, float y) {
    return x >= e.left && x < e.left + e.width && y >= e.top && y < e.top + e.height;
}

float finiteLength(std::string_view name, Property property, float twips) {
    if (!std::isfinite(twips)) {
        throw Failure(describe(name, property) + ": invalid property value");
    }
    return twips;
}

} // namespace

std::vector<Element> elementsAtStart(const SceneDefinition& definition) {
    std::vector<Element> elements;
    elements.reserve(definition.elements.size() + 1);
    elements.emplace_back(definition.window);
    for (const ElementDefinition& d : definition.elements) {
        elements.emplace_back(d);
    }
    return elements;
}

Scene::Scene(const SceneDefinition& definition, Binding& binding, Speech& speech)
    : definition_(definition), binding_(binding), speech_(speech),
      elements_(elementsAtStart(definition)) {}

std::size_t Scene::indexOf(std::string_view name) const {
    const auto found = std::find_if(elements_.begin(), elements_.end(),
                                    [name](const Element& e) { return e.name() == name; });
    if (found == elements_.end()) {
        throw Failure("there is no element " + std::string(name));
    }
    return static_cast<std::size_t>(found - elements_.begin());
}

const Element& Scene::element(std::string_view name) const { return elements_[indexOf(name)]; }

const Element& Scene::readable(std::string_view name, Property property) const {
    const Element& e = elements_[indexOf(name)];
    if (!offers(e.kind(), property, &KindAccess::readable)) {
        throw Failure(describe(name, property) + " cannot be read");
    }
    return e;
}

Element& Scene::writable(std::string_view name, Property property) {
    Element& e = elements_[indexOf(name)];
    if (!offers(e.kind(), property, &KindAccess::writable)) {
        throw Failure(describe(name, property) + " cannot be written");
    }
    return e;
}

void Scene::written(const Element& element, Property property) {
    binding_.changed(element, property);
    if (written_) {
        written_(element, property);
    }
}

void Scene::widthWritten(const Element& shape, float before) {
    written(shape, Property::Width);
    const Element* meter = meterShowing(elements_, shape);
    if (!meter) {
        return;
    }
    const auto scale = meter->definition->accessibility.scale;
    const MeterReading was = scale(before);
    const MeterReading now = scale(shape.width);
    if (now.value != was.value) {
        binding_.meterChanged(*meter, now);
    }
    if (const auto words = meterAnnouncement(elements_, *meter, was, now)) {
        speech_.gather(*words);
    }
}

float Scene::left(std::string_view name) const { return readable(name, Property::Left).left; }
float Scene::top(std::string_view name) const { return readable(name, Property::Top).top; }

float Scene::width(std::string_view name) const {
    const Element& e = readable(name, Property::Width);
    return e.kind() == Kind::Form ? binding_.outerWidth() : e.width;
}

float Scene::height(std::string_view name) const {
    const Element& e = readable(name, Property::Height);
    return e.kind() == Kind::Form ? binding_.outerHeight() : e.height;
}

bool Scene::visible(std::string_view name) const {
    return readable(name, Property::Visible).visible;
}

std::string Scene::text(std::string_view name) const { return readable(name, Property::Text).text; }

void Scene::setLeft(std::string_view name, float twips) {
    Element& e = writable(name, Property::Left);
    e.left = finiteLength(name, Property::Left, twips);
    written(e, Property::Left);
}

void Scene::setTop(std::string_view name, float twips) {
    Element& e = writable(name, Property::Top);
    e.top = finiteLength(name, Property::Top, twips);
    written(e, Property::Top);
}

void Scene::setWidth(std::string_view name, float twips) {
    Element& e = writable(name, Property::Width);
    if (finiteLength(name, Property::Width, twips) < 0.0f) {
        throw Failure(describe(name, Property::Width) + ": invalid property value");
    }
    const float before = e.width;
    e.width = twips;
    widthWritten(e, before);
}

void Scene::setVisible(std::string_view name, bool shown) {
    Element& e = writable(name, Property::Visible);
    e.visible = shown;
    written(e, Property::Visible);
}

void Scene::setText(std::string_view name, std::string_view text) {
    Element& e = writable(name, Property::Text);
    e.text = text;
    written(e, Property::Text);
    if (const auto words = textAnnouncement(elements_, e)) {
        speech_.gather(*words);
    }
}

void Scene::setInterval(std::string_view name, std::int32_t milliseconds) {
    Element& e = writable(name, Property::Interval);
    if (milliseconds < 0) {
        throw Failure(describe(name, Property::Interval) + ": invalid property value");
    }
    e.interval = milliseconds;
    written(e, Property::Interval);
}

const Element* Scene::elementAt(float x, float y) const {
    const auto front =
        std::find_if(elements_.begin() + 1, elements_.end(), [x, y](const Element& e) {
            return e.visible && takesPresses(e.kind()) && contains(e, x, y);
        });
    return front == elements_.end() ? nullptr : &*front;
}

} // namespace zappling
