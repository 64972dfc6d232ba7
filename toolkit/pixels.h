#pragma once

#include <cmath>

#include "toolkit/element.h"

namespace zappling {

// 1440 twips to the inch, 96 logical pixels to the inch.
inline constexpr float TwipsPerPixel = 15.0f;

inline int toPixels(float twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline float toTwips(double pixels) { return static_cast<float>(pixels) * TwipsPerPixel; }

// Where a press lands: the middle of the pixel pressed, so that a press on a picture's edge
// pixel hits it.
inline float pressedTwips(double pixels) { return toTwips(std::floor(pixels) + 0.5); }

struct PixelRect {
    int left;
    int top;
    int width;
    int height;
};

// Rounds the edges, not the size, so an element whose numbers are not whole pixels still meets
// its neighbours where the twips say it does.
inline PixelRect pixelBounds(const Element& e) {
    const int left = toPixels(e.left);
    const int top = toPixels(e.top);
    return {left, top, toPixels(e.left + e.width) - left, toPixels(e.top + e.height) - top};
}

} // namespace zappling
