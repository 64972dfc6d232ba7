#pragma once

#include <span>
#include <string>
#include <string_view>

#include "toolkit/held_keys.h"
#include "toolkit/key_mapping.h"
#include "toolkit/keys.h"

namespace zappling {

// The player giving each movable action of the key table its key, or its button, one action
// after another: each waits for the next key or button pressed, which it takes unless another
// action has it; its own keeps it. Escape ends the giving early, the actions not reached keeping
// theirs. What was given counts only once the giving ends: a game that ends meanwhile leaves
// the mapping as it was.
class Remapping {
public:
    Remapping(std::span<const KeyBinding> keys, Assignment assignment, bool withButtons);

    // What each key or button pressed does: said, and whether the giving has ended with it.
    struct Step {
        std::string words;
        bool ended = false;
    };
    Step key(const KeyStroke& press);
    Step button(std::string_view button);

    std::string opening() const; // said as it starts, before the first prompt
    std::string prompt() const;  // what waits for its key, shown while it waits
    const Assignment& assignment() const { return edited_; }

private:
    Step onToTheNext();
    Step done() const;
    std::string refusal(std::size_t holder, const std::string& name) const;

    std::span<const KeyBinding> keys_; // for what each action does; its keys are edited_'s
    Assignment edited_;
    std::size_t waiting_ = 0;
    bool withButtons_;
};

} // namespace zappling
