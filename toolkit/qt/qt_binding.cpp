#include "toolkit/qt/qt_binding.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QSettings>
#include <QWindow>

#include "toolkit/pixels.h"
#include "toolkit/qt/text.h"

namespace zappling {

namespace {

QElapsedTimer startedClock() {
    QElapsedTimer clock;
    clock.start();
    return clock;
}

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// Where Qt keeps a program's settings on this desktop: on Linux ~/.config/zappling/zappling.conf.
QSettings keptSettings() {
    return QSettings(QStringLiteral("zappling"), QStringLiteral("zappling"));
}

// The places that the game can tell, by the key codes that X11 and Wayland give them, whatever
// the layout: XKB's, the Linux input codes moved up by 8. The top row's digits, 1 to 0.
constexpr int FirstDigitKeyCode = 10;
constexpr std::array<std::string_view, 10> DigitRow{"Digit1", "Digit2", "Digit3", "Digit4",
                                                    "Digit5", "Digit6", "Digit7", "Digit8",
                                                    "Digit9", "Digit0"};

// The keys that type nothing, by the names that the game gives them (keys.h).
constexpr std::array<std::pair<int, std::string_view>, 13> NamedKeys{{
    {Qt::Key_Return, "Enter"},
    {Qt::Key_Enter, "Enter"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "PageUp"},
    {Qt::Key_PageDown, "PageDown"},
    {Qt::Key_Up, "ArrowUp"},
    {Qt::Key_Down, "ArrowDown"},
    {Qt::Key_Left, "ArrowLeft"},
    {Qt::Key_Right, "ArrowRight"},
}};

std::string_view placeOf(quint32 keyCode) {
    const auto index = static_cast<std::size_t>(keyCode) - FirstDigitKeyCode;
    return keyCode >= FirstDigitKeyCode && index < DigitRow.size() ? DigitRow[index]
                                                                   : std::string_view();
}

} // namespace

QtBinding::QtBinding(const SceneDefinition& definition, std::span<const Route> routes)
    : clock_(startedClock()), dispatcher_(definition, routes, *this, random_, 0),
      window_(dispatcher_, [this](std::optional<Milliseconds> due) { armFor(due); }) {
    ticks_.setSingleShot(true);
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &QtBinding::deliverDueTicks);
    armFor(dispatcher_.nextTickDue());
    window_.installEventFilter(this); // the keys that the window's views leave to the window
}

// The keys' releases are watched where the window system delivers them too, before any view:
// a counter with the focus keeps a release to itself.
void QtBinding::show() {
    window_.show();
    window_.windowHandle()->installEventFilter(this);
    gamepads_.watchAfterFirstFrame(*window_.windowHandle());
}

float QtBinding::outerWidth() const { return toTwips(window_.frameGeometry().width()); }
float QtBinding::outerHeight() const { return toTwips(window_.frameGeometry().height()); }

void QtBinding::changed(const Element& element, Property property) {
    window_.showChange(element, property);
}

void QtBinding::meterChanged(const Element& meter, const MeterReading& reading) {
    QAccessibleValueChangeEvent event(window_.view(meter.name()), reading.value);
    QAccessible::updateAccessibility(&event);
}

void QtBinding::say(std::string_view phrase) { pace_.say(phrase); }

// A band across the middle of the field, a line above and below its words: the counts and the
// bar stay in sight.
void QtBinding::showPaused(bool paused, std::string_view notice) {
    if (!pausedNotice_) {
        pausedNotice_ = new QLabel(&window_);
        pausedNotice_->setAlignment(Qt::AlignCenter);
        pausedNotice_->setWordWrap(true);
        pausedNotice_->setAutoFillBackground(true);
        pausedNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont large = pausedNotice_->font();
        large.setPixelSize(large.pixelSize() * 2);
        large.setBold(true);
        pausedNotice_->setFont(large);
    }
    pausedNotice_->setText(qText(notice));
    pausedNotice_->setAccessibleName(pausedNotice_->text());
    const int height =
        pausedNotice_->heightForWidth(window_.width()) + pausedNotice_->fontMetrics().height();
    pausedNotice_->setGeometry(0, (window_.height() - height) / 2, window_.width(), height);
    pausedNotice_->raise();
    pausedNotice_->setVisible(paused);
}

std::optional<std::string> QtBinding::keptSetting(std::string_view name) const {
    const QVariant kept = keptSettings().value(qText(name));
    if (!kept.isValid()) {
        return std::nullopt;
    }
    return kept.toString().toStdString();
}

void QtBinding::keepSetting(std::string_view name, std::string_view value) {
    keptSettings().setValue(qText(name), qText(value));
}

void QtBinding::keysChanged(const KeysNow& keys) {
    window_.setAccessibleDescription(qText(keys.list));
}

// A key as the game names it: by its name where it types nothing, else what it types, lower
// case; none where it types a control character (Tab's, which moves the focus).
std::string QtBinding::keyOf(const QKeyEvent& event) {
    const auto named = std::find_if(NamedKeys.begin(), NamedKeys.end(),
                                    [&](const auto& k) { return k.first == event.key(); });
    if (named != NamedKeys.end()) {
        return std::string(named->second);
    }
    const QString typed = event.text().toLower();
    return typed.size() == 1 && typed[0] >= QChar(' ') && typed[0] != QChar(0x7F)
               ? typed.toStdString()
               : std::string();
}

// A key and its place. Qt's own events, a test's among them, carry neither a place nor a time of
// the window system's.
KeyStroke QtBinding::strokeOf(const QKeyEvent& event, const std::string& key) {
    const auto sentAt = static_cast<Milliseconds>(event.timestamp());
    return {.key = key,
            .place = placeOf(event.nativeScanCode()),
            .sentAt = sentAt ? std::optional(sentAt) : std::nullopt,
            .saidRepeat = event.isAutoRepeat()};
}

