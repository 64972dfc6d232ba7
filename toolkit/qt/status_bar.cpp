#include "toolkit/qt/status_bar.h"

#include <QAccessible>
#include <QTimer>

namespace zappling {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Long enough for a screen reader to have read the notice's name as it showed.
constexpr int NoticeShowsMs = 3000;
// Long enough for a screen reader that fell behind to find the notice it was told of.
constexpr int NoticeKeptMs = 60000;
#endif

} // namespace

StatusBar::StatusBar(QWidget& window) : window_(window), bar_(new QObject(&window)) {}

void StatusBar::holdMeter(QWidget* meter) { meters_.append(meter); }

bool StatusBar::isNotice(const QObject* object) const { return allNotices_.contains(object); }

void StatusBar::say(const QString& phrase) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&window_, phrase); // polite: after what is being said
    QAccessible::updateAccessibility(&event);
#else
    // Known as a notice before it has a parent: Qt asks what it is as it is placed, and keeps
    // the first answer.
    auto* notice = new QWidget;
    allNotices_.append(notice);
    notice->setParent(&window_);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setGeometry(0, 0, 0, 0); // no size, nothing drawn, no input taken
    notice->setAccessibleName(phrase);
    notices_.append(notice);
    notice->show();
    QTimer::singleShot(NoticeShowsMs, notice, [this, notice] {
        notices_.removeOne(notice);
        notice->hide();
    });
    QTimer::singleShot(NoticeKeptMs, notice, [this, notice] {
        allNotices_.removeOne(notice);
        delete notice;
    });
#endif
}

} // namespace zappling
