// What the test program's own entry point promises (tests/test_main.cpp).
#pragma once

// The exit code of a run whose tests passed but some were skipped (outside CI); CTest's
// SKIP_RETURN_CODE for every test of the program.
constexpr int kSkippedExit = 77;

// Set in the environment, the program also has a test SkipProbe.Skips that only skips.
constexpr const char* kSkipProbeVariable = "VN_SKIP_PROBE";
