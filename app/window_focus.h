#pragma once
// Which of the program's windows the person used last, and the focus given back
// when the window holding it closes. Where a window manager runs, it chooses the
// next window, and the program asks for nothing. Without one, nothing does, and
// keys typed after a dialog closed would reach no window of the program: so when a
// window that holds the focus is hidden, the program activates the window used
// before it, as a window manager would.
#include <QWidget>
#include <optional>

namespace qel {

// Follows the focus from now on; a second call changes nothing.
void installWindowFocus();

// The shown window used last, other than `except`: modal dialogs and popups do
// not count. Nullptr when there is none.
QWidget* lastUsedWindow(const QWidget* except = nullptr);

// True when a window manager runs on the X display; false on other platforms,
// where the program gives the focus back itself.
bool windowManagerRuns();
// For tests: windowManagerRuns() answers `runs`; nullopt asks the display again.
void setWindowManagerRunsForTests(std::optional<bool> runs);

} // namespace qel
