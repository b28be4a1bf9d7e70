#include "platform/x11_picture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>

struct WindowPicture::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
};

namespace {

bool g_attachFailed = false;

int NoteAttachFailure(Display*, XErrorEvent*) {
    g_attachFailed = true;
    return 0;
}

// Memory the X server reads itself; false where it cannot (a display on another machine,
// or no shared-memory extension), and the image is then sent over the connection.
bool ShareImage(Display* d, XImage* image, XShmSegmentInfo* shm) {
    shm->shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height, IPC_CREAT | 0600);
    if (shm->shmid < 0) return false;
    shm->shmaddr = image->data = static_cast<char*>(shmat(shm->shmid, nullptr, 0));
    if (shm->shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(shm->shmid, IPC_RMID, nullptr);
        image->data = nullptr;
        return false;
    }
    shm->readOnly = False;
    g_attachFailed = false;
    int (*old)(Display*, XErrorEvent*) = XSetErrorHandler(NoteAttachFailure);
    const bool attached = XShmAttach(d, shm);
    XSync(d, False);
    XSetErrorHandler(old);
    // Both sides hold it now: it goes when both let go, even if the game is killed.
    shmctl(shm->shmid, IPC_RMID, nullptr);
    if (!attached || g_attachFailed) {
        shmdt(shm->shmaddr);
        image->data = nullptr;
        return false;
    }
    return true;
}

// Frees the image; shared memory is first let go on both sides (X's first).
void DestroyImage(Display* d, XImage* image, XShmSegmentInfo* shm) {
    if (shm) {
        XShmDetach(d, shm);
        XSync(d, False);
        shmdt(shm->shmaddr);
        image->data = nullptr;  // not the C library's to free
    }
    XDestroyImage(image);
}

}  // namespace

WindowPicture::WindowPicture(SDL_Window* window, int w, int h) {
    if constexpr (std::endian::native != std::endian::little) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* d = info.info.x11.display;
    XWindowAttributes a;
    // A true-colour visual, or a direct-colour one (what GL windows often get) whose pixels
    // are the same bytes the rasteriser's own swap would hand X.
    if (!XGetWindowAttributes(d, info.info.x11.window, &a) || a.depth != 24 || !a.visual ||
        (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) || a.visual->red_mask != 0xFF0000 ||
        a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
        return;
    impl_ = new Impl;
    impl_->display = d;
    impl_->window = info.info.x11.window;
    XImage* image = nullptr;
    if (XShmQueryExtension(d)) {
        image = XShmCreateImage(d, a.visual, 24, ZPixmap, nullptr, &impl_->shm, (unsigned)w, (unsigned)h);
        if (image && !(impl_->shared = ShareImage(d, image, &impl_->shm))) {
            XDestroyImage(image);
            image = nullptr;
        }
    }
    if (!image) {
        char* data = static_cast<char*>(calloc((size_t)w * (size_t)h, 4));
        image = data ? XCreateImage(d, a.visual, 24, ZPixmap, 0, data, (unsigned)w, (unsigned)h, 32, w * 4) : nullptr;
        if (!image) free(data);
    }
    if (image && (image->bits_per_pixel != 32 || image->byte_order != LSBFirst || image->bytes_per_line != w * 4)) {
        DestroyImage(d, image, impl_->shared ? &impl_->shm : nullptr);
        image = nullptr;
    }
    if (!image) {
        delete impl_;
        impl_ = nullptr;
        return;
    }
    impl_->gc = XCreateGC(d, impl_->window, 0, nullptr);
    image_ = image;
}

WindowPicture::~WindowPicture() {
    if (!impl_) return;
    XImage* image = static_cast<XImage*>(image_);
    Display* d = impl_->display;
    if (image) DestroyImage(d, image, impl_->shared ? &impl_->shm : nullptr);
    if (impl_->gc) XFreeGC(d, impl_->gc);
    delete impl_;
}

uint32_t* WindowPicture::Row(int y) {
    XImage* image = static_cast<XImage*>(image_);
    return reinterpret_cast<uint32_t*>(image->data + (ptrdiff_t)y * image->bytes_per_line);
}

void WindowPicture::Put(int x, int y, int w, int h) {
    XImage* image = static_cast<XImage*>(image_);
    if (!image || w <= 0 || h <= 0) return;
    if (impl_->shared)
        XShmPutImage(impl_->display, impl_->window, impl_->gc, image, x, y, x, y, (unsigned)w, (unsigned)h, False);
    else
        XPutImage(impl_->display, impl_->window, impl_->gc, image, x, y, x, y, (unsigned)w, (unsigned)h);
}

void WindowPicture::Finish() {
    if (impl_) XSync(impl_->display, False);
}
