// A global that its module keeps to itself, reached from a test the way the headless runner
// reaches it: by its registered name. The type asked for must be the global's own (an
// array's with its length); anything else, or a name nobody registered, fails the test.
#pragma once
#include <stdexcept>
#include <string>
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
