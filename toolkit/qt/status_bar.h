#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zappling {

// The window's status bar, as assistive technology alone knows it (nothing is drawn for it): it
// holds the ammunition meter, whose every step a screen reader then leaves unsaid (Orca follows
// the progress bars of a status bar only when asked), and it says what happens in play at once,
// without moving the focus. What one turn of the event loop has to say (a kill that empties the
// gun, ticks due together) is said as one phrase, so that none of it cuts off or queues up behind
// another. Qt 6.8 announces it; before 6.8 Qt has no announcements, and the words show as a
// notification in the status bar, which Orca says as it shows, without its role. Nothing is said
// while held, as while the dialog waits, which is heard whole.
class StatusBar final {
public:
    explicit StatusBar(QWidget& window);

    void announce(const QString& words);
    void hold(bool held);

private:
    void sayPending();

    QWidget& window_;
    QWidget* notice_ = nullptr; // before Qt 6.8: shows with the words
    QStringList pending_;
    bool held_ = false;
};

// The status bar of a game window and the notice that shows in it, where it has them.
QObject* statusBarOf(const QWidget& window);
QWidget* noticeOf(const QWidget& window);

} // namespace zappling
