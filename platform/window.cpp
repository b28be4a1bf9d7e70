// The game window over SDL with its OpenGL context, and the message queue that turns
// SDL events into the window messages the game's window procedure expects.
#include "platform/window.h"

#include <SDL.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/clock.h"
#include "platform/gl_window.h"
#include "platform/x11_wm.h"

namespace {

bool headless = false;
WindowProc windowProc = nullptr;
SDL_Window* window = nullptr;
SDL_GLContext glContext = nullptr;
unsigned contextSerial = 0;
unsigned exposures = 0;  // SDL_WINDOWEVENT_EXPOSED events seen
bool videoStarted = false;
void (*idleHook)() = nullptr;

// Messages in arrival order: posted by the program (quit) or by the headless script
// (input), and SDL's events once translated.
std::deque<Msg> posted;

// Presses delivered since the last frame ran. A release of one of them waits in the queue
// (and everything behind it) until a frame has run, so a tap or a quick click that comes
// and goes between two frames is still seen by one of them.
bool keyPressUnseen[256];
bool leftPressUnseen = false, rightPressUnseen = false;

bool HeldBack(const Msg& m) {
    switch (m.message) {
    case kMsgKeyUp: return m.wParam < 256 && keyPressUnseen[m.wParam];
    case kMsgLButtonUp: return leftPressUnseen;
    case kMsgRButtonUp: return rightPressUnseen;
    default: return false;
    }
}

void NoteDelivered(const Msg& m) {
    switch (m.message) {
    case kMsgKeyDown:
        if (m.wParam < 256) keyPressUnseen[m.wParam] = true;
        break;
    case kMsgLButtonDown:
    case kMsgLButtonDblClk: leftPressUnseen = true; break;
    case kMsgRButtonDown: rightPressUnseen = true; break;
    default: break;
    }
}

int cursorX = 0, cursorY = 0;  // client pixels of the last mouse move
bool cursorSeen = false;
uint32_t buttonBits = 0;       // held buttons as a mouse message's wParam: 1 left, 2 right

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

intptr_t PackPoint(int x, int y) {
    return (intptr_t)(((uint32_t)(y & 0xffff) << 16) | (uint32_t)(x & 0xffff));
}

// Window coordinates to client pixels of the 800 by 600 picture (letterbox removed).
void WindowToClient(int wx, int wy, int* cx, int* cy) {
    int ww = kClientWidth, wh = kClientHeight;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    int lx, ly, lw, lh;
    LetterboxRect(ww, wh, &lx, &ly, &lw, &lh);
    int x = lw > 0 ? (int)((int64_t)(wx - lx) * kClientWidth / lw) : wx;
    int y = lh > 0 ? (int)((int64_t)(wy - ly) * kClientHeight / lh) : wy;
    *cx = x < 0 ? 0 : (x >= kClientWidth ? kClientWidth - 1 : x);
    *cy = y < 0 ? 0 : (y >= kClientHeight ? kClientHeight - 1 : y);
}

// SDL key to the key code of the original keyboard messages; 0 drops the key.
uint32_t KeyCodeOf(const SDL_Keysym& k) {
    switch (k.scancode) {
    case SDL_SCANCODE_UP: return kVkUp;
    case SDL_SCANCODE_DOWN: return kVkDown;
    case SDL_SCANCODE_LEFT: return kVkLeft;
    case SDL_SCANCODE_RIGHT: return kVkRight;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return kVkReturn;
    case SDL_SCANCODE_BACKSPACE: return kVkBack;
    case SDL_SCANCODE_ESCAPE: return kVkEscape;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 16;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 17;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 18;
    case SDL_SCANCODE_KP_0: return kVkNumpad0;
    case SDL_SCANCODE_KP_1: return kVkNumpad1;
    case SDL_SCANCODE_KP_2: return 98;
    case SDL_SCANCODE_KP_3: return kVkNumpad3;
    case SDL_SCANCODE_KP_4: return 100;
    case SDL_SCANCODE_KP_5: return 101;
    case SDL_SCANCODE_KP_6: return 102;
    case SDL_SCANCODE_KP_7: return 103;
    case SDL_SCANCODE_KP_8: return 104;
    case SDL_SCANCODE_KP_9: return 105;
    default: break;
    }
    if (k.scancode >= SDL_SCANCODE_F1 && k.scancode <= SDL_SCANCODE_F12)
        return kVkF1 + (uint32_t)(k.scancode - SDL_SCANCODE_F1);
    // Letters follow the keyboard layout, as the original key codes do; a layout without
    // Latin letters falls back to the key's position.
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return 'A' + (uint32_t)(k.sym - SDLK_a);
    if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z)
        return 'A' + (uint32_t)(k.scancode - SDL_SCANCODE_A);
    if (k.scancode >= SDL_SCANCODE_1 && k.scancode <= SDL_SCANCODE_9)
        return '1' + (uint32_t)(k.scancode - SDL_SCANCODE_1);
    if (k.scancode == SDL_SCANCODE_0) return '0';
    return 0;
}

