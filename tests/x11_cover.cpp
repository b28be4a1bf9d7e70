/*
 * Opens its own X connection, blocks the calling thread for ms milliseconds while the cover is up,
 * and returns false only when no display can be opened.
 */
#include "tests/x11_cover.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

bool CoverTheScreenForAWhile(uint32_t rgb, int ms) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    const int screen = DefaultScreen(x);
    const ::Window cover = XCreateSimpleWindow(x, RootWindow(x, screen), 0, 0, (unsigned)DisplayWidth(x, screen),
                                               (unsigned)DisplayHeight(x, screen), 0, 0, rgb);
    XSetWindowAttributes a;
    a.override_redirect = True;  // no window manager places it anywhere else
    XChangeWindowAttributes(x, cover, CWOverrideRedirect, &a);
    XMapRaised(x, cover);
    // Sends the buffered requests and waits for the server to process them; otherwise the cover
    // might not be up before the sleep.
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    XUnmapWindow(x, cover);
    XDestroyWindow(x, cover);
    XSync(x, False);
    XCloseDisplay(x);
    return true;
}