// A key that no view of the window took, named as the game names keys and by its place: alone
// or with Shift (the keypad's digits too), so that the desktop's and a screen reader's
// shortcuts, which come with Control, Alt or the Super key, stay theirs.
bool QtBinding::takeKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers shortcuts =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const std::string key = keyOf(event);
    const KeyStroke press = strokeOf(event, key);
    if ((event.modifiers() & shortcuts) || (key.empty() && press.place.empty())) {
        return false;
    }
    const auto [taken, due] = dispatcher_.key(press, clock_.elapsed());
    armFor(due);
    return taken;
}

// A pad's button, taken only while the game's window is the one the player is in, as a key is
// (and as SDL has it for a game's window of its own): a pad is anybody's, the other windows' too.
void QtBinding::takeButton(std::string_view button) {
    if (openDialog_) {
        if (openDialog_->isActiveWindow()) {
            stepThroughTheDialog(dispatcher_.dialogStep(button));
        }
    } else if (window_.isActiveWindow()) {
        armFor(dispatcher_.button(button, clock_.elapsed()));
    }
}

// As the dialog's own keys, Tab, Shift+Tab and Space on the answer in the focus, so that it
// moves and answers, and a screen reader hears it, as it does for a keyboard.
void QtBinding::stepThroughTheDialog(DialogStep step) {
    QWidget* focused = openDialog_->focusWidget();
    if (!focused || step == DialogStep::None) {
        return;
    }
    const Qt::Key key = step == DialogStep::Give   ? Qt::Key_Space
                        : step == DialogStep::Next ? Qt::Key_Tab
                                                   : Qt::Key_Backtab;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(focused, &event);
    }
}

// What tells a held key's repeats from its presses: each release, seen once or twice on its way
// to a view, and the keyboard leaving the window, whose releases then go elsewhere (to the
// dialog, another program).
void QtBinding::followTheKeyboard(const QEvent& event) {
    if (event.type() == QEvent::KeyRelease) {
        const auto& release = static_cast<const QKeyEvent&>(event);
        dispatcher_.keyReleased(strokeOf(release, keyOf(release)));
    } else if (event.type() == QEvent::WindowDeactivate) {
        dispatcher_.keyboardLeft();
    }
}

// One dialog for every round, made when first needed. Answered, it is only hidden: a screen
// reader hears of its window closing after the fact, and a dialog already gone from memory by
// then leaves it asking after objects that are no more.
QMessageBox& QtBinding::dialog() {
    if (!dialog_) {
        dialog_ = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), QString(),
                                                QMessageBox::Yes | QMessageBox::No, &window_);
        dialog_->setTextFormat(Qt::PlainText);
        // Escape and the dialog's close button play on: only an explicit No ends the game.
        dialog_->setEscapeButton(QMessageBox::Yes);
        // Modal by hand: Qt's own modality would also hold back the window's close button, and
        // closing the window must end the game at any time.
        dialog_->setWindowModality(Qt::NonModal);
    }
    return *dialog_;
}

Answer QtBinding::messageBox(std::string_view prompt, Buttons, std::string_view title) {
    QMessageBox& box = dialog();
    box.setWindowTitle(qText(title));
    box.setText(qText(dialogText(prompt)));
    box.setDefaultButton(QMessageBox::Yes);
    QEventLoop answered;
    connect(&box, &QMessageBox::finished, &answered, &QEventLoop::quit);
    openDialog_ = &box;
    qApp->installEventFilter(this);
    pace_.catchUp();
    box.show();
    // Without a window manager nobody else gives the dialog the keyboard, and the window
    // behind it swallows every key while it waits.
    box.activateWindow();
    answered.exec(QEventLoop::DialogExec);
    pace_.focusMoved();
    qApp->removeEventFilter(this);
    openDialog_ = nullptr;
    // Nor does anybody give the keyboard back: it goes back to the window, where the focus is
    // as it was.
    window_.activateWindow();
    return box.clickedButton() == box.button(QMessageBox::No) ? Answer::No : Answer::Yes;
}

void QtBinding::endProgram() { std::_Exit(EXIT_SUCCESS); }

void QtBinding::reportError(std::string_view handler, std::string_view failure) {
    std::fprintf(stderr, "%s\n", errorLine(handler, failure).c_str());
}

// Watches the window's keys and activation, and every event of the application while the
// dialog is open.
bool QtBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ || watched == window_.windowHandle()) {
        followTheKeyboard(*event);
    }
    if (!openDialog_) {
        return watched == &window_ && event->type() == QEvent::KeyPress &&
               takeKey(static_cast<const QKeyEvent&>(*event));
    }
    if (watched == &window_ && event->type() == QEvent::Close) {
        endProgram(); // the round's reset must not run after the window is gone
    }
    if (watched == &window_ && event->type() == QEvent::WindowActivate) {
        openDialog_->activateWindow(); // a press on the window must not take the keys away
    }
    // While the dialog waits, the window takes no press and no key: the Dispatcher would drop a
    // shot or a click of Load Gun, and this way nothing even looks pressed or takes the focus.
    // Held back where the window system delivers them, to the window itself: a widget under the
    // pointer would have the focus before it saw the press.
    const bool inWindow = watched == static_cast<QObject*>(window_.windowHandle());
    return inWindow && isInput(event->type());
}

void QtBinding::deliverDueTicks() { armFor(dispatcher_.deliverDueTicks(clock_.elapsed())); }

void QtBinding::armFor(std::optional<Milliseconds> due) {
    ticks_.stop();
    if (due) {
        ticks_.start(static_cast<int>(std::max<Milliseconds>(0, *due - clock_.elapsed())));
    }
}

} // namespace zappling
