// Helpers for the scripted end-to-end tests.
#include "tests/runner_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string HeadlessRun::Value(const std::string& name) const {
    std::string found;
    for (const std::string& l : lines)
        if (l.rfind(name + "=", 0) == 0) found = l.substr(name.size() + 1);
    return found;
}

bool HeadlessRun::HasLine(const std::string& line) const {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

HeadlessRun RunHeadless(const std::string& script, const std::string& extraArgs) {
    char path[] = "/tmp/vn-script-XXXXXX";
    int fd = mkstemp(path);
    HeadlessRun run;
    if (fd < 0) return run;
    {
        std::ofstream f(path);
        f << script;
    }
    close(fd);
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + VN_HEADLESS_BIN +
                      " --script " + path + " " + extraArgs + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (p) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
        int status = pclose(p);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    unlink(path);
    std::istringstream ss(run.output);
    std::string line;
    while (std::getline(ss, line)) run.lines.push_back(line);
    return run;
}

std::string CopyDataSet() {
    char dir[] = "/tmp/vn-data-XXXXXX";
    if (!mkdtemp(dir)) return "";
    std::string cmd = std::string("cp -a ") + VN_DATA_DIR + "/. " + dir;
    if (std::system(cmd.c_str()) != 0) return "";
    return dir;
}
