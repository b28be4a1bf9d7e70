// Names of the game's globals for the headless runner's "print": each module lists the
// globals it owns next to their definitions with VN_GLOBALS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math3d.h"

enum class VarType { I8, U8, I16, U16, I32, U32, I64, U64, F32, F64, Text, Pointer, Record };

struct FieldInfo {
    const char* name;
    VarType type;
    size_t offset;
    int count;  // array length of the field (1 for a scalar)
    int width;  // bytes of one Text element
    // At or above 0: the field lies in the object that the pointer at this offset of the
    // record points to (offset is then within that object).
    long via = -1;
};

struct VarInfo {
    const char* name;
    VarType type;
    void* address;
    int count;   // elements
    int width;   // bytes per element for Text and Record
    std::vector<FieldInfo> fields;  // Record only
    bool indirect = false;  // Record only: address holds count pointers to the records
    // The C++ type of the whole global (an array's with its length), so a test that reaches
    // it by name (tests/test_globals.h) gets it only as what it is.
    const std::type_info* cppType = nullptr;
};

void RegisterVars(std::initializer_list<VarInfo> vars);
const VarInfo* FindVar(const std::string& name);
const std::vector<VarInfo>& AllVars();

struct GlobalsRegistrar {
    GlobalsRegistrar(std::initializer_list<VarInfo> vars) { RegisterVars(vars); }
};
#define VN_GLOBALS_CAT2(a, b) a##b
#define VN_GLOBALS_CAT(a, b) VN_GLOBALS_CAT2(a, b)
#define VN_GLOBALS(...) static GlobalsRegistrar VN_GLOBALS_CAT(vnGlobals_, __LINE__)({__VA_ARGS__})

template <class T>
constexpr VarType VarTypeOf() {
    if constexpr (std::is_pointer_v<T>) return VarType::Pointer;
    else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, char>) return VarType::I8;
    else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, bool>) return VarType::U8;
    else if constexpr (std::is_same_v<T, int16_t>) return VarType::I16;
    else if constexpr (std::is_same_v<T, uint16_t>) return VarType::U16;
    else if constexpr (std::is_same_v<T, int32_t>) return VarType::I32;
    else if constexpr (std::is_same_v<T, uint32_t>) return VarType::U32;
    else if constexpr (std::is_same_v<T, int64_t>) return VarType::I64;
    else if constexpr (std::is_same_v<T, uint64_t>) return VarType::U64;
    else if constexpr (std::is_same_v<T, float>) return VarType::F32;
    else if constexpr (std::is_same_v<T, double>) return VarType::F64;
    else if constexpr (std::is_enum_v<T>) return VarTypeOf<std::underlying_type_t<T>>();
    else static_assert(sizeof(T) == 0, "no VarType for this type");
}

// A scalar or a one-dimensional array of scalars: Var("g_token", g_token).
template <class T>
VarInfo Var(const char* name, T& v) {
    if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        return {name, VarTypeOf<E>(), (void*)&v, (int)std::extent_v<T>, (int)sizeof(E), {}, false, &typeid(T)};
    } else {
        return {name, VarTypeOf<T>(), (void*)&v, 1, (int)sizeof(T), {}, false, &typeid(T)};
    }
}

// Rows of zero-terminated text: TextVar("g_pageWords", g_pageWords) for char[70][50].
template <size_t Rows, size_t Width>
VarInfo TextVar(const char* name, char (&rows)[Rows][Width]) {
    return {name, VarType::Text, (void*)rows, (int)Rows, (int)Width, {}, false, &typeid(rows)};
}

// The type and length of a field of type F at an offset.
template <class F>
FieldInfo FieldAt(const char* name, size_t off) {
    if constexpr (std::is_same_v<F, Vec3>) {
        return {name, VarType::F32, off, 3, (int)sizeof(float)};
    } else if constexpr (std::is_array_v<F>) {
        using E = std::remove_extent_t<F>;
        if constexpr (std::is_same_v<E, char>)
            return {name, VarType::Text, off, 1, (int)std::extent_v<F>};
        else
            return {name, VarTypeOf<E>(), off, (int)std::extent_v<F>, (int)sizeof(E)};
    } else {
        return {name, VarTypeOf<F>(), off, 1, (int)sizeof(F)};
    }
}

