// Printing globals by name for the headless runner.
#include <gtest/gtest.h>

#include <cstring>

#include "core/named_globals.h"
#include "tests/test_globals.h"

namespace {

// Fields of different kinds, so one record shows how each prints: name as text, but the bytes of
// stats as numbers, 9 8 7 for the second record.
struct Rec {
    int32_t hp;
    int16_t skill;
    char name[8];
    uint8_t stats[3];
};
Rec t_recs[2] = {{4000, -3, "ab", {1, 2, 3}}, {12, 5, "xyz", {9, 8, 7}}};
int32_t t_scalar = -42;
// 1.0f / 3.0f has no short decimal form and shows the rounding of printed floats: 0.333333.
float t_floats[3] = {0.5f, 1.0f / 3.0f, 24.0f};
// The empty last row still takes its place in the list, so the whole array prints as "one two "
// with a space at the end.
char t_rows[3][10] = {"one", "two", ""};

VN_GLOBALS(VN_VAR(t_scalar), VN_VAR(t_floats), VN_TEXT(t_rows),
           VN_RECORD(t_recs, VN_FIELD(Rec, hp), VN_FIELD(Rec, skill), VN_FIELD(Rec, name),
                     VN_FIELD(Rec, stats)));

// Objects the game makes and frees while it runs, reached through pointers.
struct Place {
    Vec3 at;
};
struct Thing {
    Place* place;
    int32_t n;
};
Place t_place = {{1.5f, 0.0f, -2.0f}};
Thing t_thing = {&t_place, 7};
Thing t_homeless = {nullptr, 8};
// One element for each case: a whole object, a null element, and an object whose own place pointer
// is null.
Thing* t_things[3] = {&t_thing, nullptr, &t_homeless};

// The field reached through place is requested as plain "at"; the pointer on the way does not
// appear in the name.
VN_GLOBALS(VN_POINTED_RECORD(t_things, VN_FIELD(Thing, n), VN_FIELD_VIA(Thing, place, Place, at)));

// A null pointer is a valid answer, not an error: FormatVar returns true and prints none, for the
// whole element, for one of its fields, or for just the field behind a null inner pointer.
TEST(NamedGlobals, FormatsRecordsThroughPointersAndEmptyPointersAsNone) {
    struct {
        const char* request;
        const char* line;
    } cases[] = {
        {"t_things[0].n", "t_things[0].n=7"},
        {"t_things[0].at", "t_things[0].at=1.5 0 -2"},
        {"t_things[0]", "t_things[0]=n:7 at:1.5 0 -2"},
        {"t_things[1]", "t_things[1]=none"},
        {"t_things[1].n", "t_things[1].n=none"},
        {"t_things[2].at", "t_things[2].at=none"},
        {"t_things", "t_things=n:7 at:1.5 0 -2 | none | n:8 at:none"},
    };
    for (auto c : cases) {
        std::string line;
        EXPECT_TRUE(FormatVar(c.request, &line)) << c.request;
        EXPECT_EQ(line, c.line);
    }
    bool eq = false;
    ASSERT_TRUE(VarEquals("t_things[0].n", "7", &eq));
    EXPECT_TRUE(eq);
    std::string line;
    // Index 3 is one past the end and m is no field of Thing; unlike a null element, both make
    // FormatVar return false.
    EXPECT_FALSE(FormatVar("t_things[3].n", &line));
    EXPECT_FALSE(FormatVar("t_things[0].m", &line));
}

TEST(NamedGlobals, FormatsScalarsArraysElementsTextAndFields) {
    struct {
        const char* request;
        const char* line;
    } cases[] = {
        {"t_scalar", "t_scalar=-42"},
        {"t_floats", "t_floats=0.5 0.333333 24"},
        {"t_floats[2]", "t_floats[2]=24"},
        {"t_rows", "t_rows=one two "},
        {"t_rows[1]", "t_rows[1]=two"},
        {"t_recs[1].hp", "t_recs[1].hp=12"},
        {"t_recs[0].skill", "t_recs[0].skill=-3"},
        {"t_recs[1].name", "t_recs[1].name=xyz"},
        {"t_recs[1].stats", "t_recs[1].stats=9 8 7"},
        {"t_recs[0]", "t_recs[0]=hp:4000 skill:-3 name:ab stats:1 2 3"},
    };
    for (auto c : cases) {
        std::string line;
        EXPECT_TRUE(FormatVar(c.request, &line)) << c.request;
        EXPECT_EQ(line, c.line);
    }
}

TEST(NamedGlobals, UnknownNamesFieldsAndIndicesAreErrors) {
    const char* bad[] = {"t_nothing", "t_recs[2].hp", "t_recs[0].mp", "t_scalar.x", "t_floats[-1]", "t_floats[x]"};
    for (const char* b : bad) {
        std::string line;
        EXPECT_FALSE(FormatVar(b, &line)) << b;
    }
}

TEST(NamedGlobals, EqualityComparesNumbersByValueAndTextAsBytes) {
    bool eq = false;
    ASSERT_TRUE(VarEquals("t_scalar", "-42", &eq));
    EXPECT_TRUE(eq);
    // The value prints as 24, so a comparison of the printed text would miss "24.0"; numbers must
    // be compared by value.
    ASSERT_TRUE(VarEquals("t_floats[2]", "24.0", &eq));
    EXPECT_TRUE(eq);
    ASSERT_TRUE(VarEquals("t_rows[0]", "one", &eq));
    EXPECT_TRUE(eq);
    ASSERT_TRUE(VarEquals("t_recs[0].hp", "4001", &eq));
    EXPECT_FALSE(eq);
    // An unknown name shows in the return value, so eq has a meaning only after a call that
    // returned true.
    EXPECT_FALSE(VarEquals("t_missing", "1", &eq));
}

// A test reaches a global by name only as what it is: the same object, of its own type.
TEST(NamedGlobals, ATestReachesAGlobalByNameOnlyAsItsOwnType) {
    EXPECT_EQ(&Global<int32_t>("t_scalar"), &t_scalar);
    EXPECT_EQ(&Global<float[3]>("t_floats"), &t_floats);
    EXPECT_EQ(&Global<char[3][10]>("t_rows"), &t_rows);
    EXPECT_EQ(&Global<Rec[2]>("t_recs"), &t_recs);
    EXPECT_EQ(&Global<Thing* [3]>("t_things"), &t_things);
    Global<int32_t>("t_scalar") = 7;
    EXPECT_EQ(t_scalar, 7);
    // The other tests here read t_scalar as -42, and the write above went to the real object.
    t_scalar = -42;
    // The type must match exactly: the same size with another sign, a shorter array, or one
    // element in place of the array all throw, as does an unknown name.
    EXPECT_THROW(Global<uint32_t>("t_scalar"), std::logic_error);
    EXPECT_THROW(Global<float[2]>("t_floats"), std::logic_error);
    EXPECT_THROW(Global<Rec>("t_recs"), std::logic_error);
    EXPECT_THROW(Global<int32_t>("t_nothing"), std::logic_error);
}

// What a test points elsewhere goes back to what it was when the test is over.
TEST(NamedGlobals, PutBackRestoresAPointerAndAnArrayOfPointers) {
    Thing other = {nullptr, 1};
    {
        // The inner block ends the life of keep before the checks below, since its destructor does
        // the restoring. Both elements must return, the null one included.
        PutBack keep{t_things};
        t_things[0] = &other;
        t_things[1] = &other;
        EXPECT_EQ(keep.Old()[0], &t_thing);
    }
    EXPECT_EQ(t_things[0], &t_thing);
    EXPECT_EQ(t_things[1], nullptr);
}

}  // namespace
