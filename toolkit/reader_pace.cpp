#include "toolkit/reader_pace.h"

#include <algorithm>

namespace zappling {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

int wordsIn(std::string_view phrase) {
    int words = 0;
    bool inWord = false;
    for (const char c : phrase) {
        words += !inWord && !isSpace(c) ? 1 : 0;
        inWord = !isSpace(c);
    }
    return words;
}

// The hold runs from the first thing said at a press: what is said meanwhile waits with it.
void ReaderPace::holdForANewPress(Milliseconds now, Press press) {
    if (press == Press::Down && now >= heldUntil_) {
        heldUntil_ = now + timings_.pressReachesReader;
    }
}

Milliseconds ReaderPace::give(std::string_view phrase, Milliseconds now, Press press) {
    holdForANewPress(now, press);
    const Milliseconds at = std::max(now, heldUntil_);
    if (givenAt_ != at) {
        givenAt_ = at;
        wordsGiven_ = 0;
    }
    wordsGiven_ += wordsIn(phrase);
    return at;
}

Milliseconds ReaderPace::heardBy() const {
    return givenAt_ ? *givenAt_ + timings_.readingStarts + timings_.wordSpoken * wordsGiven_ : 0;
}

Milliseconds ReaderPace::dialogMayShow(Milliseconds now, Press press) {
    holdForANewPress(now, press);
    return std::max({now, heldUntil_, heardBy()});
}

void ReaderPace::focusMoved(Milliseconds now) {
    heldUntil_ = std::max(heldUntil_, now + timings_.focusSettles);
}

} // namespace zappling
