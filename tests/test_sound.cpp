// Played by ear, on the virtual clock: the sounds the core makes (where a bird is, by pan and
// pitch; which bird, by its pulses), when the rules make them, the player's sound settings, and a
// player who goes by the sounds alone.
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>

#include "rules/ammunition.h"
#include "tests/zappling_game.h"
#include "toolkit/mixer.h"

using namespace zappling;
using namespace zappling::names;

Q_DECLARE_METATYPE(zappling::Cue)

namespace {

constexpr std::array<std::string_view, 3> BirdKeys{"1", "2", "3"};
constexpr std::array<Cue, 6> Cues{Cue::BirdUp,     Cue::BirdShot, Cue::BirdGone,
                                  Cue::ShotWasted, Cue::GunEmpty, Cue::GunLoaded};

// What a listener makes of a sound.

double energy(std::span<const float> samples) {
    double sum = 0.0;
    for (const float s : samples) {
        sum += double{s} * s;
    }
    return sum;
}

// Where the sound is heard across, from the left (0) to the right (1).
double panOf(const Sound& sound) {
    const double left = energy(sound.left);
    const double right = energy(sound.right);
    return right / (left + right);
}

// The louder channel, for a sound panned full to one side.
std::span<const float> louder(const Sound& sound) {
    return energy(sound.left) > energy(sound.right) ? sound.left : sound.right;
}

// Stretches of sound apart by more than a few milliseconds of silence: a bird's pulses.
struct Pulse {
    std::size_t start;
    std::size_t end;
};

std::vector<Pulse> pulsesOf(std::span<const float> samples) {
    const std::size_t quietFrames = SampleRate * 5 / 1000;
    const float peak =
        std::abs(*std::max_element(samples.begin(), samples.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); }));
    std::vector<Pulse> pulses;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < peak / 20) {
            continue;
        }
        if (pulses.empty() || i - pulses.back().end > quietFrames) {
            pulses.push_back({i, i});
        }
        pulses.back().end = i;
    }
    return pulses;
}

// The pitch, from where the wave rises through zero, between those points.
double pitchOf(std::span<const float> samples) {
    std::vector<double> rises;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            rises.push_back(i - 1 + samples[i - 1] / (samples[i - 1] - samples[i]));
        }
    }
    return (rises.size() - 1) * double{SampleRate} / (rises.back() - rises.front());
}

double lengthMs(const Sound& sound) { return sound.frames() * 1000.0 / SampleRate; }

// Each cue is as long as no other: a test tells them apart by length.
Cue cueOf(const Sound& sound) {
    for (const Cue cue : Cues) {
        for (int bird = 1; bird <= (cue == Cue::BirdUp ? 3 : 1); ++bird) {
            if (synthesise(cue, {}, bird, false).frames() == sound.frames()) {
                return cue;
            }
        }
    }
    throw std::logic_error("a sound of no cue");
}

// A bird's sound, as a player learns it: steady pulses in the birds' octave, one to three of
// them; the number of its bird.
std::optional<std::size_t> birdHeard(const Sound& sound) {
    const std::span<const float> heard = louder(sound);
    const std::vector<Pulse> pulses = pulsesOf(heard);
    const double pitch =
        pitchOf(heard.subspan(pulses.front().start, pulses.front().end - pulses.front().start));
    const double pulseMs = (pulses.front().end - pulses.front().start) * 1000.0 / SampleRate;
    const bool aBird = pitch > LowestBirdPitch * 0.98 && pitch < LowestBirdPitch * 2.02 &&
                       pulseMs < 40 && pulses.size() <= 3;
    return aBird ? std::optional(pulses.size() - 1) : std::nullopt;
}

struct Heard {
    Milliseconds at;
    Sound sound;
};

std::vector<Heard>& hearAll(ZapplingGame& game, std::vector<Heard>& heard) {
    game.listen([&heard](Milliseconds at, const Sound& sound) { heard.push_back({at, sound}); });
    return heard;
}

