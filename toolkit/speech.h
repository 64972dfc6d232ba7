#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/binding.h"

namespace zappling {

// What a screen reader is told at once, without moving the focus (accessibility.h chooses the
// words). The words of one turn (a press, a click, a pass of the ticks due together) are
// gathered and said as one phrase when it ends, so that none of them cuts off or renames
// another. The words that led to the dialog are said before it opens; while it waits, play's
// words are dropped: the dialog is heard whole, and the round they counted to has ended.
class Speech {
public:
    // What stands between the words joined into one phrase.
    static constexpr std::string_view Between = ". ";

    explicit Speech(Binding& binding) : binding_(binding) {}
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    void gather(std::string_view words);

    // The end of a turn: what it gathered, as one phrase.
    void sayGathered();

    bool dialogWaits() const { return dialogWaits_; }

    // From its making to its end, the dialog waits: what was gathered is said first.
    class WhileTheDialogWaits {
    public:
        explicit WhileTheDialogWaits(Speech& speech);
        ~WhileTheDialogWaits();
        WhileTheDialogWaits(const WhileTheDialogWaits&) = delete;
        WhileTheDialogWaits& operator=(const WhileTheDialogWaits&) = delete;

    private:
        Speech& speech_;
    };

private:
    Binding& binding_;
    std::vector<std::string> gathered_;
    bool dialogWaits_ = false;
};

} // namespace zappling
