#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/element.h"

namespace zappling {

// What a binding makes to show each kind of element in the window: one method a kind, called
// with the element's index in the scene and its state at start. The view goes at the element's
// rectangle (pixelBounds), shown or hidden as the element is.
class ViewMaker {
public:
    virtual ~ViewMaker() = default;

    virtual void makePicture(std::size_t index, const Element& image) = 0;
    virtual void makeShape(std::size_t index, const Element& shape) = 0;
    // A label is never narrower than its caption: a caption wider than its box runs on to the
    // right rather than being cut (widenedToCaption). The window system measures the caption.
    virtual void makeLabel(std::size_t index, const Element& label) = 0;
    virtual void makeTextBox(std::size_t index, const Element& textBox) = 0;
    virtual void makeButton(std::size_t index, const Element& button) = 0;
};

// Has `maker` make a view of each element that shows, from the back to the front: a window
// system that lays later views over earlier ones then stacks them as the scene does. The window
// itself and the timers have no view. `elements` are the scene's, in its order, the window first:
// Scene::elements(), or elementsAtStart of its definition where no scene runs.
void makeViewsBackToFront(std::span<const Element> elements, ViewMaker& maker);

// The picture drawn at twice the size, for screens with more than one device pixel to a pixel,
// lies beside the picture under the same name marked "@2x": "pictures/bird.gif" has
// "pictures/bird@2x.gif".
std::string doubleSizePicture(std::string_view picture);

} // namespace zappling
