// Prints what an X window shows, its client area pixel by pixel, as a binary PPM picture on
// standard output: what grim gives for a part of a Wayland output, so that one reader serves both.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_picture <window id>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_picture: cannot open the display\n");
        return 1;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes;
    XImage* image = XGetWindowAttributes(display, window, &attributes)
                        ? XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                                    AllPlanes, ZPixmap)
                        : nullptr;
    if (!image) {
        std::fprintf(stderr, "window_picture: cannot read window %s\n", argv[1]);
        return 1;
    }
    std::printf("P6\n%d %d\n255\n", image->width, image->height);
    std::vector<unsigned char> row(3 * image->width);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[3 * x] = (pixel >> 16) & 0xFF;
            row[3 * x + 1] = (pixel >> 8) & 0xFF;
            row[3 * x + 2] = pixel & 0xFF;
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