// One SDL event as a window message; false for events the game has no message for.
bool TranslateSdlEvent(const SDL_Event& e, Msg* msg) {
    switch (e.type) {
    case SDL_QUIT:
        *msg = {kMsgDestroy, 0, 0};
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t code = KeyCodeOf(e.key.keysym);
        if (code == 0) return false;
        bool down = e.type == SDL_KEYDOWN;
        // lParam as the original keyboard messages carry it: repeat count 1, scan code,
        // bit 30 the previous key state, bit 31 the transition.
        uint32_t bits = 1u | ((uint32_t)(e.key.keysym.scancode & 0xff) << 16);
        if (!down || e.key.repeat) bits |= 1u << 30;
        if (!down) bits |= 1u << 31;
        *msg = {down ? (uint32_t)kMsgKeyDown : (uint32_t)kMsgKeyUp, code, (intptr_t)(int32_t)bits};
        return true;
    }
    case SDL_MOUSEMOTION: {
        int x, y;
        WindowToClient(e.motion.x, e.motion.y, &x, &y);
        cursorX = x;
        cursorY = y;
        cursorSeen = true;
        *msg = {kMsgMouseMove, buttonBits, PackPoint(x, y)};
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int x, y;
        WindowToClient(e.button.x, e.button.y, &x, &y);
        uint32_t id;
        if (e.button.button == SDL_BUTTON_LEFT) {
            buttonBits = down ? (buttonBits | 1u) : (buttonBits & ~1u);
            // The second press of a double click (and of every later pair) arrives only
            // as the double-click message, as with a window class that asks for them.
            if (down) id = (e.button.clicks % 2 == 0) ? kMsgLButtonDblClk : kMsgLButtonDown;
            else id = kMsgLButtonUp;
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            buttonBits = down ? (buttonBits | 2u) : (buttonBits & ~2u);
            id = down ? kMsgRButtonDown : kMsgRButtonUp;
        } else {
            return false;
        }
        *msg = {id, buttonBits, PackPoint(x, y)};
        return true;
    }
    case SDL_WINDOWEVENT:
        // Whatever X showed of the window may be gone: the next show gives it all again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) ++exposures;
        return false;
    default:
        return false;
    }
}

bool EventsRunning() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

// The queue's head can be handed out now.
bool HeadReady() { return !posted.empty() && !HeldBack(posted.front()); }

bool TakePosted(Msg* msg) {
    if (!HeadReady()) return false;
    *msg = posted.front();
    posted.pop_front();
    NoteDelivered(*msg);
    return true;
}

// Moves SDL's waiting events into the queue; with `one`, stops after the first message.
void PumpSdlEvents(bool one) {
    if (!EventsRunning()) return;
    SDL_Event e;
    Msg m;
    while (SDL_PollEvent(&e)) {
        if (!TranslateSdlEvent(e, &m)) continue;
        posted.push_back(m);
        if (one) return;
    }
}

}  // namespace

SDL_Window* GameSdlWindow() { return window; }
unsigned GameWindowExposures() { return exposures; }

unsigned GameGlContextSerial() { return contextSerial; }

bool GameGlContextAlive(unsigned serial) { return glContext != nullptr && serial == contextSerial; }

void LetterboxRect(int outerW, int outerH, int* x, int* y, int* w, int* h) {
    // Integer 4:3 fit: the wider dimension gets bars.
    int64_t fitW = (int64_t)outerH * kClientWidth / kClientHeight;
    if (fitW <= outerW) {
        *w = (int)fitW;
        *h = outerH;
    } else {
        *w = outerW;
        *h = (int)((int64_t)outerW * kClientHeight / kClientWidth);
    }
    *x = (outerW - *w) / 2;
    *y = (outerH - *h) / 2;
}

void SetHeadless(bool on) {
    headless = on;
    if (on) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
}

bool IsHeadless() { return headless; }

int UsableCoreCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    // More processors than the set can name: the online ones.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 1 ? (int)online : 1;
}

bool RegisterWindowClass(const char* className, WindowProc proc) {
    (void)className;
    windowProc = proc;
    return true;
}

void UnregisterWindowClass(const char* className) {
    (void)className;
    windowProc = nullptr;
}

