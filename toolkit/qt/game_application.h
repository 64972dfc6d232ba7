#pragma once

#include <QApplication>
#include <QTranslator>

namespace zappling {

namespace detail {

// Qt reads and writes text as UTF-8, and where the locale names another character set it
// switches to one with UTF-8 itself, warning in four lines that a player can do nothing about.
// Where LC_ALL is not set and the locale gives no UTF-8 (no locale at all, in a bare session, a
// service or a container), this chooses C.UTF-8 for the character set before Qt looks, leaving
// the language of the messages as it is. An explicit LC_ALL is the user's word and stays.
void chooseUtf8Characters();

class Utf8Characters {
protected:
    Utf8Characters() { chooseUtf8Characters(); }
};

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
// dialog's buttons), reads text as UTF-8 without a word about it, and ends the program with
// status 1 when it cannot open a window.
class GameApplication final : private detail::Utf8Characters,
                              private detail::HeldStartMessages,
                              public QApplication {
public:
    GameApplication(int& argc, char** argv);

private:
    QTranslator qtTexts_;
};

} // namespace zappling
