// wl_keys <layout> <variant> <step>...: types on a virtual keyboard of its own that has a real
// keyboard's keymap, the layout's as XKB describes it (variant "" for its default), so that each
// key comes with the key code of its place, as a player's keyboard sends it. Each step is
//   <keysym>        a tap of the key that types it without Shift ("1", "ampersand", "r")
//   +<keysym>       that key pressed, -<keysym> released ("+Alt_L" "n" "-Alt_L" for Alt+N)
//   sleep:<ms>      a pause
//   hold            stays on the seat until the compositor goes away or this is ended
// A keyboard that leaves the seat makes sway give the next one the seat before it has a keymap,
// which a client then hears of: a test keeps each of them until its end.
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "test_client.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

struct globals {
    struct zwp_virtual_keyboard_manager_v1* keyboard_manager;
    struct wl_seat* seat;
};

static void bind_global(void* data, struct wl_registry* registry, uint32_t name,
                        const char* interface, uint32_t version) {
    (void)version;
    struct globals* globals = data;
    if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals->keyboard_manager =
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == NULL) {
        globals->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    }
}

static const struct wl_registry_listener registry_listener = {
    .global = bind_global,
    .global_remove = ignore_global_remove,
};

// The layout's keymap handed to the compositor through a memory file; 0 when it cannot be.
static int send_keymap(struct zwp_virtual_keyboard_v1* keyboard, struct xkb_keymap* keymap) {
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    const int written = fd >= 0 && write(fd, text, size) == (ssize_t)size;
    free(text);
    if (!written) {
        return 0;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
    return 1;
}

// The key that types the keysym in the first group without a modifier, as a Linux input code;
// 0 where the layout has none.
static uint32_t input_code_of(struct xkb_keymap* keymap, xkb_keysym_t wanted) {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
         code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t* syms;
        if (xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms) == 1 && syms[0] == wanted) {
            return code - 8; // XKB's key codes are the input codes moved up by 8
        }
    }
    return 0;
}

// A key going down or up, and the modifiers that follow from it: the compositor takes a virtual
// keyboard's modifiers from the keyboard, not from its keys.
static void send_key(struct zwp_virtual_keyboard_v1* keyboard, struct xkb_state* state,
                     uint32_t code, int down) {
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
}

static int run_step(struct wl_display* display, struct zwp_virtual_keyboard_v1* keyboard,
                    struct xkb_state* state, const char* step) {
    struct xkb_keymap* keymap = xkb_state_get_keymap(state);
    if (strcmp(step, "hold") == 0) {
        while (wl_display_dispatch(display) >= 0) {
        }
        return 1;
    }
    if (strncmp(step, "sleep:", 6) == 0) {
        usleep((useconds_t)strtoul(step + 6, NULL, 10) * 1000);
        return 1;
    }
    const int press = step[0] != '-', release = step[0] != '+';
    const char* name = step[0] == '+' || step[0] == '-' ? step + 1 : step;
    const uint32_t code = input_code_of(keymap, xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS));
    if (code == 0) {
        fprintf(stderr, "wl_keys: no key types %s here\n", name);
        return 0;
    }
    if (press) {
        send_key(keyboard, state, code, 1);
    }
    if (release) {
        send_key(keyboard, state, code, 0);
    }
    // The compositor has had the key once it has answered the next request.
    return wl_display_roundtrip(display) >= 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: wl_keys <layout> <variant> <step>...\n");
        return 2;
    }
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const struct xkb_rule_names names = {.layout = argv[1], .variant = argv[2]};
    struct xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    struct wl_display* display = wl_display_connect(NULL);
    if (keymap == NULL || display == NULL) {
        fprintf(stderr, "wl_keys: %s\n", keymap ? "no Wayland display" : "no such layout");
        return 1;
    }
    struct globals globals = {0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    wl_display_roundtrip(display);
    if (globals.keyboard_manager == NULL || globals.seat == NULL) {
        fprintf(stderr, "wl_keys: the compositor offers no virtual keyboard\n");
        return 1;
    }
    struct zwp_virtual_keyboard_v1* keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboard_manager,
                                                                globals.seat);
    struct xkb_state* state = xkb_state_new(keymap);
    int status = send_keymap(keyboard, keymap) ? 0 : 1;
    for (int i = 3; i < argc && status == 0; ++i) {
        status = run_step(display, keyboard, state, argv[i]) ? 0 : 1;
    }
    xkb_state_unref(state);
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return status;
}
