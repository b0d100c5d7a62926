#include "no_display.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pellix {
namespace {

// What QGuiApplication says, through qFatal, when it could start no platform integration.
constexpr auto NoPlatform = QLatin1StringView("no Qt platform plugin could be initialized");

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

bool guarding = false;
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> held;

// Puts the previous handler back and hands it what was held.
void stopGuarding() {
    if (!guarding) {
        return;
    }
    guarding = false;
    qInstallMessageHandler(previousHandler);
    const auto messages = std::exchange(held, {});
    for (const auto& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.append({type, QByteArray(context.category), text});
        return;
    }
    if (text.contains(NoPlatform)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(noDisplayMessage()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // Any other fatal message goes out as Qt would send it, after what led up to it.
    stopGuarding();
    qt_message_output(type, context, text);
}

} // namespace

QString noDisplayMessage() {
    QStringList tried;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        if (qEnvironmentVariableIsSet(name)) {
            tried << QStringLiteral("%1=%2").arg(QLatin1StringView(name),
                                                 qEnvironmentVariable(name));
        }
    }
    if (tried.isEmpty()) {
        tried << QStringLiteral("DISPLAY is not set");
    }
    return QStringLiteral("pellix: cannot open a display (%1); run it inside a graphical session")
        .arg(tried.join(QStringLiteral(", ")));
}

NoDisplayGuard::NoDisplayGuard() {
    previousHandler = qInstallMessageHandler(holdOrExit);
    guarding = true;
}

NoDisplayGuard::~NoDisplayGuard() {
    stopGuarding();
}

void NoDisplayGuard::opened() {
    stopGuarding();
}

} // namespace pellix
