#include "toolkit/qt/game_application.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <langinfo.h>

#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace zappling {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage> held;
QtMessageHandler qtHandler = nullptr;

// The window systems that Qt found but could not start, as its messages name them.
QStringList platformsTried() {
    static const QRegularExpression plugin(
        R"re(Could not load the Qt platform plugin "([^"]+)")re");
    QStringList platforms;
    for (const HeldMessage& message : held) {
        if (const auto match = plugin.match(message.text); match.hasMatch()) {
            platforms << match.captured(1);
        }
    }
    return platforms;
}

QString unreachable(const QString& platform) {
    const auto display = [](const char* variable, const QString& kind) {
        const QString name = qEnvironmentVariable(variable);
        return name.isEmpty() ? QString("%1 is not set").arg(variable)
                              : QString("cannot connect to %1%2").arg(kind, name);
    };
    if (platform == "xcb") {
        const bool noneSet = qEnvironmentVariableIsEmpty("DISPLAY") &&
                             qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        return noneSet ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                       : display("DISPLAY", "display ");
    }
    if (platform.startsWith("wayland")) {
        return display("WAYLAND_DISPLAY", "Wayland display ");
    }
    return QString("the window system \"%1\" cannot be used").arg(platform);
}

[[noreturn]] void noWindow() {
    QStringList reasons;
    for (const QString& platform : platformsTried()) {
        reasons << unreachable(platform);
    }
    if (reasons.isEmpty()) {
        reasons << "no window system answered";
    }
    std::fprintf(stderr, "zappling: cannot open the game window: %s\n",
                 qUtf8Printable(reasons.join("; ")));
    std::_Exit(EXIT_FAILURE); // no abort and no core: nothing went wrong in the game
}

void holdBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && !platformsTried().isEmpty()) {
        noWindow();
    }
    held.push_back({type, context.file, context.line, context.function, context.category, text});
    if (type == QtFatalMsg) {
        qtHandler(type, context, text);
    }
}

} // namespace

namespace detail {

void chooseUtf8Characters() {
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        return;
    }
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const bool utf8 =
        std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, before.c_str());
    if (!utf8) {
        qputenv("LC_CTYPE", "C.UTF-8");
    }
}

HeldStartMessages::HeldStartMessages() { qtHandler = qInstallMessageHandler(holdBack); }

void HeldStartMessages::release() {
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        qtHandler(m.type, context, m.text);
    }
    held.clear();
}

} // namespace detail

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {
    release();
    if (qtTexts_.load(QLocale(), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTexts_);
    }
}

} // namespace zappling
