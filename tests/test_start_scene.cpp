// The page's start scene as the build writes it (toolkit/web/start_scene.cpp), for a scene whose
// labels bear the names of the page's own nodes: no name of the scene may take a node of the
// page, and each counter stays named by its label's caption.
#include <QTest>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <sstream>

#include "toolkit/web/start_scene.h"

using namespace zappling;

namespace {

constexpr Accessibility NamedByStatus{.labelledBy = "status"};
constexpr Accessibility NamedByDialog{.labelledBy = "dialog"};

// "status" is a node of the start scene's own, "dialog" one of the page around it.
constexpr std::array<ElementDefinition, 4> elements{{
    {.kind = Kind::Label, .name = "status", .width = 600, .height = 200, .text = "Caught:"},
    {.kind = Kind::TextBox,
     .name = "Caught",
     .left = 700,
     .width = 600,
     .height = 300,
     .text = "0",
     .tabIndex = 1,
     .accessibility = NamedByStatus},
    {.kind = Kind::Label,
     .name = "dialog",
     .top = 400,
     .width = 600,
     .height = 200,
     .text = "Lost:"},
    {.kind = Kind::TextBox,
     .name = "Lost",
     .left = 700,
     .top = 400,
     .width = 600,
     .height = 300,
     .text = "0",
     .tabIndex = 2,
     .accessibility = NamedByDialog},
}};

constexpr SceneDefinition scene{
    .window = {.kind = Kind::Form, .name = "Form", .width = 3000, .height = 2000, .text = "Game"},
    .windowEventSource = "Form",
    .background = 0xFFFFFF,
    .elements = elements,
};

// The whole page, as write_page.cmake makes it: the page's template with the start scene in it.
QString writtenPage() {
    QFile file(ZAPPLING_PAGE_TEMPLATE);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", ZAPPLING_PAGE_TEMPLATE);
    }
    std::ostringstream startScene;
    writeStartScene(scene, startScene);
    return QString::fromUtf8(file.readAll())
        .replace("<!-- the start scene -->\n", QString::fromStdString(startScene.str()));
}

// What the attribute holds, on every node that has it, in the page's order.
QStringList attributeValues(const QString& page, const QString& attribute) {
    QStringList values;
    for (const auto& match :
         QRegularExpression(QString("\\s%1=\"([^\"]*)\"").arg(attribute)).globalMatch(page)) {
        values << match.captured(1);
    }
    return values;
}

// The text of the first node with that id, as the browser finds the node that an
// aria-labelledby names.
QString textOfNode(const QString& page, const QString& id) {
    const QRegularExpression node(
        QString("\\sid=\"%1\"[^>]*>([^<]*)<").arg(QRegularExpression::escape(id)));
    return node.match(page).captured(1);
}

} // namespace

class StartSceneTest : public QObject {
    Q_OBJECT

private slots:
    void everyIdOfThePageIsGivenOnce() {
        const QStringList ids = attributeValues(writtenPage(), "id");
        for (const QString& id : ids) {
            QVERIFY2(ids.count(id) == 1, qPrintable("two nodes with the id " + id));
        }
    }

    void eachCounterIsNamedByItsLabelsCaption() {
        const QString page = writtenPage();
        QStringList names;
        for (const QString& label : attributeValues(page, "aria-labelledby")) {
            names << textOfNode(page, label);
        }
        // The window by its title bar, the dialog by its title (filled in when it opens), then
        // the counters.
        QCOMPARE(names, QStringList({"", "Game", "Caught:", "Lost:"}));
    }
};

QTEST_MAIN(StartSceneTest)
#include "test_start_scene.moc"
