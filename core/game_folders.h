// Where a run finds its data set and keeps its saves: the command line, then the
// environment, then the places a build or an installation puts them.
#pragma once
#include <string>

struct GameFolders {
    std::string data;   // --data DIR
    std::string saves;  // --saves DIR
};

// True when argument i is "--data DIR" or "--saves DIR" (i then moves past the folder,
// which goes into *folders). Shared by the game and the headless runner.
bool TakeFolderOption(int argc, char** argv, int* i, GameFolders* folders);

// Finds the data set (the option, else $VARNELIA_DATA, else the "data" folder next to the
// executable as a build tree has it, else an installation's "../share/varnelia" from the
// executable's folder, else the working directory), enters it, and points the saves at the folder
// asked for (else $VARNELIA_SAVES, else what defaultSaves gives, asked only then), creating
// it. When no data set is found it says on standard error where it looked and returns
// false; a save folder that cannot be made is reported and the run goes on without saves.
bool EnterGameFolders(const GameFolders& asked, std::string (*defaultSaves)(), const char* program);
