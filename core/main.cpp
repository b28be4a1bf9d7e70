// The game's entry point: find the data set and the save folder, then the window, the
// loop and everything else start in WinMain.
#include <cstdio>
#include <cstring>

#include "core/app.h"
#include "core/game_folders.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    GameFolders folders;
    for (int i = 1; i < argc; ++i) {
        if (TakeFolderOption(argc, argv, &i, &folders)) continue;
        const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        std::fprintf(help ? stdout : stderr,
                     "usage: varnelia [--data DIR] [--saves DIR]\n"
                     "  --data DIR   the data set (default: $VARNELIA_DATA, else the data folder\n"
                     "               next to the program, else ../share/varnelia from it)\n"
                     "  --saves DIR  where the profile and the save slots are kept (default:\n"
                     "               $VARNELIA_SAVES, else $XDG_DATA_HOME/varnelia or\n"
                     "               ~/.local/share/varnelia)\n"
                     "VARNELIA_WINDOWED=1 opens an 800 by 600 window instead of full screen.\n");
        return help ? 0 : 2;
    }
    if (!EnterGameFolders(folders, DefaultSaveFolder, "varnelia")) return 1;
    return WinMain();
}
