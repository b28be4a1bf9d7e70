// Inside the platform layer: showing a picture in the game window by handing X its pixels,
// for a software rasteriser. Its own swap copies the whole window every frame (and every
// copy into the window's buffer is a shader draw there); this puts only the rectangles that
// changed, from memory the X server reads directly when it can.
#pragma once

#include <cstdint>

struct SDL_Window;

class WindowPicture {
public:
    // A picture of w by h pixels for the window; Ready() is false when the window is not on
    // X or its visual does not take 24-bit colour in 32-bit pixels (then nothing is put).
    WindowPicture(SDL_Window* window, int w, int h);
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    bool Ready() const { return image_ != nullptr; }
    // Row y (top down) of the picture: w pixels of 0xAARRGGBB, the alpha ignored.
    uint32_t* Row(int y);
    // Shows the rectangle (x, y, w, h) of the picture at the same place in the window.
    void Put(int x, int y, int w, int h);
    // Waits until X has taken everything put, so the rows may be written again.
    void Finish();

private:
    struct Impl;
    Impl* impl_ = nullptr;
    void* image_ = nullptr;
};
