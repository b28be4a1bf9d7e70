// Two draws of a seeded generator in one expression whose parts C++ leaves unordered (the
// arguments of one call, the two sides of a +) come out in whatever order the compiler picks:
// gcc takes a call's arguments from the last, clang from the first, so the two builds would
// play different matches and write different art and sounds from the same seed. The clang
// build (./test --sanitize) reads the game's and the generator's sources with clang-query and
// finds every such expression; each draw then gets a statement of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runner_util.h"
#include "tests/scratch_dir.h"

#if defined(VN_CLANG_QUERY)

namespace {

// A draw: the game's generator (Random15, RandomRange), the art's and the sounds' (any
// changing call of DetailRng or Rng), or a function of the same source whose body draws, two
// calls deep (a Roll() that calls RandomRange). The expressions whose parts are unordered: a
// call's or a constructor's arguments (a braced list is read in order), and the operands of
// the arithmetic, comparison and bit operators (&&, ||, the comma, ?:, << and >> and the
// assignments are ordered).
const char kQuery[] = R"query(set output diag
set bind-root true
set traversal IgnoreUnlessSpelledInSource
let draw0 callExpr(callee(functionDecl(anyOf(hasAnyName("::Random15", "::RandomRange"), cxxMethodDecl(ofClass(hasAnyName("::Rng", "::DetailRng")), unless(isConst()))))))
let draw1 callExpr(anyOf(draw0, callee(functionDecl(hasAnyBody(hasDescendant(draw0))))))
let draw callExpr(anyOf(draw1, callee(functionDecl(hasAnyBody(hasDescendant(draw1))))))
let drawing expr(anyOf(draw, hasDescendant(draw)))
match callExpr(unless(cxxOperatorCallExpr()), hasAnyArgument(drawing.bind("first")), hasAnyArgument(expr(drawing, unless(equalsBoundNode("first")))), unless(isExpansionInSystemHeader()))
match cxxConstructExpr(unless(isListInitialization()), hasAnyArgument(drawing.bind("first")), hasAnyArgument(expr(drawing, unless(equalsBoundNode("first")))), unless(isExpansionInSystemHeader()))
match binaryOperator(hasAnyOperatorName("+", "-", "*", "/", "%", "<", ">", "<=", ">=", "==", "!=", "&", "|", "^"), hasLHS(drawing), hasRHS(drawing), unless(isExpansionInSystemHeader()))
match cxxOperatorCallExpr(hasAnyOverloadedOperatorName("+", "-", "*", "/", "%", "<", ">", "<=", ">=", "==", "!=", "&", "|", "^", "()"), hasAnyArgument(drawing.bind("first")), hasAnyArgument(expr(drawing, unless(equalsBoundNode("first")))), unless(isExpansionInSystemHeader()))
)query";

struct Finding {
    std::string file;
    int line;
};

struct QueryRun {
    int exitCode = -1;
    std::vector<Finding> findings;
    std::vector<std::string> errors;
    std::string output;
};

// Runs the check over the files listed in `list` (one a line), `jobs` at a time; `args` follow
// the files on each clang-query command line (the compile database, or "--" and the flags).
QueryRun Check(const std::string& list, const std::string& args, int jobs) {
    const std::string query = "draw_order.query";
    std::ofstream(query) << kQuery;
    // The GL driver the sanitizer run preloads is no business of clang-query's.
    const CommandRun c = RunCommand("env -u LD_PRELOAD xargs -P " + std::to_string(jobs) + " -n 12 sh -c 'exec " VN_CLANG_QUERY
                                    " -f " + query + " \"$@\" " + args + "' sh < " + list + " 2>&1");
    QueryRun run;
    run.exitCode = c.exitCode;
    run.output = c.output;
    const std::regex root(R"re(^(\S+):(\d+):\d+: note: "root" binds here)re");
    const std::regex error(R"re(^\S+:\d+:\d+: (fatal )?error: )re");
    std::istringstream in(c.output);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, root)) run.findings.push_back({m[1].str(), std::stoi(m[2].str())});
        else if (std::regex_search(line, error)) run.errors.push_back(line);
    }
    return run;
}

bool HaveClangQuery() { return std::string(VN_CLANG_QUERY).find("NOTFOUND") == std::string::npos; }

int Jobs() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? (int)n : 4;
}

