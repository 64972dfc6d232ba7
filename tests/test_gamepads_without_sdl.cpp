// The real window where SDL cannot start (tests/sdl_that_cannot_start.cpp stands in for it): one
// line on standard error, and the game plays on without pads.
#include <QSettings>
#include <QTest>

#include <memory>

#include "rules/names.h"
#include "scene/zappling_scene.h"
#include "tests/standard_error.h"
#include "toolkit/qt/qt_binding.h"

using namespace zappling;

class GamepadsWithoutSdlTest : public QObject {
    Q_OBJECT

private slots:
    void oneLineSaysSoAndTheGamePlaysOn() {
        QSettings("zappling", "zappling").clear();
        QtBinding game(zapplingScene(), zapplingRoutes());
        game.show();
        QVERIFY(QTest::qWaitForWindowActive(&game.window()));
        const QByteArray said = withoutTheSoundOutput(standardErrorOf([&] {
            game.gamepads().lookForPads();
            game.gamepads().lookForPads();
        }));
        QCOMPARE(said, "zappling: no gamepads: no joystick driver answers\n");
        QVERIFY(!game.gamepads().reading());
        QTest::keyClick(&game.window(), Qt::Key_Space);
        QCOMPARE(game.scene().element(names::S_Bullets).width, 905.f);
    }
};

QTEST_MAIN(GamepadsWithoutSdlTest)
#include "test_gamepads_without_sdl.moc"
