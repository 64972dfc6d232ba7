#pragma once

#include <memory>
#include <optional>
#include <span>

#include <QAccessible>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include "toolkit/binding.h"
#include "toolkit/dispatcher.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/gamepads.h"
#include "toolkit/qt/screen_reader_pace.h"
#include "toolkit/qt/sound_output.h"
#include "toolkit/random.h"

namespace zappling {

// The game on a real display: builds the scene, its window, and drives the timers from a
// monotonic clock with one precise Qt timer armed for the next tick due.
class QtBinding final : public QObject, public Binding {
public:
    QtBinding(const SceneDefinition& definition, std::span<const Route> routes);
    QtBinding(const QtBinding&) = delete;
    QtBinding& operator=(const QtBinding&) = delete;

    void show();
    FormWindow& window() { return window_; }
    Scene& scene() { return dispatcher_.scene(); }
    const Dispatcher& dispatcher() const { return dispatcher_; }
    Gamepads& gamepads() { return gamepads_; }

    float outerWidth() const override;
    float outerHeight() const override;
    void changed(const Element& element, Property property) override;
    void meterChanged(const Element& meter, const MeterReading& reading) override;
    void say(std::string_view phrase) override;
    void play(const SoundRequest& sound) override { sound_.play(sound); }
    void showPaused(bool paused, std::string_view notice) override;
    void keysChanged(const KeysNow& keys) override;
    std::optional<std::string> keptSetting(std::string_view name) const override;
    void keepSetting(std::string_view name, std::string_view value) override;
    Answer messageBox(std::string_view prompt, Buttons buttons, std::string_view title) override;
    [[noreturn]] void endProgram() override;
    void reportError(std::string_view handler, std::string_view failure) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMessageBox& dialog();
    static std::string keyOf(const QKeyEvent& event);
    static KeyStroke strokeOf(const QKeyEvent& event, const std::string& key);
    bool takeKey(const QKeyEvent& event);
    void takeButton(std::string_view button);
    void stepThroughTheDialog(DialogStep step);
    void followTheKeyboard(const QEvent& event);
    void deliverDueTicks();
    void armFor(std::optional<Milliseconds> due); // the next tick, if any timer runs

    EntropyRandom random_;
    QElapsedTimer clock_; // started when the scene is built: the timers' zero
    Dispatcher dispatcher_;
    FormWindow window_;
    QTimer ticks_;
    SoundOutput sound_;
    QLabel* pausedNotice_ = nullptr; // over the field while the game is paused
    ScreenReaderPace pace_{window_.statusBar(), clock_};
    std::unique_ptr<QMessageBox> dialog_; // after the window: goes first
    QWidget* openDialog_ = nullptr;       // the dialog the player must answer, while it waits
    // Last, so that it goes first: its pads' presses go to all of the above.
    Gamepads gamepads_{[this](std::string_view button) { takeButton(button); },
                       [this](bool connected) { dispatcher_.padConnected(connected); }};
};

} // namespace zappling
