// Days of play on the virtual clock, by a player who presses anywhere at a human pace and
// answers the dialog at random; a No starts a fresh game. After every event the state must be
// one that play can produce.
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "tests/zappling_game.h"

using namespace zappling;
using namespace zappling::names;

namespace {

constexpr Milliseconds Day = 24 * 60 * 60 * 1000;
const std::array<std::string_view, 3> Birds{Bild1, Bild2, Bild3};

struct Tally {
    long long ticks = 0;
    long long presses = 0;
    long long kills = 0;
    long long rounds = 0;
    long long games = 1;
};

// What the invariants need to remember between events.
struct Memory {
    std::map<std::string_view, Milliseconds> cameUp;
    std::optional<std::pair<float, float>> lastHit;
};

class Player {
public:
    explicit Player(std::uint32_t seed) : random_(seed) {}

    Milliseconds pause() { return std::uniform_int_distribution<Milliseconds>(40, 1200)(random_); }
    Answer answer() { return chance(0.8) ? Answer::Yes : Answer::No; }

    // Somewhere to press: often a bird that is up, sometimes the marker, the button, a label,
    // a counter, or anywhere in the window.
    std::pair<float, float> target(ZapplingGame& game) {
        const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
        std::vector<std::string_view> up;
        for (std::string_view bird : Birds) {
            if (game.shown(bird)) {
                up.push_back(bird);
            }
        }
        if (pick < 40 && !up.empty()) {
            return within(game.element(
                up[std::uniform_int_distribution<std::size_t>(0, up.size() - 1)(random_)]));
        }
        if (pick < 50) {
            return within(game.element(Killed));
        }
        if (pick < 65) {
            return within(game.element(B_Reload));
        }
        if (pick < 75) {
            static constexpr std::array<std::string_view, 4> others{Label1, Label2, E_Killed,
                                                                    E_Missed};
            return within(
                game.element(others[std::uniform_int_distribution<std::size_t>(0, 3)(random_)]));
        }
        return {uniform(0.f, 9075.f), uniform(0.f, 6390.f)};
    }

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    float uniform(float from, float to) {
        return std::uniform_real_distribution<float>(from, to)(random_);
    }
    std::pair<float, float> within(const Element& e) {
        return {e.left + uniform(0.f, e.width), e.top + uniform(0.f, e.height)};
    }

    std::mt19937 random_;
};

// Decimal digits, without a sign or a leading zero.
bool isWholeNumber(const std::string& text) {
    return !text.empty() && (text == "0" || text.front() != '0') &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

class LongPlayTest : public QObject {
    Q_OBJECT

    // Checks everything after one event; returns false (with a message) at the first breach.
    static bool holds(ZapplingGame& game, Memory& memory, QString& breach) {
        const float width = game.ammunition();
        if (!(width >= 0.f && width <= 2000.f && std::fmod(width, 5.f) == 0.f)) {
            breach = QString("ammunition %1").arg(width);
            return false;
        }
        const std::string kills = game.text(E_Killed);
        if (!isWholeNumber(kills) || std::stoi(kills) > 10 || !isWholeNumber(game.text(E_Missed))) {
            breach = QString("counts %1 and %2").arg(kills.c_str(), game.text(E_Missed).c_str());
            return false;
        }
        for (std::string_view bird : Birds) {
            if (game.shown(bird) && game.now() - memory.cameUp.at(bird) >= 1000) {
                breach = QString("%1 up since %2").arg(bird.data()).arg(memory.cameUp.at(bird));
                return false;
            }
        }
        const Element& marker = game.element(Killed);
        if (marker.visible &&
            (!memory.lastHit || *memory.lastHit != std::pair(marker.left, marker.top))) {
            breach = "the marker is up where no bird was hit last";
            return false;
        }
        if (!game.errors().empty()) {
            breach = QString::fromStdString(game.errors().front());
            return false;
        }
        return true;
    }

    struct BirdState {
        bool up;
        float left;
        float top;
    };
    using Birds3 = std::array<BirdState, 3>;

    static Birds3 birdsNow(ZapplingGame& game) {
        Birds3 state;
        for (std::size_t i = 0; i < Birds.size(); ++i) {
            const Element& bird = game.element(Birds[i]);
            state[i] = {bird.visible, bird.left, bird.top};
        }
        return state;
    }

    // Remembers when each bird came up. A bird that got away with a rest of 0 comes up again
    // in the same moment: then only its new place tells.
    static void noteAppearances(ZapplingGame& game, Memory& memory, const Birds3& before) {
        const Birds3 after = birdsNow(game);
        for (std::size_t i = 0; i < Birds.size(); ++i) {
            const bool moved = after[i].left != before[i].left || after[i].top != before[i].top;
            if (after[i].up && (!before[i].up || moved)) {
                memory.cameUp[Birds[i]] = game.now();
            }
        }
    }

private slots:
    void aDayOfPlayKeepsEveryInvariant_data() {
        QTest::addColumn<std::uint32_t>("seed");
        for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
            QTest::newRow(QByteArray::number(seed)) << seed;
        }
    }
    void aDayOfPlayKeepsEveryInvariant() {
        QFETCH(std::uint32_t, seed);
        Player player(seed);
        Tally tally;
        auto game = std::make_unique<ZapplingGame>(seed);
        Memory memory;
        Milliseconds played = 0; // by the games ended before this one
        Milliseconds nextPress = player.pause();
        game->whileDialogOpen([&](Headless& open) {
            ++tally.rounds;
            open.scriptAnswers({player.answer()});
        });

        while (played + game->now() < Day) {
            const Milliseconds nextTick = game->nextTickDue().value();
            const Birds3 before = birdsNow(*game);
            if (nextTick <= nextPress) {
                game->advance(nextTick - game->now());
                ++tally.ticks;
            } else {
                game->advance(nextPress - game->now());
                const auto [x, y] = player.target(*game);
                const std::string killsBefore = game->text(E_Killed);
                game->pressAt(x, y);
                ++tally.presses;
                for (std::size_t i = 0; i < Birds.size(); ++i) {
                    if (before[i].up && !game->shown(Birds[i]) &&
                        game->text(E_Killed) != killsBefore) {
                        memory.lastHit = std::pair(before[i].left, before[i].top);
                        ++tally.kills;
                    }
                }
                nextPress = game->now() + player.pause();
            }
            if (game->ended()) { // No: the player starts the game again
                played += game->now();
                game = std::make_unique<ZapplingGame>(seed +
                                                      static_cast<std::uint32_t>(++tally.games));
                memory = {};
                nextPress = player.pause();
                game->whileDialogOpen([&](Headless& open) {
                    ++tally.rounds;
                    open.scriptAnswers({player.answer()});
                });
                continue;
            }
            noteAppearances(*game, memory, before);
            QString breach;
            QVERIFY2(holds(*game, memory, breach), qPrintable(QString("at %1 ms of game %2: %3")
                                                                  .arg(game->now())
                                                                  .arg(tally.games)
                                                                  .arg(breach)));
        }
        qInfo("seed %u: %lld ticks, %lld presses, %lld kills, %lld rounds, %lld games in 24 h",
              seed, tally.ticks, tally.presses, tally.kills, tally.rounds, tally.games);
        QVERIFY(tally.kills > 1000 && tally.rounds > 100 && tally.games > 1);
    }
};

QTEST_APPLESS_MAIN(LongPlayTest)
#include "test_long_play.moc"
