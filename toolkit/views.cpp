#include "toolkit/views.h"

namespace zappling {

namespace {

void makeView(std::size_t index, const Element& e, ViewMaker& maker) {
    switch (e.kind()) {
    case Kind::Image:
        maker.makePicture(index, e);
        break;
    case Kind::Shape:
        maker.makeShape(index, e);
        break;
    case Kind::Label:
        maker.makeLabel(index, e);
        break;
    case Kind::TextBox:
        maker.makeTextBox(index, e);
        break;
    case Kind::Button:
        maker.makeButton(index, e);
        break;
    case Kind::Form:
    case Kind::Timer:
        break;
    }
}

} // namespace

void makeViewsBackToFront(std::span<const Element> elements, ViewMaker& maker) {
    for (std::size_t i = elements.size(); i-- > 0;) {
        makeView(i, elements[i], maker);
    }
}

std::string doubleSizePicture(std::string_view picture) {
    const std::size_t name = picture.rfind('/') + 1; // 0 where there is no folder
    const std::size_t dot = picture.rfind('.');
    const std::size_t mark = dot == std::string_view::npos || dot < name ? picture.size() : dot;
    std::string doubled(picture.substr(0, mark));
    return doubled.append("@2x").append(picture.substr(mark));
}

} // namespace zappling
