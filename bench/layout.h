#pragma once

// Where the game's window shows what the window benchmarks look at and press on, in the window's
// pixels (the scene's twips at 15 to a pixel). The floor draws and takes its presses at the same
// places.
namespace layout {

struct Rect {
    int x, y, width, height;
};

struct Point {
    int x, y;
};

// The captions and the counters: their boxes.
constexpr Rect KilledCaption{8, 8, 28, 13};
constexpr Rect MissedCaption{8, 32, 36, 13};
constexpr Rect KilledCount{56, 8, 41, 19};
constexpr Rect MissedCount{56, 32, 41, 19};

constexpr Rect LoadGun{144, 32, 153, 25};
constexpr Rect LoadGunCaption{190, 38, 60, 14}; // where its caption is written
constexpr Point LoadGunPress{220, 44};

// The ammunition bar, as it starts: its left, top and height stay, its width is the ammunition
// (rules/ammunition.h). Its frame's left edge runs just left of it.
constexpr Rect Bar{152, 8, 67, 17};
constexpr Rect BarInside{160, 10, 40, 13};
constexpr Rect BarFrameEdge{147, 10, 1, 13};
constexpr Point BarTip{282, 16}; // inside a full bar, outside one a shot shorter

constexpr Point FieldPress{300, 14}; // right of the bar's frame: the field
// A window that X has mapped but the program has not drawn yet is black: the field's white,
// in a corner where nothing else shows at start, tells a drawn frame from it.
constexpr Rect FieldCorner{540, 360, 40, 40};

} // namespace layout
