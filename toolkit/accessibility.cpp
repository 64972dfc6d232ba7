#include "toolkit/accessibility.h"

#include <algorithm>

namespace zappling {

namespace {

const Element* named(std::span<const Element> elements, std::string_view name) {
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [name](const Element& e) { return e.name() == name; });
    return found == elements.end() ? nullptr : &*found;
}

} // namespace

Role roleOf(const Element& e) {
    switch (e.kind()) {
    case Kind::Form:
        return Role::Window;
    case Kind::Label:
        return Role::Label;
    case Kind::TextBox:
        return Role::TextField;
    case Kind::Button:
        return Role::Button;
    case Kind::Image:
        return Role::Picture;
    case Kind::Shape:
        return e.definition->accessibility.scale ? Role::Meter : Role::NotOffered;
    case Kind::Timer:
        return Role::NotOffered;
    }
    return Role::NotOffered;
}

std::string accessibleName(std::span<const Element> elements, const Element& e) {
    const Accessibility& a = e.definition->accessibility;
    if (const Element* label = named(elements, a.labelledBy)) {
        return label->text;
    }
    return std::string(a.name.empty() ? std::string_view(e.text) : a.name);
}

std::vector<std::size_t> tabOrder(std::span<const Element> elements) {
    std::vector<std::size_t> order;
    for (std::size_t i = 1; i < elements.size(); ++i) { // the window holds the focus order
        if (elements[i].definition->tabIndex >= 0) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return elements[a].definition->tabIndex < elements[b].definition->tabIndex;
    });
    return order;
}

std::vector<std::size_t> readingOrder(std::span<const Element> elements) {
    std::vector<std::size_t> order;
    const auto offer = [&](std::size_t i) {
        if (roleOf(elements[i]) != Role::NotOffered &&
            std::find(order.begin(), order.end(), i) == order.end()) {
            order.push_back(i);
        }
    };
    const auto offerWithItsLabel = [&](std::size_t i) {
        const std::string_view label = elements[i].definition->accessibility.labelledBy;
        if (const Element* caption = named(elements, label)) {
            offer(static_cast<std::size_t>(caption - elements.data()));
        }
        offer(i);
    };
    const auto namesAnother = [&](std::size_t i) {
        return std::any_of(elements.begin(), elements.end(), [&](const Element& e) {
            return e.definition->accessibility.labelledBy == elements[i].name();
        });
    };
    for (const std::size_t i : tabOrder(elements)) {
        if (!namesAnother(i)) {
            offerWithItsLabel(i);
        }
    }
    for (std::size_t i = 1; i < elements.size(); ++i) {
        offerWithItsLabel(i);
    }
    return order;
}

const Element* meterShowing(std::span<const Element> elements, const Element& shape) {
    const auto found = std::find_if(elements.begin(), elements.end(), [&](const Element& e) {
        return e.definition->accessibility.reads == shape.name();
    });
    return found == elements.end() ? nullptr : &*found;
}

MeterReading meterReading(std::span<const Element> elements, const Element& meter) {
    const Accessibility& a = meter.definition->accessibility;
    return a.scale(named(elements, a.reads)->width);
}

std::optional<std::string> textAnnouncement(std::span<const Element> elements,
                                            const Element& textField) {
    if (textField.definition->accessibility.labelledBy.empty()) {
        return std::nullopt;
    }
    return accessibleName(elements, textField) + " " + textField.text;
}

std::optional<std::string> meterAnnouncement(std::span<const Element> elements,
                                             const Element& meter, const MeterReading& before,
                                             const MeterReading& after) {
    const bool emptied = after.value == 0 && before.value != 0;
    if (!emptied && after.value <= before.value) {
        return std::nullopt;
    }
    return accessibleName(elements, meter) + ": " + after.text;
}

} // namespace zappling
