#!/usr/bin/env python3
"""Peak memory of the real game in a window, through one whole exhibition.

Runs the game under the X server the caller gives (DISPLAY), plays it with synthetic X input
(the XTEST extension) as a player would: past the logos, the title's exhibition item, team 3
against team 9, the start button, then the match with the left button held on the pitch
and C held, Enter now and then for the goal screens and the result screen, the start
button again at half time. Once the match is over and the title shows again (the screen
looks as it did at the title before the match), it prints the game's peak resident memory
(VmHWM) and ends the game. Bounded: it stops after twenty minutes whatever happens. A
measurement, not a test:

    tests/with_xvfb.sh 800x600x24 python3 bench/window_match_memory.py build/varnelia

It leaves a picture of the last screen (the title, if all went as it should) in the file a
second argument names, /tmp/varnelia-window-match-end.png by default.
"""
import ctypes
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

LOGOS_S = 25          # the studio logos take about twenty seconds
MIN_MATCH_S = 420     # 16,200 match frames of 25 ms at the least
LIMIT_S = 20 * 60
XK_RETURN, XK_C = 0xFF0D, 0x0063
# Where the player holds the button in the match: on the pitch, and beside the title's items.
PLAY_X, PLAY_Y = 600, 300


class Input:
    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.dpy = ctypes.c_void_p(self.x11.XOpenDisplay(None))
        if not self.dpy:
            sys.exit("window_match_memory: cannot open the display (run it under tests/with_xvfb.sh)")

    def flush(self):
        self.x11.XFlush(self.dpy)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.flush()

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, down, 0)
        self.flush()

    def key(self, keysym, down):
        code = self.x11.XKeysymToKeycode(self.dpy, ctypes.c_ulong(keysym))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, down, 0)
        self.flush()

    def click(self, x, y):
        self.move(x, y)
        time.sleep(0.1)
        self.button(True)
        time.sleep(0.1)
        self.button(False)
        time.sleep(0.1)

    def press(self, keysym):
        self.key(keysym, True)
        time.sleep(0.1)
        self.key(keysym, False)
        time.sleep(0.1)


def status_kb(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def grab_screen(step=1):
    """The root window through xwd, every step-th pixel of every step-th row:
    (width, height, RGB rows) of what was kept, or None."""
    xwd = subprocess.run(["xwd", "-root", "-silent"], capture_output=True).stdout
    if len(xwd) < 100:
        return None
    be = lambda at: struct.unpack(">I", xwd[at:at + 4])[0]
    header, width, height = be(0), be(16), be(20)
    order, bpp, stride, ncolors = be(28), be(44), be(48), be(76)
    if bpp != 32:
        return None
    data = header + ncolors * 12
    rgb = bytearray()
    for y in range(0, height, step):
        line = xwd[data + y * stride:data + y * stride + width * 4]
        for x in range(0, width, step):
            p = line[x * 4:x * 4 + 4]
            rgb += bytes((p[2], p[1], p[0])) if order == 0 else bytes((p[1], p[2], p[3]))
    return (width + step - 1) // step, (height + step - 1) // step, bytes(rgb)


def difference(a, b):
    """Mean difference of two screens' colours (0 to 255)."""
    if not a or not b or a[:2] != b[:2]:
        return 255.0
    return sum(abs(p - q) for p, q in zip(a[2], b[2])) / max(len(a[2]), 1)


def save_screen(path):
    """The root window, written as a PNG."""
    screen = grab_screen()
    if not screen:
        return
    width, height, rgb = screen
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows += rgb[y * width * 3:(y + 1) * width * 3]
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: window_match_memory.py PATH_TO_VARNELIA [END_PICTURE.png]")
    picture = sys.argv[2] if len(sys.argv) == 3 else "/tmp/varnelia-window-match-end.png"
    saves = tempfile.mkdtemp(prefix="vn-window-match-")
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    game = subprocess.Popen([sys.argv[1], "--saves", saves], env=env)
    keys = Input()
    peak_seen = 0

    def sleep_watching(seconds):
        nonlocal peak_seen
        end = time.monotonic() + seconds
        while time.monotonic() < end and game.poll() is None:
            peak_seen = max(peak_seen, status_kb(game.pid, "VmRSS"))
            time.sleep(min(0.2, max(0.0, end - time.monotonic())))

    begun = time.monotonic()
    try:
        sleep_watching(LOGOS_S)
        keys.move(750, 590)
        sleep_watching(1)
        title = grab_screen(8)
        keys.move(400, 150)
        sleep_watching(0.5)
        keys.click(400, 150)
        sleep_watching(2)
        keys.move(480, 420)
        sleep_watching(0.5)
        keys.click(480, 420)
        sleep_watching(0.5)
        keys.click(580, 520)
        sleep_watching(2.5)
        keys.click(300, 35)
        start = last_look = time.monotonic()
        at_title = False
        while not at_title and time.monotonic() - begun < LIMIT_S and game.poll() is None:
            keys.move(PLAY_X, PLAY_Y)
            keys.button(True)
            keys.key(XK_C, True)
            sleep_watching(0.75)
            keys.button(False)
            keys.key(XK_C, False)
            keys.press(XK_RETURN)     # a goal screen, the result screen
            keys.click(300, 35)       # team setup's start button at half time
            if time.monotonic() - start > MIN_MATCH_S and time.monotonic() - last_look > 3:
                last_look = time.monotonic()
                at_title = difference(grab_screen(8), title) < 16
        save_screen(picture)
        peak = status_kb(game.pid, "VmHWM")
        print(f"{'back at the title' if at_title else 'NOT back at the title'} after "
              f"{time.monotonic() - start:.0f} s of play; peak resident memory: {peak / 1024:.1f} MB "
              f"(largest resident size sampled: {peak_seen / 1024:.1f} MB)")
    finally:
        if game.poll() is None:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
        shutil.rmtree(saves, ignore_errors=True)


if __name__ == "__main__":
    main()
