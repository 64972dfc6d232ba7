#pragma once

#include <QRect>

#include "toolkit/element.h"
#include "toolkit/pixels.h"

namespace zappling {

// A rectangle in the window's logical pixels, as Qt takes it.
inline QRect qRect(const PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }

// The element's rectangle in the window's logical pixels.
inline QRect pixelRect(const Element& e) { return qRect(pixelBounds(e)); }

} // namespace zappling
