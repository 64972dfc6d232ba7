#include "bench/x_pixels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Windows come and go while they are looked at (a program opens short-lived ones as it starts):
// a request about one that is gone fails, and the caller sees no window or no picture of it.
// Xlib's own handler would end the benchmark instead, leaving the programs it started running.
int ignoreVanishedWindows(Display*, XErrorEvent*) { return 0; }

struct PixelCounts {
    int black = 0, white = 0, dark = 0;
};

PixelCounts countPixels(XImage* image, const layout::Rect& place) {
    PixelCounts counts;
    for (int y = 0; y < place.height; ++y) {
        for (int x = 0; x < place.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const int sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            counts.black += p == 0;
            counts.white += (p & 0xFFFFFF) == 0xFFFFFF;
            counts.dark += sum < 3 * 128;
        }
    }
    return counts;
}

} // namespace

XServer::XServer() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
        throw std::runtime_error("no X display");
    }
    XSetErrorHandler(ignoreVanishedWindows);
    pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
}

XServer::~XServer() { XCloseDisplay(display_); }

std::optional<Window> XServer::windowOf(pid_t pid) {
    Window root = DefaultRootWindow(display_), parent, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            if (pidOf(children[i]) == pid && viewable(children[i])) {
                found = children[i];
            }
        }
        XFree(children);
    }
    return found;
}

bool XServer::shows(Window window, const Area& area) {
    const layout::Rect& r = area.place;
    XImage* image = XGetImage(display_, window, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    const PixelCounts counts = countPixels(image, r);
    XDestroyImage(image);
    switch (area.holds) {
    case Area::AllBlack:
        return counts.black == r.width * r.height;
    case Area::AllWhite:
        return counts.white == r.width * r.height;
    case Area::SomeDark:
        return counts.dark > 0;
    case Area::SomeBlack:
        return counts.black > 0;
    }
    return false;
}

bool XServer::showsAll(Window window, const std::vector<Area>& areas) {
    return std::all_of(areas.begin(), areas.end(), [&](const Area& r) { return shows(window, r); });
}

void XServer::click(Window window, layout::Point at) {
    Window child;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), at.x, at.y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

void XServer::move(Window window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

pid_t XServer::pidOf(Window window) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
    return pid;
}

bool XServer::viewable(Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
}
