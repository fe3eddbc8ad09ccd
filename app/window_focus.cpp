#include "app/window_focus.h"

#include "toolkit/guarded.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

namespace qel {

namespace {

// The program's windows in the order they last had the focus, the latest first.
std::vector<QPointer<QWidget>> used;
// The window that has the focus as far as the program has been told, dialogs
// included, or the window it was last given to while that is on its way: when a
// window is hidden, the platform may not have said yet that it lost the focus, or
// may already have moved it elsewhere.
QPointer<QWidget> focused;

bool isPopup(const QWidget* w) { return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip; }

void noteFocusWindow(QWindow* window)
{
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (window && top->windowHandle() == window)
            w = top;
    }
    // A popup takes Qt's focus, but the window under it keeps the input focus.
    if (w && isPopup(w))
        return;
    focused = w; // none: another program has it
    if (!w || w->isModal())
        return;
    std::erase_if(used, [w](const QPointer<QWidget>& p) { return !p || p == w; });
    used.insert(used.begin(), w);
}

std::optional<bool> managedForTests;

// The program's connection to the X server; nullptr on other platforms.
xcb_connection_t* xConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The atom of the window manager's mark, asked of the server once.
xcb_atom_t windowManagerMark(xcb_connection_t* c)
{
    static xcb_connection_t* askedOf = nullptr;
    static xcb_atom_t mark = XCB_ATOM_NONE;
    if (askedOf == c)
        return mark;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return XCB_ATOM_NONE;
    askedOf = c;
    mark = atom->atom;
    std::free(atom);
    return mark;
}

} // namespace

// A window manager leaves its mark on the root window of the X display; it may
// start or end at any time, so the mark is read each time.
bool windowManagerRuns()
{
    if (managedForTests)
        return *managedForTests;
    xcb_connection_t* c = xConnection();
    const xcb_atom_t mark = c ? windowManagerMark(c) : xcb_atom_t(XCB_ATOM_NONE);
    if (mark == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, mark, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = property && xcb_get_property_value_length(property) > 0;
    std::free(property);
    return runs;
}

void setWindowManagerRunsForTests(std::optional<bool> runs) { managedForTests = runs; }

namespace {

// Gives the focus to the window. On X the request goes straight to the server with
// the current time: Qt's own request carries the time of the last event the
// program saw, and the server ignores it when another client has moved the focus
// since then, as a tool does that focuses one of our windows, which then closes
// with no input of ours in between.
void giveFocus(QWidget* w)
{
    if (xcb_connection_t* c = xConnection()) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(w->winId()), XCB_CURRENT_TIME);
        xcb_flush(c);
        return;
    }
    w->activateWindow();
}

// Gives the focus back when the window that holds it is hidden: a dialog that
// closes, the debug window closed by its close button.
class FocusReturn : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return toolkit::calledByQt(false, [&] {
            if (event->type() != QEvent::Hide || !watched->isWidgetType())
                return false;
            auto* hidden = static_cast<QWidget*>(watched);
            if (!hidden->isWindow() || isPopup(hidden))
                return false;
            if (hidden != focused && hidden != QApplication::activeWindow())
                return false;
            // A window manager chooses the next window itself, as for every program.
            if (windowManagerRuns())
                return false;
            if (QWidget* next = nextWindow(hidden)) {
                focused = next;
                giveFocus(next);
            }
            return false;
        });
    }

private:
    // A modal window still shown (a dialog over the one that closed), else the
    // window used last.
    static QWidget* nextWindow(const QWidget* hidden)
    {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != hidden && modal->isVisible())
            return modal;
        return lastUsedWindow(hidden);
    }
};

} // namespace

QWidget* lastUsedWindow(const QWidget* except)
{
    for (const QPointer<QWidget>& w : used) {
        if (w && w != except && w->isVisible())
            return w;
    }
    return nullptr;
}

void installWindowFocus()
{
    static QPointer<QCoreApplication> watched;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || watched == app)
        return;
    watched = app;
    used.clear();
    toolkit::connectGuarded(app, &QGuiApplication::focusWindowChanged, app, noteFocusWindow);
    app->installEventFilter(new FocusReturn(app));
}

} // namespace qel

#include "window_focus.moc"
