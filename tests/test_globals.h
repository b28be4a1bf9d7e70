// A global that its module keeps to itself, reached from a test the way the headless runner
// reaches it: by its registered name. The type asked for must be the global's own (an
// array's with its length); anything else, or a name nobody registered, fails the test.
#pragma once
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/named_globals.h"

template <class T>
T& Global(const char* name) {
    const VarInfo* v = FindVar(name);
    if (!v) throw std::logic_error(std::string("no global is registered as ") + name);
    if (!v->cppType || *v->cppType != typeid(T))
        throw std::logic_error(std::string(name) + " is not of the type the test asks for");
    return *static_cast<T*>(v->address);
}

// Takes what a global holds as the test starts and puts it back when the test's fixture goes:
// for pointers (the test program puts back values, never pointers) and for records that hold
// them, such as a screen's sprites the test points at pictures of its own.
//   PutBack<SoundBank*> bank_{g_soundBank};  // a member; SetUp then points g_soundBank at its own
//   PutBack sprites{g_matchUiSprites};       // a local, for a whole array
template <class T>
class PutBack {
    static_assert(std::is_trivially_copyable_v<T>, "plain values, pointers and arrays of them");

public:
    explicit PutBack(T& global) : global_(global) { std::memcpy(&old_, &global, sizeof(T)); }
    ~PutBack() { std::memcpy(&global_, &old_, sizeof(T)); }
    PutBack(const PutBack&) = delete;
    PutBack& operator=(const PutBack&) = delete;
    // What the global held when the test began.
    const T& Old() const { return old_; }

private:
    T& global_;
    T old_;
};
