// Text pages: the small pictures drawn only as screen quads (the fonts' lines) share
// textures, each picture a stretch of a shelf, so a screen's texts draw without a change of
// texture between them.
#include <cstddef>
#include <vector>

#include "platform/gfx_internal.h"

namespace {

constexpr int kQuadPageSize = 512;

int ShelfRows(int height) { return (height + 7) & ~7; }

bool ShelfEmpty(const QuadPageRoom::Shelf& shelf) {
    return shelf.free.size() == 1 && shelf.free[0].x == 0 && shelf.free[0].width == kQuadPageSize;
}

QuadPageRoom::Shelf EmptyShelf(int y, int rows) { return {y, rows, {{0, kQuadPageSize}}}; }

// Takes a w by h stretch of the page's room; false when the page has none.
bool TakeRoom(QuadPageRoom& room, int w, int h, int* x, int* y) {
    const int rows = ShelfRows(h);
    auto takeFrom = [&](QuadPageRoom::Shelf& shelf) {
        for (size_t k = 0; k < shelf.free.size(); ++k) {
            QuadPageRoom::Stretch& f = shelf.free[k];
            if (f.width < w) continue;
            *x = f.x;
            *y = shelf.y;
            f.x += w;
            f.width -= w;
            if (f.width == 0) shelf.free.erase(shelf.free.begin() + (ptrdiff_t)k);
            return true;
        }
        return false;
    };
    // A shelf of the picture's own height first, then an empty one cut to it, then a new one.
    for (QuadPageRoom::Shelf& shelf : room.shelves)
        if (shelf.rows == rows && takeFrom(shelf)) return true;
    for (size_t i = 0; i < room.shelves.size(); ++i) {
        QuadPageRoom::Shelf& shelf = room.shelves[i];
        if (shelf.rows < rows || !ShelfEmpty(shelf)) continue;
        if (shelf.rows > rows) {
            const QuadPageRoom::Shelf rest = EmptyShelf(shelf.y + rows, shelf.rows - rows);
            shelf.rows = rows;
            room.shelves.insert(room.shelves.begin() + (ptrdiff_t)i + 1, rest);
        }
        return takeFrom(room.shelves[i]);
    }
    if (room.usedRows + rows > kQuadPageSize) return false;
    room.shelves.push_back(EmptyShelf(room.usedRows, rows));
    room.usedRows += rows;
    return takeFrom(room.shelves.back());
}

Texture* NewQuadPage() {
    Texture* page = new Texture;
    page->serial = NextResourceSerial();
    glGenTextures(1, &page->id);
    glBindTexture(GL_TEXTURE_2D, page->id);
    // Cleared, so what shows between pictures is nothing (it never shows: quads read their
    // own texels' centres with nearest sampling).
    std::vector<uint8_t> clear((size_t)kQuadPageSize * kQuadPageSize * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kQuadPageSize, kQuadPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    page->width = page->height = kQuadPageSize;
    page->room = new QuadPageRoom;
    return page;
}

}  // namespace

// Gives a picture's stretch back to its shelf.
void GiveRoomBack(QuadPageRoom& room, int x, int y, int w) {
    size_t i = 0;
    while (i < room.shelves.size() && room.shelves[i].y != y) ++i;
    if (i == room.shelves.size() || w <= 0) return;
    std::vector<QuadPageRoom::Stretch>& free = room.shelves[i].free;
    size_t k = 0;
    while (k < free.size() && free[k].x < x) ++k;
    free.insert(free.begin() + (ptrdiff_t)k, {x, w});
    // Joined with the stretches it touches.
    if (k + 1 < free.size() && free[k].x + free[k].width == free[k + 1].x) {
        free[k].width += free[k + 1].width;
        free.erase(free.begin() + (ptrdiff_t)k + 1);
    }
    if (k > 0 && free[k - 1].x + free[k - 1].width == free[k].x) {
        free[k - 1].width += free[k].width;
        free.erase(free.begin() + (ptrdiff_t)k);
    }
    if (!ShelfEmpty(room.shelves[i])) return;
    // An empty shelf joins the empty ones beside it; empty shelves at the bottom of the
    // stack give their rows back to the page.
    if (i + 1 < room.shelves.size() && ShelfEmpty(room.shelves[i + 1])) {
        room.shelves[i].rows += room.shelves[i + 1].rows;
        room.shelves.erase(room.shelves.begin() + (ptrdiff_t)i + 1);
    }
    if (i > 0 && ShelfEmpty(room.shelves[i - 1])) {
        room.shelves[i - 1].rows += room.shelves[i].rows;
        room.shelves.erase(room.shelves.begin() + (ptrdiff_t)i);
    }
    if (!room.shelves.empty() && ShelfEmpty(room.shelves.back())) {
        room.usedRows = room.shelves.back().y;
        room.shelves.pop_back();
    }
}

// Empty pages beyond the first go (the first stays for the next screen's texts).
void FreeSpareQuadPages(Device::State& s) {
    bool spareKept = false;
    size_t kept = 0;
    for (Texture* page : s.quadPages) {
        if (page->pictures == 0 && spareKept) {
            FreeTexture(page, Alive(s));
            continue;
        }
        spareKept = spareKept || page->pictures == 0;
        s.quadPages[kept++] = page;
    }
    s.quadPages.resize(kept);
}

// The device takes no more pictures into its pages; each goes with its last picture.
void RetireQuadPages(Device::State& s, bool glAlive) {
    for (Texture* page : s.quadPages) {
        page->retired = true;
        if (page->pictures == 0) FreeTexture(page, glAlive);
    }
    s.quadPages.clear();
}

Texture* Device::CreateQuadTexture(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0 || !Use(this)) return nullptr;
    State& s = *state;
    // Large pictures are not worth a page's room.
    if (width > kQuadPageSize / 2 || height > kQuadPageSize / 8) return CreateTextureFromPixels(width, height, rgba);
    int x = 0, y = 0;
    Texture* page = nullptr;
    for (Texture* p : s.quadPages) {
        if (TakeRoom(*p->room, width, height, &x, &y)) {
            page = p;
            break;
        }
    }
    if (!page) {
        page = NewQuadPage();
        s.quadPages.push_back(page);
        if (!TakeRoom(*page->room, width, height, &x, &y)) return nullptr;  // cannot happen: it fits a page
    } else {
        glBindTexture(GL_TEXTURE_2D, page->id);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    s.gl.boundTexture = page->id;
    Texture* t = new Texture;
    t->serial = NextResourceSerial();
    t->id = page->id;
    t->width = width;
    t->height = height;
    t->page = page;
    t->pageX = x;
    t->pageY = y;
    ++page->pictures;
    return t;
}

int Device::QuadPageCount() const { return (int)state->quadPages.size(); }
