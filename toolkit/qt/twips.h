#pragma once

#include <cmath>

#include <QRect>

#include "toolkit/element.h"

namespace zappling {

inline constexpr float TwipsPerPixel = 15.0f;

inline int toPixels(float twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline float toTwips(qreal pixels) { return static_cast<float>(pixels) * TwipsPerPixel; }

// Rounds the edges, not the size, so an element whose numbers are not whole pixels still meets
// its neighbours where the twips say it does.
inline QRect pixelRect(const Element& e) {
    const int left = toPixels(e.left);
    const int top = toPixels(e.top);
    return QRect(left, top, toPixels(e.left + e.width) - left, toPixels(e.top + e.height) - top);
}

} // namespace zappling
