/*
 * Adds the keyboard behaviour windows share. Event filters parented to the window make Return and
 * Enter click push buttons, and make the keypad's decimal key or the locale's separator type a
 * point in line edits. Shortcuts cover quit (program-wide), copying the parts list, opening the
 * build, any design keys, and close keys. The filters reach only the controls found when the call
 * runs, so controls must exist by then.
 */
#include "ui/platform/keyboard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>

namespace pellix {
namespace {

const QString Point = QStringLiteral(".");

// Modifiers that leave a key typing its character.
constexpr Qt::KeyboardModifiers TypingModifiers = Qt::ShiftModifier | Qt::KeypadModifier;

bool onlyTyping(const QKeyEvent& event) {
    // Shift and the keypad flag are masked out; any other modifier, such as Ctrl or Alt, means the
    // key is not typing.
    return (event.modifiers() & ~TypingModifiers) == Qt::NoModifier;
}

bool isReturn(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && onlyTyping(event);
}

// Return and Enter press a push button as Space does; held down, they press it once.
class ReturnPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // Return is consumed even on auto-repeat, so holding it clicks the button only once.
            if (isReturn(key)) {
                auto* button = qobject_cast<QPushButton*>(watched);
                if (button != nullptr && !key.isAutoRepeat()) {
                    button->click();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class DecimalKeyTypesPoint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box != nullptr && event->type() == QEvent::KeyPress &&
            typesDecimalPoint(static_cast<const QKeyEvent&>(*event))) {
            // A point is inserted whatever the locale, so the box always receives "." as its
            // separator.
            box->insert(Point);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QList<QKeySequence> keysFor(QKeySequence::StandardKey action, const QKeySequence& common) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(action);
    // This avoids listing the common key twice where the platform already binds it.
    if (!keys.contains(common)) {
        keys << common;
    }
    return keys;
}

bool opensMenu(const QKeyEvent& key) {
    // Either the Menu key or Shift+F10 opens a context menu.
    return (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

bool typesDecimalPoint(const QKeyEvent& event) {
    if (!onlyTyping(event)) {
        return false;
    }
    // Qt reports the keypad's decimal key as a keypad point or, where it types a comma, a keypad
    // comma.
    if (event.modifiers().testFlag(Qt::KeypadModifier) &&
        (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma)) {
        return true;
    }
    const QString separator = QLocale().decimalPoint();
    // Where the locale's separator is a point there is nothing to replace; elsewhere, typing the
    // separator (a comma, say) inserts a point instead.
    return separator != Point && !event.text().isEmpty() && event.text() == separator;
}

void addReturnPresses(QWidget& window) {
    // Parented to the window so it is deleted with it; one filter serves every button.
    auto* returnPresses = new ReturnPresses(&window);
    for (auto* button : window.findChildren<QPushButton*>()) {
        button->installEventFilter(returnPresses);
    }
}

void addKeyboardHabits(QWidget& window, const WindowActions& actions) {
    addReturnPresses(window);
    auto* decimalKey = new DecimalKeyTypesPoint(&window);
    // Only the window's direct child line edits get the filter.
    for (auto* box : window.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        box->installEventFilter(decimalKey);
    }
    auto* quit = new QShortcut(&window);
    quit->setKeys(keysFor(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // ApplicationShortcut lets the quit key work from any of the program's windows.
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, actions.exit);
    addWindowKeys(window, actions);
}

void addWindowKeys(QWidget& window, const WindowActions& actions) {
    auto* copyList = new QShortcut(CopyPartsListKey, &window);
    QObject::connect(copyList, &QShortcut::activated, &window, actions.copyPartsList);
    auto* openBuild = new QShortcut(OpenBuildKey, &window);
    QObject::connect(openBuild, &QShortcut::activated, &window, actions.openBuild);
    // Design keys are optional; windows without them get only the two fixed shortcuts.
    if (actions.addDesignKeys) {
        actions.addDesignKeys(window);
    }
}

void addCloseKeys(QWidget& window) {
    auto* close = new QShortcut(&window);
    QList<QKeySequence> keys = keysFor(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W));
    // Escape comes first, ahead of the platform's close bindings and Ctrl+W.
    keys.prepend(QKeySequence(Qt::Key_Escape));
    close->setKeys(keys);
    QObject::connect(close, &QShortcut::activated, &window, &QWidget::close);
}

} // namespace pellix
