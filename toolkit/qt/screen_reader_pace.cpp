#include "toolkit/qt/screen_reader_pace.h"

#include <utility>

#include <QEventLoop>
#include <QGuiApplication>

#include "toolkit/qt/text.h"

namespace zappling {

ScreenReaderPace::ScreenReaderPace(StatusBar& statusBar)
    : statusBar_(statusBar), listens_(QAccessible::isActive()) {
    pressIsNew_.setSingleShot(true);
    connect(&pressIsNew_, &QTimer::timeout, this, &ScreenReaderPace::sayHeldPhrases);
    QAccessible::installActivationObserver(this);
}

ScreenReaderPace::~ScreenReaderPace() { QAccessible::removeActivationObserver(this); }

// Without a screen reader nobody hears it: nothing is made for it, and what a press shows is not
// held up by that.
void ScreenReaderPace::say(std::string_view phrase) {
    if (!listens_) {
        return;
    }
    holdWhileThePressIsNew();
    if (pressIsNew_.isActive()) {
        heldPhrases_.append(qText(phrase)); // in order, after those held already
    } else {
        sayNow(qText(phrase));
    }
}

void ScreenReaderPace::sayNow(const QString& phrase) {
    statusBar_.say(phrase);
    lastSaid_.start();
}

// A screen reader hears of a mouse press from the accessibility registry, which looks at the
// buttons only now and then, not from the game; as it handles the press it stops speaking, and
// words that reached it before the press were cut off. So the words of a press wait for the
// press to reach it, with as much again for a busy machine. Only the press matters, not the
// release, which the screen reader passes by.
void ScreenReaderPace::holdWhileThePressIsNew() {
    constexpr int PressReachesReaderMs = 200;
    if (listens_ && QGuiApplication::mouseButtons() != Qt::NoButton && !pressIsNew_.isActive()) {
        pressIsNew_.start(PressReachesReaderMs);
    }
}

void ScreenReaderPace::sayHeldPhrases() {
    for (const QString& phrase : std::exchange(heldPhrases_, {})) {
        sayNow(phrase);
    }
}

// The dialog shows once the screen reader has handled the press that opened it and the words
// that led to it, not only received them: it handles its events one at a time, falls behind on a
// busy machine, and a dialog that came up meanwhile was taken for the active window without a
// word, or heard before the tenth kill. The wait is shorter than saying "Killed: 10" takes: the
// player hears those words meanwhile.
void ScreenReaderPace::catchUp() {
    constexpr int ReaderCatchesUpMs = 500;
    constexpr int LookEveryMs = 10;
    holdWhileThePressIsNew();
    const auto caughtUp = [this] {
        return !listens_ || (!pressIsNew_.isActive() &&
                             (!lastSaid_.isValid() || lastSaid_.elapsed() >= ReaderCatchesUpMs));
    };
    if (caughtUp()) {
        return;
    }
    QEventLoop wait;
    QTimer look;
    connect(&look, &QTimer::timeout, &wait, [&] {
        if (caughtUp()) {
            wait.quit();
        }
    });
    look.start(LookEveryMs);
    wait.exec();
}

} // namespace zappling
