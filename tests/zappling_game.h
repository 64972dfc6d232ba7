#pragma once

#include <string_view>
#include <utility>

#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "toolkit/headless/headless.h"

// The game on the headless binding, with a few moves that tests make often.
class ZapplingGame : public zappling::Headless {
public:
    explicit ZapplingGame(std::uint32_t seed = 1, KeptSettings kept = {})
        : Headless(zappling::zapplingScene(), zappling::zapplingRoutes(), seed, std::move(kept)) {}

    // Puts a picture up at a place of the test's choosing, as if its timer had raised it.
    void showAt(std::string_view picture, float left, float top) {
        scene().setLeft(picture, left);
        scene().setTop(picture, top);
        scene().setVisible(picture, true);
    }

    const zappling::Element& element(std::string_view name) { return scene().element(name); }
    float ammunition() { return element("S_Bullets").width; }
    bool shown(std::string_view picture) { return element(picture).visible; }
    std::string text(std::string_view box) { return element(box).text; }
    int interval(std::string_view timer) { return element(timer).interval; }
};
