#pragma once

#include <algorithm>
#include <cmath>

#include "toolkit/element.h"

namespace zappling {

// 1440 twips to the inch, 96 logical pixels to the inch.
inline constexpr float TwipsPerPixel = 15.0f;

// The frame that a binding draws around the window itself (the page), or pretends the window has
// (headless): a border all round and a title bar above the client area, in logical pixels.
inline constexpr int FrameBorderPixels = 4;
inline constexpr int TitleBarPixels = 19;
// What the frame adds to the client area's size: the window's outer size is the sum.
inline constexpr int FrameAddedWidthPixels = 2 * FrameBorderPixels;
inline constexpr int FrameAddedHeightPixels = 2 * FrameBorderPixels + TitleBarPixels;

// The pixel edge nearest to a length, the lower one at a tie: the pixels drawn from an edge are
// those whose middle lies past it, as a press at a pixel's middle (pressedTwips) finds them.
inline int toPixels(float twips) {
    return static_cast<int>(std::ceil(static_cast<double>(twips) / TwipsPerPixel - 0.5));
}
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

// A label's rectangle, widened to its caption where the caption is wider: a label is never
// narrower than its caption.
inline PixelRect widenedToCaption(PixelRect label, int captionWidth) {
    label.width = std::max(label.width, captionWidth);
    return label;
}

} // namespace zappling
