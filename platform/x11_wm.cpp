// Asking X whether a window manager runs: such a manager names its check window on the
// root window, and that window names itself again (the desktop conventions' test).
#include "platform/x11_wm.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The window named by a window property, or 0.
::Window WindowProperty(Display* d, ::Window w, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return found;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    const ::Window child = WindowProperty(d, DefaultRootWindow(d), check);
    // A manager that died leaves the root's property naming a window that is gone; X then
    // reports an error, which the default handler would end the program for.
    int (*old)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool runs = child != 0 && WindowProperty(d, child, check) == child;
    XSync(d, False);
    XSetErrorHandler(old);
    return runs;
}
