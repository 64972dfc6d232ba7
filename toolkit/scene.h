#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/binding.h"
#include "toolkit/element.h"
#include "toolkit/speech.h"

namespace zappling {

// The window and its elements as the definition starts them: the window first, then the
// definition's elements in order. What a Scene holds at start, for what shows a scene where none
// runs.
std::vector<Element> elementsAtStart(const SceneDefinition& definition);

// The window and its elements, alive from start-up to the end: the whole state of the game.
// Handlers reach an element by its name, one property at a time; an access that the element's
// kind does not offer, or a value the property cannot hold, is a Failure.
class Scene {
public:
    // What changes is shown by the binding; what is worth saying at once goes to `speech`.
    Scene(const SceneDefinition& definition, Binding& binding, Speech& speech);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    float left(std::string_view name) const;
    float top(std::string_view name) const;
    float width(std::string_view name) const; // the window's: its outer size
    float height(std::string_view name) const;
    bool visible(std::string_view name) const;
    std::string text(std::string_view name) const;

    void setLeft(std::string_view name, float twips);
    void setTop(std::string_view name, float twips);
    void setWidth(std::string_view name, float twips);
    void setVisible(std::string_view name, bool shown);
    void setText(std::string_view name, std::string_view text);
    void setInterval(std::string_view name, std::int32_t milliseconds);

    // Told of every property written, after the binding: the timers' schedule depends on the
    // Intervals, the keys on which pictures are up.
    void onWritten(std::function<void(const Element& element, Property property)> listener) {
        written_ = std::move(listener);
    }

    // For the bindings, which show the scene: no access rules apply here.
    const SceneDefinition& definition() const { return definition_; }
    std::span<const Element> elements() const { return elements_; }
    const Element& element(std::string_view name) const;
    std::size_t indexOf(std::string_view name) const;

    // The element that takes a press at this point of the client area, or nullptr for the
    // window itself. Earlier elements lie in front; hidden elements, shapes and timers take none.
    const Element* elementAt(float x, float y) const;

private:
    const Element& readable(std::string_view name, Property property) const;
    Element& writable(std::string_view name, Property property);
    void written(const Element& element, Property property);
    // Also tells a meter showing the width, where one does.
    void widthWritten(const Element& shape, float before);

    const SceneDefinition& definition_;
    Binding& binding_;
    Speech& speech_;
    std::vector<Element> elements_; // elementsAtStart, as the game changes them
    std::function<void(const Element&, Property)> written_;
};

} // namespace zappling
