// A small X client for the end-to-end tests, for what no Debian tool does:
//   e2e-x watch-popups  prints "ready", then "map <id>" and "unmap <id>" for each
//                       popup of any program (an override-redirect window: a list
//                       of completions, a menu; tooltips are left out), until the
//                       X server ends;
//   e2e-x close <id>    asks the window to close, as a window manager's close
//                       button does (WM_DELETE_WINDOW);
//   e2e-x settle <id>   returns once the program owning the window has handled
//                       every event sent to it before, and the window manager
//                       (if one runs) every request made before: whatever either
//                       asked of the X server by then has been done.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

bool isTooltip(Display* d, Window w)
{
    Atom type;
    int format;
    unsigned long n, rest;
    unsigned char* data = nullptr;
    bool tooltip = false;
    if (XGetWindowProperty(d, w, atom(d, "_NET_WM_WINDOW_TYPE"), 0, 16, False, XA_ATOM, &type, &format, &n, &rest,
                           &data)
            == Success
        && data) {
        const Atom want = atom(d, "_NET_WM_WINDOW_TYPE_TOOLTIP");
        for (unsigned long i = 0; i < n; ++i)
            tooltip = tooltip || reinterpret_cast<Atom*>(data)[i] == want;
        XFree(data);
    }
    return tooltip;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

int watchPopups(Display* d)
{
    XSetErrorHandler(ignoreErrors); // a window gone before its type is read
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::puts("ready");
    std::fflush(stdout);
    Window shown[256];
    int n = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.override_redirect && n < 256 && !isTooltip(d, e.xmap.window)) {
            shown[n++] = e.xmap.window;
            std::printf("map %lu\n", e.xmap.window);
        } else if (e.type == UnmapNotify) {
            for (int i = 0; i < n; ++i) {
                if (shown[i] != e.xunmap.window)
                    continue;
                shown[i] = shown[--n];
                std::printf("unmap %lu\n", e.xunmap.window);
                break;
            }
        }
        std::fflush(stdout);
    }
}

// A client message of the type about the window, its data zero.
XEvent clientMessage(Display* d, Window w, const char* type)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom(d, type);
    e.xclient.format = 32;
    return e;
}

XEvent protocolMessage(Display* d, Window w, const char* protocol)
{
    XEvent e = clientMessage(d, w, "WM_PROTOCOLS");
    e.xclient.data.l[0] = static_cast<long>(atom(d, protocol));
    e.xclient.data.l[1] = CurrentTime;
    return e;
}

int close(Display* d, Window w)
{
    XEvent e = protocolMessage(d, w, "WM_DELETE_WINDOW");
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return 0;
}

bool windowManagerRuns(Display* d)
{
    Atom type;
    int format;
    unsigned long n, rest;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), atom(d, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                                          XA_WINDOW, &type, &format, &n, &rest, &data)
            == Success
        && n == 1;
    if (data)
        XFree(data);
    return found;
}

// The program answers a ping (_NET_WM_PING) on its event queue, after every event
// that came before it; the window manager handles its requests in order, so its
// answer to a request for frame extents comes after everything asked of it before.
int settle(Display* d, Window w)
{
    const Window root = DefaultRootWindow(d);
    // The answer goes to the root window for its structure (Qt) or its substructure.
    XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);
    XEvent ping = protocolMessage(d, w, "_NET_WM_PING");
    const long stamp = static_cast<long>(getpid());
    ping.xclient.data.l[1] = stamp;
    ping.xclient.data.l[2] = static_cast<long>(w);
    XSendEvent(d, w, False, NoEventMask, &ping);
    XFlush(d);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.window == root && e.xclient.data.l[0] == ping.xclient.data.l[0]
            && e.xclient.data.l[1] == stamp && e.xclient.data.l[2] == static_cast<long>(w))
            break;
    }
    if (!windowManagerRuns(d))
        return 0;
    const Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, probe, PropertyChangeMask);
    XEvent request = clientMessage(d, probe, "_NET_REQUEST_FRAME_EXTENTS");
    XSendEvent(d, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XFlush(d);
    const Atom extents = atom(d, "_NET_FRAME_EXTENTS");
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == PropertyNotify && e.xproperty.window == probe && e.xproperty.atom == extents)
            break;
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "e2e-x: cannot open the display\n");
        return 1;
    }
    int result = 2;
    const char* command = argv[1];
    if (std::strcmp(command, "watch-popups") == 0 && argc == 2)
        result = watchPopups(d);
    else if (std::strcmp(command, "close") == 0 && argc == 3)
        result = close(d, std::strtoul(argv[2], nullptr, 0));
    else if (std::strcmp(command, "settle") == 0 && argc == 3)
        result = settle(d, std::strtoul(argv[2], nullptr, 0));
    else
        std::fprintf(stderr, "usage: e2e-x watch-popups | close <window> | settle <window>\n");
    XCloseDisplay(d);
    return result;
}
