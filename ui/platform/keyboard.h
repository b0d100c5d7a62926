// Keyboard habits the windows follow: Return presses a button, Ctrl+Q quits from either window,
// Escape and Ctrl+W close the schematic, and the decimal key types the point the boxes read.
#pragma once

#include <QKeySequence>
#include <QList>
#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;

namespace pellix {

// What the keys of a window do that the window itself decides.
struct WindowActions {
    std::function<void()> exit;          // Ctrl+Q, from any of the program's windows
    std::function<void()> copyPartsList; // Ctrl+Shift+C
    std::function<void()> openBuild;     // Ctrl+B
    // The design file's entries in a window's menu, and its keys (Ctrl+O, Ctrl+S, Ctrl+Shift+S)
    // in a window; either may be empty.
    std::function<void(QMenu& menu)> addDesignEntries;
    std::function<void(QWidget& window)> addDesignKeys;
};

// The keys of the actions every window offers: Ctrl+B opens the Build window, Ctrl+Shift+C
// copies the parts list.
inline const QKeySequence OpenBuildKey{Qt::CTRL | Qt::Key_B};
inline const QKeySequence CopyPartsListKey{Qt::CTRL | Qt::SHIFT | Qt::Key_C};

// The platform's keys for a standard action, with the common one added where the platform's
// scheme lacks it (Quit has no key in the Windows scheme, for one).
[[nodiscard]] QList<QKeySequence> keysFor(QKeySequence::StandardKey action,
                                          const QKeySequence& common);

// Whether a key press opens the focused control's menu: the Menu key or Shift+F10.
[[nodiscard]] bool opensMenu(const QKeyEvent& key);

// Whether a key press in a box types the decimal separator a user means as the point: the
// keypad's decimal key whatever it types, or, where the locale's separator is not the point,
// the key that types that separator. The boxes read only the point, so it types a point instead.
[[nodiscard]] bool typesDecimalPoint(const QKeyEvent& event);

// In the main window: the buttons of addReturnPresses, the decimal keys above type a point in
// every box, Ctrl+Q in any of the program's windows calls Exit, and the keys of addWindowKeys.
void addKeyboardHabits(QWidget& window, const WindowActions& actions);

// In any window: Return or Enter presses the focused push button, as Space does. Call once the
// window's buttons exist, those of its tabs included.
void addReturnPresses(QWidget& window);

// In any window: Ctrl+B and Ctrl+Shift+C.
void addWindowKeys(QWidget& window, const WindowActions& actions);

// In the schematic and Build windows: Escape and the platform's Close keys (Ctrl+W) close it.
void addCloseKeys(QWidget& window);

} // namespace pellix
