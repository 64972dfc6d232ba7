#pragma once

#include <optional>
#include <string_view>

#include "toolkit/timer_schedule.h"

namespace zappling {

// How long a screen reader takes over what the game says, in milliseconds, as each binding's
// reader hears it. One formula (ReaderPace) uses them.
struct ReaderTimings {
    Milliseconds pressReachesReader; // what a press says waits this long for the press
    Milliseconds readingStarts;      // from a phrase given until the reader is at its words
    Milliseconds wordSpoken;         // then each of its words
    Milliseconds focusSettles;       // from the focus moved until the next phrase is given
};

// Orca on the desktop, told of each phrase by an AT-SPI event from the status bar.
inline constexpr ReaderTimings DesktopReader{
    // Orca hears of a mouse press from the accessibility registry, which looks at the buttons
    // only now and then, and stops speaking as it handles it: a press's words wait for the press
    // to reach it, with as much again for a busy machine.
    .pressReachesReader = 200,
    // Orca handles its events one at a time and falls behind on a busy machine: a dialog that
    // came before it had handled the words that led to it was taken for the active window without
    // a word, or heard before them.
    .readingStarts = 500,
    // The dialog does not wait for the words themselves: Orca says them as it comes.
    .wordSpoken = 0,
    // Nothing of the window behind a closed dialog changes as the focus comes back to it, the
    // only move the desktop tells of: no phrase is dropped with it.
    .focusSettles = 0,
};

// Orca in a browser, which reads a live region's new text as the task that wrote it ends.
inline constexpr ReaderTimings PageReader{
    // Orca takes the page's words whole at a press: nothing is held for it.
    .pressReachesReader = 0,
    // Orca reads a status line's change a tenth of a second after it.
    .readingStarts = 250,
    // Orca speaks a word in a third of a second at its usual rate, and the dialog's focus would
    // cut off what is left.
    .wordSpoken = 350,
    // Orca drops a change of text within a tenth of a second of another in the same
    // application, as a flood: the page put back behind a closed dialog is such a change, and a
    // phrase that comes as the focus moves is cut off by what Orca says of the focus.
    .focusSettles = 250,
};

// When a screen reader may be given a phrase or shown the dialog so that it hears each whole,
// on the game's clock. Phrases given at the same instant are read one after the other, as the
// one phrase that a status line then holds; a phrase given later replaces what was being read.
class ReaderPace {
public:
    // Whether a mouse button is down at a press as the game says something.
    enum class Press { None, Down };

    explicit ReaderPace(const ReaderTimings& timings) : timings_(timings) {}

    // A phrase said at `now`: when it may be given to the screen reader.
    Milliseconds give(std::string_view phrase, Milliseconds now, Press press);

    // The dialog asked for at `now`: when it may show, what led to it heard.
    Milliseconds dialogMayShow(Milliseconds now, Press press);

    // The focus moved at `now`, as the dialog closed or within the game's window: the next phrase
    // waits until the reader has followed it.
    void focusMoved(Milliseconds now);

private:
    // When the phrases given so far will have been heard: the clock's start if none was.
    Milliseconds heardBy() const;
    void holdForANewPress(Milliseconds now, Press press);

    ReaderTimings timings_;
    Milliseconds heldUntil_ = 0;          // what is said before then is given then
    std::optional<Milliseconds> givenAt_; // when the last phrase was given
    int wordsGiven_ = 0;                  // the words given then
};

// The words of a phrase as a screen reader speaks them, one after the other: what stands
// between spaces.
int wordsIn(std::string_view phrase);

} // namespace zappling
