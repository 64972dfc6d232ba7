#pragma once

#include <QRect>

#include "toolkit/element.h"
#include "toolkit/pixels.h"

namespace zappling {

// The element's rectangle in the window's logical pixels.
inline QRect pixelRect(const Element& e) {
    const PixelRect r = pixelBounds(e);
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace zappling
