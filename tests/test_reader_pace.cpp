// When a screen reader is given what the game says and shown the dialog, on plain numbers: the
// desktop's and the page's figures through the one formula.
#include <QTest>

#include <string>
#include <vector>

#include "toolkit/reader_pace.h"

using namespace zappling;
using Press = ReaderPace::Press;

namespace {

// One thing the binding tells the pace at `at`, and the time the pace answers: when the phrase
// is given, or when the dialog shows (none for a move of the focus).
struct Step {
    enum What { Say, Dialog, FocusMoved };
    What what;
    Milliseconds at;
    std::string_view phrase = {};
    Press press = Press::None;
    Milliseconds answer = 0;
};

Step say(Milliseconds at, std::string_view phrase, Press press, Milliseconds givenAt) {
    return {.what = Step::Say, .at = at, .phrase = phrase, .press = press, .answer = givenAt};
}
Step dialog(Milliseconds at, Press press, Milliseconds showsAt) {
    return {.what = Step::Dialog, .at = at, .press = press, .answer = showsAt};
}
Step focusMoved(Milliseconds at) { return {.what = Step::FocusMoved, .at = at}; }

Milliseconds answerTo(ReaderPace& pace, const Step& step) {
    switch (step.what) {
    case Step::Say:
        return pace.give(step.phrase, step.at, step.press);
    case Step::Dialog:
        return pace.dialogMayShow(step.at, step.press);
    case Step::FocusMoved:
        pace.focusMoved(step.at);
        break;
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(ReaderTimings)
Q_DECLARE_METATYPE(std::vector<Step>)

class ReaderPaceTest : public QObject {
    Q_OBJECT

private slots:
    void whatIsSaidAndTheDialogComeWhenTheReaderCanHearThem_data() {
        QTest::addColumn<ReaderTimings>("timings");
        QTest::addColumn<std::vector<Step>>("steps");
        constexpr Press Down = Press::Down;
        constexpr Press None = Press::None;

        // The desktop: a press holds its words 200 ms, the dialog waits 500 ms after the last.
        QTest::newRow("desktop: said without a press, given at once")
            << DesktopReader << std::vector{say(1000, "Missed: 1", None, 1000)};
        QTest::newRow("desktop: said at a press, held for it")
            << DesktopReader << std::vector{say(1000, "Killed: 1", Down, 1200)};
        QTest::newRow("desktop: said while the press is new, held with it")
            << DesktopReader
            << std::vector{say(1000, "Killed: 1", Down, 1200), say(1150, "Missed: 1", None, 1200),
                           say(1199, "Empty", Down, 1200)};
        QTest::newRow("desktop: a button still down once the press is heard holds anew")
            << DesktopReader
            << std::vector{say(1000, "Killed: 1", Down, 1200), say(1200, "Missed: 1", Down, 1400)};
        QTest::newRow("desktop: the dialog waits for the reader to catch up")
            << DesktopReader
            << std::vector{say(1000, "Killed: 10", None, 1000), dialog(1000, None, 1500)};
        QTest::newRow("desktop: the dialog at a press, after what the press said")
            << DesktopReader
            << std::vector{say(1000, "Killed: 10", Down, 1200), dialog(1000, Down, 1700)};
        QTest::newRow("desktop: the dialog at a press with nothing said, after the press")
            << DesktopReader << std::vector{dialog(1000, Down, 1200)};
        QTest::newRow("desktop: the dialog long after the last phrase, at once")
            << DesktopReader
            << std::vector{say(1000, "Missed: 1", None, 1000), dialog(1600, None, 1600)};
        QTest::newRow("desktop: after a move of the focus (the dialog closed), given at once")
            << DesktopReader << std::vector{focusMoved(5000), say(5000, "Killed: 0", None, 5000)};

        // The page: no hold for a press; the dialog waits 250 ms and 350 ms a word; after the
        // focus moves, the line is quiet 250 ms.
        QTest::newRow("page: said at a press, given at once")
            << PageReader << std::vector{say(1000, "Killed: 1", Down, 1000)};
        QTest::newRow("page: the dialog waits for the words")
            << PageReader
            << std::vector{say(1000, "Killed: 10", None, 1000), dialog(1000, None, 1950)};
        QTest::newRow("page: the words said at one instant add up")
            << PageReader
            << std::vector{say(1000, "Missed: 3", None, 1000), say(1000, "Killed: 10", None, 1000),
                           dialog(1000, None, 2650)};
        QTest::newRow("page: a phrase said later replaces the one before")
            << PageReader
            << std::vector{say(1000, "Loaded: 20 shots left", None, 1000),
                           say(1100, "Killed: 10", None, 1100), dialog(1100, None, 2050)};
        QTest::newRow("page: the dialog with nothing said, at once")
            << PageReader << std::vector{dialog(1000, None, 1000)};
        QTest::newRow("page: after a move of the focus (the dialog closed), quiet until it settles")
            << PageReader
            << std::vector{focusMoved(5000), say(5000, "Killed: 0", None, 5250),
                           say(5100, "Missed: 0", None, 5250), dialog(5250, None, 6900)};
        QTest::newRow("page: once the focus has settled, given at once")
            << PageReader << std::vector{focusMoved(5000), say(5250, "Killed: 0", None, 5250)};
        QTest::newRow("page: the focus moved again (back from the counter), quiet from then")
            << PageReader
            << std::vector{focusMoved(5000), focusMoved(5100),
                           say(5100, "Changing the keys", None, 5350)};
    }
    void whatIsSaidAndTheDialogComeWhenTheReaderCanHearThem() {
        QFETCH(ReaderTimings, timings);
        QFETCH(std::vector<Step>, steps);
        ReaderPace pace(timings);
        for (const Step& step : steps) {
            const Milliseconds answer = answerTo(pace, step);
            QCOMPARE(answer, step.answer);
        }
    }

    // As a screen reader speaks them: what stands between spaces, however many.
    void wordsAreWhatStandsBetweenSpaces_data() {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("words");
        QTest::newRow("none") << "" << 0;
        QTest::newRow("one") << "Empty" << 1;
        QTest::newRow("a count") << "Killed: 10" << 2;
        QTest::newRow("a turn's words, joined") << "Missed: 3. Killed: 10" << 4;
        QTest::newRow("spaces around and between") << " \tLoaded:  20\nshots " << 3;
    }
    void wordsAreWhatStandsBetweenSpaces() {
        QFETCH(QString, phrase);
        QFETCH(int, words);
        QCOMPARE(wordsIn(phrase.toStdString()), words);
    }
};

QTEST_MAIN(ReaderPaceTest)
#include "test_reader_pace.moc"