template <class R, class F>
size_t MemberOffset(F R::*member) {
    alignas(R) static unsigned char probe[sizeof(R)];
    const R* r = reinterpret_cast<const R*>(probe);
    return (size_t)((const unsigned char*)&(r->*member) - probe);
}

// A field of a record type: Field("teamAHp", &CharacterRecord::teamAHp).
template <class R, class F>
FieldInfo Field(const char* name, F R::*member) {
    return FieldAt<F>(name, MemberOffset(member));
}

// A field of an object the record points to (a member of it or of its base T):
// FieldVia("position", &Ball::sprite, &MeshPart::position). An empty pointer prints "none".
template <class R, class P, class T, class F>
FieldInfo FieldVia(const char* name, P* R::*pointer, F T::*member) {
    alignas(P) static unsigned char probe[sizeof(P)];
    const T* t = reinterpret_cast<const P*>(probe);
    FieldInfo f = FieldAt<F>(name, (size_t)((const unsigned char*)&(t->*member) - probe));
    f.via = (long)MemberOffset(pointer);
    return f;
}

// A record or an array of records with their fields. Plain bytes: the test program copies
// a record's values out and back in between tests.
template <class R>
VarInfo RecordVar(const char* name, R& record, std::vector<FieldInfo> fields) {
    static_assert(std::is_trivially_copyable_v<R>, "a record of plain values");
    return {name, VarType::Record, (void*)&record, 1, (int)sizeof(R), std::move(fields), false, &typeid(R)};
}
template <class R, size_t N>
VarInfo RecordVar(const char* name, R (&records)[N], std::vector<FieldInfo> fields) {
    static_assert(std::is_trivially_copyable_v<R>, "a record of plain values");
    return {name, VarType::Record, (void*)records, (int)N, (int)sizeof(R), std::move(fields), false, &typeid(records)};
}

// Records reached through a pointer or an array of pointers, for objects that are made and
// freed while the game runs: PointedRecordVar("g_footballers", g_footballers, {...}). An
// empty pointer prints "none".
template <class R>
VarInfo PointedRecordVar(const char* name, R*& pointer, std::vector<FieldInfo> fields) {
    return {name, VarType::Record, (void*)&pointer, 1, (int)sizeof(R*), std::move(fields), true, &typeid(pointer)};
}
template <class R, size_t N>
VarInfo PointedRecordVar(const char* name, R* (&pointers)[N], std::vector<FieldInfo> fields) {
    return {name, VarType::Record, (void*)pointers, (int)N, (int)sizeof(R*), std::move(fields), true,
            &typeid(pointers)};
}

// The lists name each global and field once; the registry's name is the code's:
//   VN_GLOBALS(VN_VAR(g_token), VN_TEXT(g_pageWords),
//              VN_RECORD(g_goals, VN_FIELD(MatchGoals, teamA), VN_FIELD(MatchGoals, teamB)),
//              VN_POINTED_RECORD(g_ball, VN_FIELD_VIA(Ball, sprite, MeshPart, position)))
#define VN_VAR(v) Var(#v, v)
#define VN_TEXT(v) TextVar(#v, v)
#define VN_RECORD(v, ...) RecordVar(#v, v, {__VA_ARGS__})
#define VN_POINTED_RECORD(v, ...) PointedRecordVar(#v, v, {__VA_ARGS__})
#define VN_FIELD(R, member) Field(#member, &R::member)
#define VN_FIELD_VIA(R, pointer, T, member) FieldVia(#member, &R::pointer, &T::member)

// Formats "NAME=VALUE" for a print request ("g_token", "g_keyDown[3]",
// "g_characters[61].teamAHp"); false with an error text when the name is unknown.
bool FormatVar(const std::string& request, std::string* line);
// Parses an integer or float value and compares it with the global (runner's "until").
bool VarEquals(const std::string& name, const std::string& value, bool* equal);
