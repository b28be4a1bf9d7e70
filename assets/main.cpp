// The data-set generator: writes every file the game reads into the output folder, from the
// texts, palettes and layout tables in the source folder. Same sources, same bytes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/generator.h"
#include "assets/icon.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "platform/font.h"

namespace {

int Usage() {
    fprintf(stderr, "usage: varnelia-assets --src DIR --out DIR   (the data set)\n"
                    "       varnelia-assets --src DIR --icons DIR (the desktop icons, as DIR/hicolor/)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    AssetContext ctx;
    std::string iconDir;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--src") && i + 1 < argc) ctx.srcDir = argv[++i];
        else if (!strcmp(argv[i], "--out") && i + 1 < argc) ctx.outDir = argv[++i];
        else if (!strcmp(argv[i], "--icons") && i + 1 < argc) iconDir = argv[++i];
        else return Usage();
    }
    if (ctx.srcDir.empty() || ctx.outDir.empty() == iconDir.empty()) return Usage();

    auto start = std::chrono::steady_clock::now();
    // Every area's art takes its colours from the one palette.
    if (!LoadPalette(ctx)) return 1;
    if (!iconDir.empty()) {
        if (!GenerateIcons(iconDir)) return 1;
        printf("varnelia-assets: icons written to %s/hicolor\n", iconDir.c_str());
        return 0;
    }
    struct Step {
        const char* name;
        bool (*run)(const AssetContext&);
    };
    const Step steps[] = {
        {"start-up files", GenerateStartupFiles},
        {"audio", GenerateAudio},
        {"title menu", GenerateTitleMenu},
        {"team screens", GenerateTeamScreens},
        {"dialogue scenes", GenerateDialogueScenes},  // after the portraits, whose moods it adds
        {"match figures", GenerateMatchFigures},
        {"match stadium", GenerateMatchStadium},
        {"match screens", GenerateMatchScreens},
        {"story screens", GenerateStoryScreens},
        {"story hub", GenerateStoryHub},
        {"item screen", GenerateItemScreen},
        {"help screens", GenerateHelpScreens},
        {"save and load screens", GenerateSaveLoadScreens},
        {"LAN screens", GenerateLanScreens},
    };
    for (const Step& s : steps) {
        if (!s.run(ctx)) {
            fprintf(stderr, "varnelia-assets: the %s could not be generated\n", s.name);
            return 1;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ShutdownText();  // the text renderer's fonts and libraries
    printf("varnelia-assets: %zu files written to %s in %.1f s\n", g_writtenFiles.size(), ctx.outDir.c_str(), seconds);
    return 0;
}
