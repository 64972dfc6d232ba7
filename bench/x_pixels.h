#pragma once

// What a program's window shows, read back from the X server, and presses on it as the
// player's mouse makes them.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <vector>

#include "bench/layout.h"

// What must be on screen in a part of a window.
struct Area {
    layout::Rect place;
    enum { AllBlack, AllWhite, SomeDark, SomeBlack } holds;
};

// The X server of $DISPLAY.
class XServer {
public:
    XServer(); // throws std::runtime_error when there is none
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The viewable top-level window of the process, if it has one yet.
    std::optional<Window> windowOf(pid_t pid);

    bool shows(Window window, const Area& area);
    bool showsAll(Window window, const std::vector<Area>& areas);

    // Press and release at once, as a push button fires on the release.
    void click(Window window, layout::Point at);

    void move(Window window, int x, int y);

private:
    pid_t pidOf(Window window);
    bool viewable(Window window);

    Display* display_;
    Atom pidAtom_;
};
