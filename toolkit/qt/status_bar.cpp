#include "toolkit/qt/status_bar.h"

#include <QAccessible>
#include <QTimer>

namespace zappling {

namespace {

const QString StatusBarName = QStringLiteral("zappling-status-bar");
const QString NoticeName = QStringLiteral("zappling-notice");

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// No size, nothing drawn, no input taken: for a screen reader alone.
QWidget* unseenNotice(QWidget& window) {
    auto* notice = new QWidget(&window);
    notice->setObjectName(NoticeName);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    return notice;
}
#endif

} // namespace

StatusBar::StatusBar(QWidget& window) : window_(window) {
    (new QObject(&window))->setObjectName(StatusBarName);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    notice_ = unseenNotice(window);
#endif
}

void StatusBar::announce(const QString& words) {
    if (held_) {
        return;
    }
    if (pending_.isEmpty()) {
        QTimer::singleShot(0, &window_, [this] { sayPending(); });
    }
    pending_ << words;
}

void StatusBar::hold(bool held) {
    held_ = held;
    pending_.clear();
}

void StatusBar::sayPending() {
    if (pending_.isEmpty()) {
        return;
    }
    const QString words = pending_.join(QStringLiteral(". "));
    pending_.clear();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&window_, words); // polite: after what is being said
    QAccessible::updateAccessibility(&event);
#else
    notice_->setAccessibleName(words);
    notice_->hide(); // shown again, if the last words still show
    notice_->show();
#endif
}

QObject* statusBarOf(const QWidget& window) {
    return window.findChild<QObject*>(StatusBarName, Qt::FindDirectChildrenOnly);
}

QWidget* noticeOf(const QWidget& window) {
    return window.findChild<QWidget*>(NoticeName, Qt::FindDirectChildrenOnly);
}

} // namespace zappling
