// wl_press <x> <y> [<width> <height>]: one left press, pressed and released, at a point of a
// wlroots compositor's layout, through a virtual pointer of its own. The point is in pixels of
// a width x height area, by default the size of the first output: with one output at the
// layout's origin, that is the whole layout and the point is in output pixels.
//
// wl_press --hold: keeps a virtual pointer on the seat until the compositor goes away or this is
// ended. A seat that has no pointer gains one with each virtual pointer, and its clients take
// their wl_pointer only when told so: too late for the press that came with it. With a pointer
// held from before a client starts, the client has its wl_pointer and every press reaches it.
#include <linux/input-event-codes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "test_client.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

struct globals {
    struct zwlr_virtual_pointer_manager_v1* pointer_manager;
    struct wl_output* output;
    uint32_t output_width;
    uint32_t output_height;
};

// Only the current mode tells the output's size in pixels.
static void ignore_geometry(void* data, struct wl_output* output, int32_t x, int32_t y,
                            int32_t physical_width, int32_t physical_height, int32_t subpixel,
                            const char* make, const char* model, int32_t transform) {
    (void)data, (void)output, (void)x, (void)y, (void)physical_width, (void)physical_height;
    (void)subpixel, (void)make, (void)model, (void)transform;
}

static void take_current_mode(void* data, struct wl_output* output, uint32_t flags, int32_t width,
                              int32_t height, int32_t refresh) {
    (void)output, (void)refresh;
    struct globals* globals = data;
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        globals->output_width = (uint32_t)width;
        globals->output_height = (uint32_t)height;
    }
}

// Version 1 of wl_output sends nothing but these two.
static const struct wl_output_listener output_listener = {
    .geometry = ignore_geometry,
    .mode = take_current_mode,
};

static void bind_global(void* data, struct wl_registry* registry, uint32_t name,
                        const char* interface, uint32_t version) {
    (void)version;
    struct globals* globals = data;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->pointer_manager =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    } else if (strcmp(interface, wl_output_interface.name) == 0 && globals->output == NULL) {
        globals->output = wl_registry_bind(registry, name, &wl_output_interface, 1);
        wl_output_add_listener(globals->output, &output_listener, globals);
    }
}

static const struct wl_registry_listener registry_listener = {
    .global = bind_global,
    .global_remove = ignore_global_remove,
};

static int parse_pixels(const char* text, uint32_t* pixels) {
    char* end;
    const unsigned long value = strtoul(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value > UINT32_MAX) {
        return 0;
    }
    *pixels = (uint32_t)value;
    return 1;
}

static void press_at(struct zwlr_virtual_pointer_v1* pointer, uint32_t x, uint32_t y,
                     uint32_t width, uint32_t height) {
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
}

static void forget_globals(struct globals* globals, struct wl_registry* registry) {
    if (globals->pointer_manager != NULL) {
        zwlr_virtual_pointer_manager_v1_destroy(globals->pointer_manager);
    }
    if (globals->output != NULL) {
        wl_output_destroy(globals->output);
    }
    wl_registry_destroy(registry);
}

static struct wl_registry* find_globals(struct wl_display* display, struct globals* globals) {
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, globals);
    wl_display_roundtrip(display); // the globals
    wl_display_roundtrip(display); // the output's mode
    return registry;
}

// 0 when the compositor has every request of the press, 1 when the press cannot be done.
static int press(struct wl_display* display, const struct globals* globals, uint32_t x, uint32_t y,
                 uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || x >= width || y >= height) {
        fprintf(stderr, "wl_press: %u,%u lies outside %ux%u\n", x, y, width, height);
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals->pointer_manager, NULL);
    press_at(pointer, x, y, width, height);
    zwlr_virtual_pointer_v1_destroy(pointer);
    // The compositor has had every request once it has answered the next one.
    return wl_display_roundtrip(display) >= 0 ? 0 : 1;
}

// Until the compositor goes away; ending this process takes the pointer away as well.
static int hold(struct wl_display* display, const struct globals* globals) {
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals->pointer_manager, NULL);
    while (wl_display_dispatch(display) >= 0) {
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    return 0;
}

// "<x> <y> [<width> <height>]": false when that is not what the arguments say. Without an
// extent, width and height stay 0.
static int parse_point(int argc, char* argv[], uint32_t* x, uint32_t* y, uint32_t* width,
                       uint32_t* height) {
    if (argc != 3 && argc != 5) {
        return 0;
    }
    return parse_pixels(argv[1], x) && parse_pixels(argv[2], y) &&
           (argc == 3 || (parse_pixels(argv[3], width) && parse_pixels(argv[4], height)));
}

int main(int argc, char* argv[]) {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    const int holding = argc == 2 && strcmp(argv[1], "--hold") == 0;
    if (!holding && !parse_point(argc, argv, &x, &y, &width, &height)) {
        fprintf(stderr, "usage: %s <x> <y> [<width> <height>]\n       %s --hold\n", argv[0],
                argv[0]);
        return 2;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "wl_press: no Wayland compositor to connect to\n");
        return 1;
    }
    struct globals globals = {0};
    struct wl_registry* registry = find_globals(display, &globals);
    if (width == 0 && height == 0) {
        width = globals.output_width;
        height = globals.output_height;
    }
    int status = 1;
    if (globals.pointer_manager == NULL) {
        fprintf(stderr, "wl_press: the compositor offers no virtual pointer\n");
    } else {
        status = holding ? hold(display, &globals) : press(display, &globals, x, y, width, height);
    }
    forget_globals(&globals, registry);
    wl_display_disconnect(display);
    return status;
}
