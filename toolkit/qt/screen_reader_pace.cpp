#include "toolkit/qt/screen_reader_pace.h"

#include <utility>

#include <QEventLoop>
#include <QGuiApplication>

#include "toolkit/qt/text.h"

namespace zappling {

ScreenReaderPace::ScreenReaderPace(StatusBar& statusBar, const QElapsedTimer& clock)
    : statusBar_(statusBar), clock_(clock), listens_(QAccessible::isActive()) {
    held_.setSingleShot(true);
    // Never early: a phrase given before its time would be cut off by the press it waits for.
    held_.setTimerType(Qt::PreciseTimer);
    connect(&held_, &QTimer::timeout, this, &ScreenReaderPace::sayHeldPhrases);
    QAccessible::installActivationObserver(this);
}

ScreenReaderPace::~ScreenReaderPace() { QAccessible::removeActivationObserver(this); }

// Only the press matters, not the release, which the screen reader passes by.
ReaderPace::Press ScreenReaderPace::press() {
    return QGuiApplication::mouseButtons() != Qt::NoButton ? ReaderPace::Press::Down
                                                           : ReaderPace::Press::None;
}

// Without a screen reader nobody hears it: nothing is made for it, and what a press shows is not
// held up by that.
void ScreenReaderPace::say(std::string_view phrase) {
    if (!listens_) {
        return;
    }
    const Milliseconds now = clock_.elapsed();
    const Milliseconds givenAt = pace_.give(phrase, now, press());
    if (givenAt <= now && heldPhrases_.isEmpty()) {
        statusBar_.say(qText(phrase));
        return;
    }
    heldPhrases_.append(qText(phrase)); // in order, after those held already
    if (!held_.isActive()) {
        held_.start(static_cast<int>(givenAt - now));
    }
}

void ScreenReaderPace::sayHeldPhrases() {
    for (const QString& phrase : std::exchange(heldPhrases_, {})) {
        statusBar_.say(phrase);
    }
}

// Meanwhile the held phrases are given, and the player hears them.
void ScreenReaderPace::catchUp() {
    constexpr int LookEveryMs = 10;
    if (!listens_) {
        return;
    }
    const Milliseconds showsAt = pace_.dialogMayShow(clock_.elapsed(), press());
    const auto caughtUp = [&] {
        return !listens_ || (heldPhrases_.isEmpty() && clock_.elapsed() >= showsAt);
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
