#pragma once

#include <QByteArray>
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
