#pragma once

#include <string_view>

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "toolkit/qt/status_bar.h"
#include "toolkit/reader_pace.h"

namespace zappling {

// What the game says, given to a screen reader when the desktop's reader pace lets it
// (reader_pace.h): only while assistive technology listens (Qt's accessibility is active) do the
// words of a press and the dialog wait for it; a player without one sees the dialog at once, and
// nothing is made for nobody.
class ScreenReaderPace final : public QObject, private QAccessible::ActivationObserver {
public:
    // On the game's clock.
    ScreenReaderPace(StatusBar& statusBar, const QElapsedTimer& clock);
    ~ScreenReaderPace() override;
    ScreenReaderPace(const ScreenReaderPace&) = delete;
    ScreenReaderPace& operator=(const ScreenReaderPace&) = delete;

    void say(std::string_view phrase);
    // Returns once the screen reader has surely heard what led to the dialog.
    void catchUp();
    // The dialog closed: what is said next waits for the window behind it, as the pace has it.
    void focusMoved() { pace_.focusMoved(clock_.elapsed()); }

private:
    void accessibilityActiveChanged(bool active) override { listens_ = active; }
    static ReaderPace::Press press();
    void sayHeldPhrases();

    StatusBar& statusBar_;
    const QElapsedTimer& clock_;
    ReaderPace pace_{DesktopReader};
    QTimer held_;             // runs until the phrases held may be given
    QStringList heldPhrases_; // in the order said
    bool listens_;            // Qt's accessibility is active
};

} // namespace zappling
