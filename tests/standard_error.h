#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

// What `act` writes to standard error, the file descriptor itself, as a user would see it.
inline QByteArray standardErrorOf(const std::function<void()>& act) {
    QTemporaryFile captured;
    if (!captured.open()) {
        return "cannot capture standard error";
    }
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(captured.handle(), STDERR_FILENO);
    act();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    captured.seek(0);
    return captured.readAll();
}

// Standard error without the sound output's line: it comes from the sound's thread at a time of
// its own (without a sound server, as it finds none), maybe while a test listens for another.
inline QByteArray withoutTheSoundOutput(const QByteArray& text) {
    static const QRegularExpression soundLine("^zappling: no sound: .*\n",
                                              QRegularExpression::MultilineOption);
    return QString::fromUtf8(text).remove(soundLine).toUtf8();
}