TEST(DrawOrder, NoExpressionOfTheGameOrTheGeneratorLeavesTwoDrawsUnordered) {
    if (!HaveClangQuery()) GTEST_SKIP() << "clang-query is not installed (Debian package clang-tools)";
    std::ifstream db(std::string(VN_BUILD_DIR) + "/compile_commands.json");
    ASSERT_TRUE(db) << "no compile database in " << VN_BUILD_DIR;
    const std::string root = std::string(VN_SOURCE_DIR) + "/";
    const std::regex fileEntry(R"re("file"\s*:\s*"([^"]+)")re");
    std::set<std::string> sources;
    for (std::string line; std::getline(db, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, fileEntry)) continue;
        const std::string file = m[1].str();
        if (file.rfind(root, 0) != 0) continue;
        const std::string inTree = file.substr(root.size());
        // The tests and the benchmarks draw for their own cases; the game and the data do not
        // depend on them.
        if (inTree.rfind("tests/", 0) == 0 || inTree.rfind("bench/", 0) == 0) continue;
        sources.insert(file);
    }
    ASSERT_GT(sources.size(), 0u) << "no source of the game in the compile database";
    for (const char* must : {"platform/random.cpp", "match/team_ai.cpp", "assets/portraits.cpp", "assets/audio_sfx.cpp"})
        ASSERT_TRUE(sources.count(root + must)) << must << " is not in the compile database";

    ScratchDir scratch("vn_draw_order_");
    {
        std::ofstream list("sources.txt");
        for (const std::string& s : sources) list << s << "\n";
    }
    const QueryRun run = Check("sources.txt", std::string("-p ") + VN_BUILD_DIR, Jobs());
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    EXPECT_TRUE(run.errors.empty()) << "clang-query could not read every source, so it cannot vouch for them:\n"
                                    << run.output.substr(0, 4000);
    for (const Finding& f : run.findings)
        ADD_FAILURE() << f.file << ":" << f.line << ": two draws in one expression come out in the compiler's order";
}

// The check itself, on small sources: which expressions it takes for unordered draws.
TEST(DrawOrder, TheCheckTellsUnorderedDrawsFromOrderedOnes) {
    if (!HaveClangQuery()) GTEST_SKIP() << "clang-query is not installed (Debian package clang-tools)";
    const struct {
        const char* what;
        bool unordered;
        const char* code;
    } cases[] = {
        {"two arguments of one call", true, "void Use(int, int); void F() { Use(Random15(), RandomRange(0, 4)); }"},
        {"the two sides of a minus", true, "int F() { return Random15() - Random15(); }"},
        {"a comparison", true, "bool F() { return RandomRange(0, 9) < RandomRange(0, 9); }"},
        {"a draw inside one argument, another in the next", true,
         "int Use(int, int); int Twice(int v) { return 2 * v; } int F() { return Use(Twice(Random15()), Random15()); }"},
        {"a helper that draws, on both sides", true,
         "static int Roll() { return RandomRange(1, 6); } int F() { return Roll() + Roll(); }"},
        {"a helper two calls deep", true,
         "static int Roll() { return RandomRange(1, 6); } static int Doubled() { return 2 * Roll(); } "
         "int F() { return Doubled() * Doubled(); }"},
        {"a lambda that draws, called twice in one call", true,
         "void Use(int, int); void F() { auto roll = [] { return Random15(); }; Use(roll(), roll()); }"},
        {"a constructor's arguments", true,
         "struct Spot { Spot(int, int); }; Spot F() { return Spot(Random15(), Random15()); }"},
        {"the art's generator in two arguments", true,
         "void Use(int, float); void F(DetailRng& r) { Use(r.Range(0, 3), r.Unit()); }"},
        {"the sounds' generator in two arguments", true,
         "void Use(float, float); void F(Rng& r) { Use(r.Range(1.0f, 2.0f), r.Noise()); }"},
        {"one draw a statement", false, "void Use(int, int); void F() { int a = Random15(); int b = Random15(); Use(a, b); }"},
        {"a braced list, read in order", false,
         "struct Spot { int x, z; }; Spot F() { return Spot{Random15(), Random15()}; }"},
        {"&& reads its left side first", false, "bool F() { return Random15() < 5 && Random15() < 9; }"},
        {"?: draws one of its two", false, "int F(bool c) { return c ? Random15() : RandomRange(0, 3); }"},
        {"declarators in order", false, "int F() { int a = Random15(), b = Random15(); return a - b; }"},
        {"the generator handed on, drawn from after the arguments", false,
         "void F(Rng& r) { Samples s; AddNoiseBurst(s, 0, 0.1f, 0.1f, 0.1f, r.Range(900.0f, 2500.0f), 1.0f, 0.5f, r); }"},
        {"one draw beside plain values", false, "void Use(int, int); void F(int v) { Use(v + 1, Random15()); }"},
    };
    ScratchDir scratch("vn_draw_order_cases_");
    const std::string prelude =
        "#include \"assets/audio_synth.h\"\n#include \"assets/look.h\"\n#include \"core/helpers.h\"\n"
        "#include \"platform/random.h\"\n";
    std::ofstream list("cases.txt");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = std::filesystem::absolute("case" + std::to_string(i) + ".cpp").string();
        std::ofstream(name) << prelude << cases[i].code << "\n";
        list << name << "\n";
    }
    list.close();
    const QueryRun run = Check("cases.txt", std::string("-- -std=c++20 -I") + VN_SOURCE_DIR, Jobs());
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    ASSERT_TRUE(run.errors.empty()) << run.output.substr(0, 4000);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = std::filesystem::absolute("case" + std::to_string(i) + ".cpp").string();
        bool found = false;
        for (const Finding& f : run.findings) found = found || f.file == name;
        EXPECT_EQ(found, cases[i].unordered) << cases[i].what << ": " << cases[i].code;
    }
}

}  // namespace

#endif
