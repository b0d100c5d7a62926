#include "ui/platform/no_display.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

// The guard's state. Qt calls the message handler on whichever thread logs, and the start-up's
// bus thread logs while the QApplication is being built, so the handler and the guard take turns
// on it through the lock.
std::mutex lock;
bool guarding = false;
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> held;

// Puts the previous handler back and hands it what was held, in order. A message that reaches the
// guard's handler meanwhile waits for the lock and then goes straight on; one that another thread
// logs once the previous handler is back may come out among the held ones.
void stopGuarding() {
    const std::scoped_lock hold(lock);
    if (!guarding) {
        return;
    }
    guarding = false;
    qInstallMessageHandler(previousHandler);
    for (const auto& message : std::exchange(held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        std::unique_lock hold(lock);
        if (guarding) {
            held.append({type, QByteArray(context.category), text});
            return;
        }
        // The guard stepped aside after Qt handed this message to it: on to the handler it put
        // back. Qt's own default handler has no name to call it by, and Qt sends a message that
        // a handler logs to standard error, as that handler would.
        const QtMessageHandler next = previousHandler;
        hold.unlock();
        if (next != nullptr) {
            next(type, context, text);
        } else {
            qt_message_output(type, context, text);
        }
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
    const std::scoped_lock hold(lock);
    guarding = true;
    previousHandler = qInstallMessageHandler(holdOrExit);
}

NoDisplayGuard::~NoDisplayGuard() {
    stopGuarding();
}

void NoDisplayGuard::opened() {
    stopGuarding();
}

} // namespace pellix
