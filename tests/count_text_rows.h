#pragma once

#include <QTest>

// Count texts that adding one to a count meets, for the kill count and the miss count alike:
// columns "before", "after" (what the box reads afterwards) and "failure" (the failure that
// ends the handler, empty for none). Counts that play never produces are written through the
// model (the player cannot type into the counters), among ordinary ones: the text is read as a
// number, and only text that is no number fails. A test adds rows of its own after these.
inline void addCountTextRows() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("failure");
    QTest::newRow("0") << "0"
                       << "1"
                       << "";
    QTest::newRow("letters") << "abc"
                             << "abc"
                             << "\"abc\" is not a number";
    QTest::newRow("empty") << ""
                           << ""
                           << "\"\" is not a number";
    QTest::newRow("huge") << "1e308"
                          << "1e+308"
                          << "";
    QTest::newRow("negative") << "-5"
                              << "-4"
                              << "";
}
