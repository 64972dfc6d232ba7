// What the tests' own Wayland clients share.
#pragma once

#include <stdint.h>
#include <time.h>
#include <wayland-client.h>

// A client that binds what it needs once and stays only briefly has nothing to do when a global
// goes.
static inline void ignore_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

// The time of an input event: milliseconds on the monotonic clock.
static inline uint32_t now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}
