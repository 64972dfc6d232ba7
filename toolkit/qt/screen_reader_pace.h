#pragma once

#include <string_view>

#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "toolkit/qt/status_bar.h"

namespace zappling {

// What the game says, given to a screen reader at a pace it can hear: only while assistive
// technology listens (Qt's accessibility is active) do the words of a press and the dialog wait
// for it; a player without one sees the dialog at once, and nothing is made for nobody.
class ScreenReaderPace final : public QObject, private QAccessible::ActivationObserver {
public:
    explicit ScreenReaderPace(StatusBar& statusBar);
    ~ScreenReaderPace() override;
    ScreenReaderPace(const ScreenReaderPace&) = delete;
    ScreenReaderPace& operator=(const ScreenReaderPace&) = delete;

    void say(std::string_view phrase);
    // Returns once the screen reader has surely heard what led to the dialog.
    void catchUp();

private:
    void accessibilityActiveChanged(bool active) override { listens_ = active; }
    void holdWhileThePressIsNew();
    void sayHeldPhrases();
    void sayNow(const QString& phrase);

    StatusBar& statusBar_;
    QTimer pressIsNew_;       // runs from a press until a screen reader surely has it
    QStringList heldPhrases_; // said meanwhile, to be given to the screen reader then
    QElapsedTimer lastSaid_;  // since a phrase was last given to the screen reader
    bool listens_;            // Qt's accessibility is active
};

} // namespace zappling
