// Runs scripts through the headless game, as a player would play it, and collects its output.
#pragma once
#include <string>
#include <vector>

struct HeadlessRun {
    int exitCode = -1;
    std::string output;                // everything the runner printed
    std::vector<std::string> lines;    // the same, line by line
    // The value of "NAME=VALUE" lines printed for name (the last one); empty when absent.
    std::string Value(const std::string& name) const;
    bool HasLine(const std::string& line) const;
};

// extraArgs are passed on (e.g. "--seed 7" or "--data DIR").
HeadlessRun RunHeadless(const std::string& script, const std::string& extraArgs = "");

// A fresh copy of the generated data set in a temporary folder (for runs that write saves).
std::string CopyDataSet();