bool CreateGameWindow(const char* className, const char* title, int width, int height) {
    (void)className;
    if (window) return true;
    // Software OpenGL wakes one raster thread per core every frame, far more than an 800 by
    // 600 picture keeps busy; the driver reads this when it loads, and the user's value wins.
    setenv("LP_NUM_THREADS", "2", 0);
    if (!videoStarted) {
        // Two presses count as a double click only within two pixels of each other, as
        // on the system the game was made for.
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            SDL_Log("video: %s", SDL_GetError());
            return false;
        }
        videoStarted = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Hidden until ShowGameWindow. Full screen on the desktop is asked for at creation, and
    // the window is made at the desktop's size from the start: an X server without a window
    // manager never acts on the request (SDL would then report the desktop's size for a
    // window that stays small), and a manager that refuses it leaves a desktop-sized
    // window, still usable because the picture is letterboxed into whatever size it has.
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    const char* windowed = getenv("VARNELIA_WINDOWED");
    bool fullScreen = !headless && !(windowed && strcmp(windowed, "1") == 0);
    if (fullScreen) {
        SDL_DisplayMode desktop;
        int w = width, h = height;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            w = desktop.w;
            h = desktop.h;
        }
        // Borderless at the desktop's size first; full screen is then asked only of a window
        // manager. A bare X server never answers the request, and SDL waits a tenth of a
        // second for that answer when the window is shown.
        window = SDL_CreateWindow(title, 0, 0, w, h, flags | SDL_WINDOW_BORDERLESS);
        if (window && WindowManagerRuns(window) &&
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            SDL_Log("full screen refused, keeping a desktop-sized window: %s", SDL_GetError());
        if (!window) SDL_Log("full screen refused, opening a window: %s", SDL_GetError());
    }
    if (!window)
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  flags);
    if (!window) {
        SDL_Log("window: %s", SDL_GetError());
        return false;
    }
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        SDL_Log("OpenGL context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    ++contextSerial;
    SDL_GL_MakeCurrent(window, glContext);
    // No vsync: a present that waits for the display would stretch 24 ms frames to 33 ms.
    SDL_GL_SetSwapInterval(0);
    // The game reads keys, not text: no text-input events or input-method windows.
    SDL_StopTextInput();
    return true;
}

void ShowGameWindow() {
    if (!window || headless) return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void DestroyGameWindow() {
    if (glContext) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(glContext);
        glContext = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = false;
        // The last part of SDL to stop ends SDL itself, with its D-Bus connection.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    buttonBits = 0;
}

void ShowMouseCursor(bool show) {
    if (EventsRunning()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool GetCursorClientPos(int* x, int* y) {
    if (!headless && window && !cursorSeen) {
        int wx, wy;
        SDL_GetMouseState(&wx, &wy);
        WindowToClient(wx, wy, &cursorX, &cursorY);
    }
    *x = cursorX;
    *y = cursorY;
    return true;
}

bool PeekMessageRemove(Msg* msg) {
    if (TakePosted(msg)) return true;
    if (posted.empty()) {
        PumpSdlEvents(true);
        if (TakePosted(msg)) return true;
    } else {
        // A held release blocks the queue: keep later events in order behind it.
        PumpSdlEvents(false);
    }
    if (headless) {
        if (idleHook) idleHook();
        if (TakePosted(msg)) return true;
        if (FakeClockOn()) AdvanceFakeClock(25);
    }
    return false;
}

void TranslateMsg(const Msg* msg) {
    // The original translation only adds character messages, which the game never reads.
    (void)msg;
}

intptr_t DispatchMsg(const Msg* msg) {
    if (msg->message == kMsgQuit) return 0;
    if (windowProc) return windowProc(msg->message, msg->wParam, msg->lParam);
    return DefaultWindowProc(msg->message, msg->wParam, msg->lParam);
}

intptr_t DefaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}

void PostQuitMsg(int exitCode) { posted.push_back({kMsgQuit, (uintptr_t)(intptr_t)exitCode, 0}); }

void PostInputMsg(const Msg& msg) {
    if (msg.message == kMsgMouseMove) {
        cursorX = (int)(msg.lParam & 0xffff);
        cursorY = (int)((msg.lParam >> 16) & 0xffff);
        cursorSeen = true;
    }
    posted.push_back(msg);
}

void WaitForMessageUntil(uint32_t deadlineMs) {
    if (FakeClockOn() || HeadReady()) return;
    int32_t remaining = (int32_t)(deadlineMs - TimeGetTime());
    if (remaining <= 0) return;
    // Events wake the wait; short of the last millisecond, which the event wait cannot time
    // finely, a plain sleep takes the frame to the moment the clock turns, so frames begin
    // evenly 25 ms apart rather than 25 or 26.
    if (remaining > 1 && EventsRunning() && SDL_WaitEventTimeout(nullptr, remaining - 1)) return;
    if (remaining > 1 && !EventsRunning()) SDL_Delay((uint32_t)(remaining - 1));
    SleepUntilClock(deadlineMs);
}

void SetIdleHook(void (*hook)()) { idleHook = hook; }

void MarkFrameRun() {
    for (bool& b : keyPressUnseen) b = false;
    leftPressUnseen = rightPressUnseen = false;
}

void PushTestKeyEvent(const char* positionName, const char* keyName, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = SDL_GetScancodeFromName(positionName);
    e.key.keysym.sym = SDL_GetKeyFromName(keyName);
    SDL_PushEvent(&e);
}

void PushTestMouseMove(int windowX, int windowY) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = windowX;
    e.motion.y = windowY;
    SDL_PushEvent(&e);
}

void PushTestMouseButton(int button, bool down, int clicks, int windowX, int windowY) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = (uint8_t)button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = (uint8_t)clicks;
    e.button.x = windowX;
    e.button.y = windowY;
    SDL_PushEvent(&e);
}

void PushTestCloseRequest() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}