std::vector<Cue> cuesOf(const std::vector<Heard>& heard) {
    std::vector<Cue> cues;
    for (const Heard& h : heard) {
        cues.push_back(cueOf(h.sound));
    }
    return cues;
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT

private slots:
    // Heard where it is: a bird at each corner and in the middle of the room that the field
    // leaves it, full left at the left-most place it can take, an octave up from the bottom to
    // the top.
    void aBirdIsHeardWhereItShows_data() {
        QTest::addColumn<float>("across");
        QTest::addColumn<float>("down");
        constexpr float Far = 0.99999f; // the largest random number is just under 1
        QTest::newRow("top left") << 0.f << 0.f;
        QTest::newRow("top right") << Far << 0.f;
        QTest::newRow("bottom left") << 0.f << Far;
        QTest::newRow("bottom right") << Far << Far;
        QTest::newRow("middle") << 0.5f << 0.5f;
        QTest::newRow("a quarter in, near the top") << 0.25f << 0.1f;
    }
    void aBirdIsHeardWhereItShows() {
        QFETCH(float, across);
        QFETCH(float, down);
        ZapplingGame game;
        std::vector<Heard> heard;
        hearAll(game, heard);
        game.scriptRandom({across, down});
        game.advance(1500);
        QCOMPARE(heard.size(), std::size_t{1});
        const Sound& bird = heard.front().sound;
        QVERIFY2(std::abs(panOf(bird) - across) <= 0.05, QByteArray::number(panOf(bird)));
        const double pitch = pitchOf(louder(bird));
        const double expected = LowestBirdPitch * std::exp2(1.0 - down);
        QVERIFY2(std::abs(pitch / expected - 1.0) <= 0.01, QByteArray::number(pitch));
    }

    // A shot bird and one that got away are heard where the bird was, each as one stretch of
    // falling tone, no bird's pulses: the shot a quick fall from above the birds' octave to below
    // it, the one that got away a slower fall, below the birds' octave throughout.
    void aShotAndAGetawayAreHeardWhereTheBirdWas_data() {
        QTest::addColumn<bool>("shot");
        QTest::addColumn<float>("across");
        constexpr float Far = 0.99999f;
        QTest::newRow("shot at the left") << true << 0.f;
        QTest::newRow("shot at the right") << true << Far;
        QTest::newRow("shot a quarter in") << true << 0.25f;
        QTest::newRow("got away at the left") << false << 0.f;
        QTest::newRow("got away at the right") << false << Far;
        QTest::newRow("got away in the middle") << false << 0.5f;
    }
    void aShotAndAGetawayAreHeardWhereTheBirdWas() {
        QFETCH(bool, shot);
        QFETCH(float, across);
        ZapplingGame game;
        game.scriptRandom({across, 0.5f});
        game.advance(1500);
        std::vector<Heard> heard;
        hearAll(game, heard);
        shot ? game.pressOn(Bild1) : game.advance(1000);
        QCOMPARE(heard.size(), std::size_t{1});
        const Sound& sound = heard.front().sound;
        QVERIFY2(std::abs(panOf(sound) - across) <= 0.05, QByteArray::number(panOf(sound)));
        const std::span<const float> tone = louder(sound);
        QCOMPARE(pulsesOf(tone).size(), std::size_t{1});
        const double from = pitchOf(tone.first(SampleRate * 5 / 1000));
        const double to = pitchOf(tone.last(SampleRate * 10 / 1000));
        const QByteArray glide = QByteArray::number(from) + " Hz to " + QByteArray::number(to);
        QVERIFY2(to < from * 0.75 && to < LowestBirdPitch, glide);
        if (shot) {
            QVERIFY2(from > 2 * LowestBirdPitch, glide);
            QVERIFY(lengthMs(sound) < 100);
        } else {
            QVERIFY2(from < LowestBirdPitch, glide);
            QVERIFY(lengthMs(sound) > 120);
        }
    }

    // One, two or three pulses, as its key; all over well within 150 ms, and each cue begins at
    // once, ends in silence and is never louder than a few can be mixed without clipping.
    void eachBirdHasItsPulsesAndEachCueIsShortAndClean() {
        for (int bird = 1; bird <= 3; ++bird) {
            const Sound sound = synthesise(Cue::BirdUp, {}, bird, false);
            QCOMPARE(pulsesOf(sound.left).size(), std::size_t(bird));
            QVERIFY(lengthMs(sound) < 120);
        }
        for (const Cue cue : Cues) {
            const Sound sound = synthesise(cue, {.across = 0.3f, .up = 0.8f}, 3, false);
            const std::span<const float> left = sound.left;
            const auto loudest = [](std::span<const float> s) {
                return std::abs(*std::max_element(s.begin(), s.end(), [](float a, float b) {
                    return std::abs(a) < std::abs(b);
                }));
            };
            QVERIFY(lengthMs(sound) <= 150);
            QVERIFY(loudest(left) <= LoudestSample && loudest(left) > LoudestSample / 4);
            QVERIFY2(energy(left.first(SampleRate / 200)) > 0, "silent for its first 5 ms");
            QVERIFY(std::abs(left.back()) < 0.01f);
        }
        QCOMPARE(cueOf(synthesise(Cue::GunLoaded, {}, 1, false)), Cue::GunLoaded);
    }

    // Every event the player would want to hear makes its own cue, and only that.
    void eachEventHasItsCue_data() {
        QTest::addColumn<std::function<void(ZapplingGame&)>>("event");
        QTest::addColumn<std::vector<Cue>>("cues");
        using Event = std::function<void(ZapplingGame&)>;
        QTest::newRow("it gets away, and the second bird shows")
            << Event([](ZapplingGame& g) { g.advance(2000); })
            << std::vector{Cue::BirdGone, Cue::BirdUp};
        QTest::newRow("it is shot")
            << Event([](ZapplingGame& g) { g.pressOn(Bild1); }) << std::vector{Cue::BirdShot};
        QTest::newRow("it gets away")
            << Event([](ZapplingGame& g) { g.advance(1000); }) << std::vector{Cue::BirdGone};
        QTest::newRow("a shot at the field") << Event([](ZapplingGame& g) {
            g.scene().setVisible(Bild1, false);
            g.pressAt(100.f, 3000.f);
        }) << std::vector{Cue::ShotWasted};
        QTest::newRow("a shot at the marker") << Event([](ZapplingGame& g) {
            g.showAt(Killed, 0.f, 3000.f);
            g.pressOn(Killed);
        }) << std::vector{Cue::ShotWasted};
        QTest::newRow("the gun empty") << Event([](ZapplingGame& g) {
            g.scene().setWidth(S_Bullets, EmptyGun);
            g.pressOn(Bild1);
        }) << std::vector{Cue::GunEmpty};
        QTest::newRow("the gun loaded")
            << Event([](ZapplingGame& g) { g.pressOn(B_Reload); }) << std::vector{Cue::GunLoaded};
        QTest::newRow("a press on a counter")
            << Event([](ZapplingGame& g) { g.pressOn(E_Killed); }) << std::vector<Cue>{};
    }
    void eachEventHasItsCue() {
        QFETCH(std::function<void(ZapplingGame&)>, event);
        QFETCH(std::vector<Cue>, cues);
        ZapplingGame game;
        game.advance(1500); // Bild1 up, for a second
        std::vector<Heard> heard;
        hearAll(game, heard);
        event(game);
        QCOMPARE(cuesOf(heard), cues);
    }

    // S silences the game, M makes both ears hear the same: said, and kept for the next game.
    void theSoundAndMonoKeysAreSaidAndKept() {
        ZapplingGame game;
        std::vector<Heard> heard;
        hearAll(game, heard);
        QVERIFY(game.pressKey("m"));
        QCOMPARE(game.said().back(), "Mono: both ears hear the same, a bird's height by its pitch");
        game.scriptRandom({0.f, 0.f});
        game.advance(1500);
        QCOMPARE(heard.size(), std::size_t{1});
        QCOMPARE(heard.back().sound.left, heard.back().sound.right);
        QVERIFY(game.pressKey("s"));
        QCOMPARE(game.said().back(), "Sound off");
        game.advance(10000);
        QCOMPARE(heard.size(), std::size_t{1});
        QCOMPARE(game.keptSettings(), Headless::KeptSettings({{"mono", "on"}, {"sound", "off"}}));

        ZapplingGame next(1, game.keptSettings());
        QVERIFY(!next.settings().sound && next.settings().mono);
        QVERIFY(next.pressKey("s") && next.pressKey("m"));
        QCOMPARE(next.said().back(), "Stereo: each bird heard where it is");
        QCOMPARE(next.said().front(), "Sound on");
    }

    // What was kept is taken only when it is a value the setting can hold.
    void aKeptSoundSettingIsTakenOnlyWhenItIsOnOrOff_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("mono");
        QTest::newRow("on") << "on" << true << true;
        QTest::newRow("off") << "off" << false << false;
        QTest::newRow("other") << "loud" << true << false;
        QTest::newRow("empty") << "" << true << false;
    }
    void aKeptSoundSettingIsTakenOnlyWhenItIsOnOrOff() {
        QFETCH(QString, kept);
        QFETCH(bool, sound);
        QFETCH(bool, mono);
        ZapplingGame game(1, {{"sound", kept.toStdString()}, {"mono", kept.toStdString()}});
        QCOMPARE(game.settings().sound, sound);
        QCOMPARE(game.settings().mono, mono);
    }

    // The tenth kill is heard before the dialog opens; while it waits, the birds behind it are
    // not, as no key can shoot them then.
    void whileTheDialogWaitsNothingIsHeard() {
        ZapplingGame game;
        std::vector<Heard> heard;
        hearAll(game, heard);
        game.advance(1500);
        game.scene().setText(E_Killed, "9");
        std::size_t heardBeforeTheDialog = 0;
        game.whileDialogOpen([&](Headless& open) {
            heardBeforeTheDialog = heard.size();
            open.advance(20000);
        });
        game.pressOn(Bild1);
        QCOMPARE(cuesOf(heard), (std::vector{Cue::BirdUp, Cue::BirdShot}));
        QCOMPARE(heardBeforeTheDialog, heard.size());
        game.advance(20000);
        QVERIFY(heard.size() > 2);
    }

    // Overlapping sounds are played together, none queued behind another, in whatever slices
    // the device asks for; their sum never goes beyond full scale.
    void theMixerPlaysOverlappingSoundsTogether() {
        const Sound one = synthesise(Cue::BirdUp, {.across = 0.f}, 3, false);
        const Sound two = synthesise(Cue::BirdGone, {.across = 1.f}, 1, false);
        Mixer mixer;
        mixer.add(one);
        std::vector<float> out(2 * 100);
        QVERIFY(mixer.render(out));
        mixer.add(two);
        std::vector<float> played;
        for (std::size_t slice : {std::size_t{1}, std::size_t{333}, two.frames() - 334}) {
            out.resize(2 * slice);
            QVERIFY(mixer.render(out));
            played.insert(played.end(), out.begin(), out.end());
        }
        for (std::size_t i = 0; i < two.frames(); ++i) {
            const std::size_t first = 100 + i;
            const float left = first < one.frames() ? one.left[first] : 0.f;
            const float right = first < one.frames() ? one.right[first] : 0.f;
            QCOMPARE(played[2 * i], left + two.left[i]);
            QCOMPARE(played[2 * i + 1], right + two.right[i]);
        }
        while (mixer.playing()) {
            mixer.render(out);
        }
        QVERIFY(!mixer.render(out));
        QVERIFY(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.f; }));

        const Sound loud{std::vector(10, 0.8f), std::vector(10, -0.8f)};
        mixer.add(loud);
        mixer.add(loud);
        out.resize(2 * 10);
        mixer.render(out);
        QCOMPARE(out[0], 1.f);
        QCOMPARE(out[1], -1.f);
    }

    // A player who cannot see the field: it knows a bird by its pulses, answers with its key a
    // reaction's time later, and never shoots at what it has not heard.
    void aPlayerWhoGoesByTheSoundsAloneScoresTenKillsWithTenShots() {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            ZapplingGame game(seed);
            std::deque<std::pair<Milliseconds, std::size_t>> toAnswer;
            game.listen([&](Milliseconds at, const Sound& sound) {
                if (const auto bird = birdHeard(sound)) {
                    toAnswer.emplace_back(at + 300, *bird);
                }
            });
            while (game.dialogs().empty() && game.now() < 30 * 60 * 1000) {
                game.advance(1);
                while (!toAnswer.empty() && toAnswer.front().first <= game.now()) {
                    game.pressKey(BirdKeys[toAnswer.front().second]);
                    toAnswer.pop_front();
                }
            }
            QCOMPARE(game.dialogs().size(), std::size_t{1});
            QCOMPARE(game.ammunition(), StartAmmunition - 10 * ShotCost);
        }
    }
};

QTEST_GUILESS_MAIN(SoundTest)
#include "test_sound.moc"
