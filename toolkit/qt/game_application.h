#pragma once

#include <QApplication>
#include <QTranslator>

namespace zappling {

namespace detail {

// Holds Qt's messages back while the application connects to the window system. When no
// window system answers, the player gets one line that says so instead of Qt's abort and its
// advice to reinstall; otherwise what was held back goes on to Qt's handler as usual.
class HeldStartMessages {
protected:
    HeldStartMessages();
    void release();
};

} // namespace detail

// The application of a game window: it speaks the desktop's language in Qt's own texts (the
// dialog's buttons), and ends the program with status 1 when it cannot open a window.
class GameApplication final : private detail::HeldStartMessages, public QApplication {
public:
    GameApplication(int& argc, char** argv);

private:
    QTranslator qtTexts_;
};

} // namespace zappling
