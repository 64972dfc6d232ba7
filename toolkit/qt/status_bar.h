#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <QWidgetList>

namespace zappling {

// The window's status bar, as assistive technology alone knows it (nothing is drawn for it): it
// holds the ammunition meter, whose every step a screen reader then leaves unsaid (Orca follows
// the progress bars of a status bar only when asked), and it says each phrase at once, without
// moving the focus. Qt 6.8 announces it. Before 6.8 Qt has no announcements: each phrase shows as
// a notice of its own in the status bar, which Orca says as it shows, without its role. A notice
// is never renamed, so a phrase that follows at once cannot take its words before Orca reads
// them; once said it shows no more, so that a review of the status bar finds no stale words, and
// a while later it is gone.
class StatusBar final {
public:
    explicit StatusBar(QWidget& window);

    void holdMeter(QWidget* meter);
    void say(const QString& phrase);

    QObject* object() const { return bar_; }
    // Its meters, then the notices that show, the oldest first.
    QWidgetList children() const { return meters_ + notices_; }
    bool isNotice(const QObject* object) const;

private:
    QWidget& window_;
    QObject* bar_;
    QWidgetList meters_;
    QWidgetList notices_;              // the notices that show
    QList<const QObject*> allNotices_; // also those said, until they are gone
};

} // namespace zappling
