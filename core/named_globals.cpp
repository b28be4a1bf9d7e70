// The table of named globals, and formatting them for the headless runner.
#include "core/named_globals.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps the descriptions of registered globals in one list and turns text requests into values
// read straight from memory. RegisterVars fills the list, which lives inside a function so that it
// exists even when another source file registers its globals during static initialization.
// FormatVar splits the request, finds the entry, checks the index, then formats records field by
// field and everything else element by element. VarEquals compares the text FormatVar produces,
// not the raw memory.
std::vector<VarInfo>& Table() {
    static std::vector<VarInfo> table;
    return table;
}

std::string FormatScalar(VarType type, const void* p) {
    char buf[64];
    switch (type) {
    case VarType::I8: snprintf(buf, sizeof buf, "%d", (int)*(const int8_t*)p); break;
    case VarType::U8: snprintf(buf, sizeof buf, "%u", (unsigned)*(const uint8_t*)p); break;
    case VarType::I16: snprintf(buf, sizeof buf, "%d", (int)*(const int16_t*)p); break;
    case VarType::U16: snprintf(buf, sizeof buf, "%u", (unsigned)*(const uint16_t*)p); break;
    case VarType::I32: snprintf(buf, sizeof buf, "%d", *(const int32_t*)p); break;
    case VarType::U32: snprintf(buf, sizeof buf, "%u", *(const uint32_t*)p); break;
    case VarType::I64: snprintf(buf, sizeof buf, "%lld", (long long)*(const int64_t*)p); break;
    case VarType::U64: snprintf(buf, sizeof buf, "%llu", (unsigned long long)*(const uint64_t*)p); break;
    case VarType::F32: snprintf(buf, sizeof buf, "%.6g", (double)*(const float*)p); break;
    case VarType::F64: snprintf(buf, sizeof buf, "%.6g", *(const double*)p); break;
    // A pointer prints only as 1 for set or 0 for null, never as its address.
    case VarType::Pointer: snprintf(buf, sizeof buf, "%d", *(void* const*)p ? 1 : 0); break;
    default: buf[0] = 0; break;
    }
    return buf;
}

size_t ScalarSize(VarType type) {
    switch (type) {
    case VarType::I8: case VarType::U8: return 1;
    case VarType::I16: case VarType::U16: return 2;
    case VarType::I32: case VarType::U32: case VarType::F32: return 4;
    case VarType::I64: case VarType::U64: case VarType::F64: return 8;
    case VarType::Pointer: return sizeof(void*);
    default: return 0;
    }
}

// The length is capped at width, so a row filled to its last byte without a terminator is not read
// past its end.
std::string FormatText(const char* p, int width) { return std::string(p, strnlen(p, (size_t)width)); }

std::string FormatElements(VarType type, const char* base, int count, int width) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ' ';
        // Text elements lie width bytes apart; for other types the step comes from the type and
        // width is ignored.
        if (type == VarType::Text)
            out += FormatText(base + (size_t)i * width, width);
        else
            out += FormatScalar(type, base + (size_t)i * ScalarSize(type));
    }
    return out;
}

constexpr const char* kEmptyPointer = "none";

// A field's value; through an empty pointer it is "none".
std::string FormatField(const FieldInfo& fi, const char* rec) {
    const char* at = rec;
    if (fi.via >= 0) {
        // The record holds a pointer at offset via; the field's own offset then counts from the
        // object it points to.
        at = *(const char* const*)(rec + fi.via);
        if (!at) return kEmptyPointer;
    }
    return FormatElements(fi.type, at + fi.offset, fi.count, fi.width);
}

std::string FormatRecord(const VarInfo& v, const char* rec) {
    if (!rec) return kEmptyPointer;
    std::string out;
    for (size_t f = 0; f < v.fields.size(); ++f) {
        const FieldInfo& fi = v.fields[f];
        if (f) out += ' ';
        out += fi.name;
        out += ':';
        out += FormatField(fi, rec);
    }
    return out;
}

// Record i of a record variable; empty when it is reached through an empty pointer.
const char* RecordAt(const VarInfo& v, int i) {
    const char* base = (const char*)v.address;
    // The address is an array of pointers here, so the result may be null and callers must check
    // it before reading fields.
    if (v.indirect) return *(const char* const*)(base + (size_t)i * sizeof(void*));
    return base + (size_t)i * v.width;
}

// Splits "g_x[3].field" into its parts; index -1 when none.
bool ParseRequest(const std::string& req, std::string* name, long* index, std::string* field) {
    // For "g_x[3].field" the brackets are at 3 and 5, so the number is "3" and the field starts at
    // 7, after the dot.
    size_t br = req.find('[');
    *index = -1;
    field->clear();
    if (br == std::string::npos) {
        size_t dot = req.find('.');
        *name = req.substr(0, dot);
        if (dot != std::string::npos) *field = req.substr(dot + 1);
        return !name->empty();
    }
    *name = req.substr(0, br);
    size_t close = req.find(']', br);
    if (close == std::string::npos) return false;
    std::string num = req.substr(br + 1, close - br - 1);
    char* end = nullptr;
    *index = strtol(num.c_str(), &end, 10);
    // An empty "[]" needs its own test, because strtol stops at the terminator there just as it
    // does after a valid number. Negative numbers are refused since -1 means no index was given.
    if (num.empty() || *end != 0 || *index < 0) return false;
    if (close + 1 < req.size()) {
        if (req[close + 1] != '.') return false;
        *field = req.substr(close + 2);
    }
    return true;
}

}  // namespace

void RegisterVars(std::initializer_list<VarInfo> vars) {
    for (const VarInfo& v : vars) Table().push_back(v);
}

// The first entry wins when a name is registered twice. The returned pointer refers into the list,
// so a later RegisterVars call can invalidate it.
const VarInfo* FindVar(const std::string& name) {
    for (const VarInfo& v : Table())
        if (name == v.name) return &v;
    return nullptr;
}

const std::vector<VarInfo>& AllVars() { return Table(); }

bool FormatVar(const std::string& request, std::string* line) {
    std::string name, field;
    long index;
    if (!ParseRequest(request, &name, &index, &field)) {
        *line = "bad name " + request;
        return false;
    }
    const VarInfo* v = FindVar(name);
    if (!v) {
        *line = "unknown name " + request;
        return false;
    }
    // A request without an index carries -1 and passes this check.
    if (index >= v->count) {
        *line = "index out of range " + request;
        return false;
    }
    const char* base = (const char*)v->address;
    std::string value;
    if (v->type == VarType::Record) {
        // A single record needs no index, so "g_x.field" works on it directly.
        if (index < 0 && v->count == 1) index = 0;
        if (index < 0) {
            for (int i = 0; i < v->count; ++i) {
                if (i) value += " | ";
                value += FormatRecord(*v, RecordAt(*v, i));
            }
        } else {
            const char* rec = RecordAt(*v, (int)index);
            if (field.empty()) {
                value = FormatRecord(*v, rec);
            } else {
                const FieldInfo* fi = nullptr;
                for (const FieldInfo& f : v->fields)
                    if (field == f.name) fi = &f;
                // The field name is checked before the record pointer, so a misspelled field is an
                // error even when the record is empty.
                if (!fi) {
                    *line = "unknown field " + request;
                    return false;
                }
                value = rec ? FormatField(*fi, rec) : kEmptyPointer;
            }
        }
    } else {
        if (!field.empty()) {
            *line = "not a record " + request;
            return false;
        }
        if (index >= 0) {
            // With rows 50 bytes wide, index 2 starts at byte 100.
            size_t step = v->type == VarType::Text ? (size_t)v->width : ScalarSize(v->type);
            value = FormatElements(v->type, base + (size_t)index * step, 1, v->width);
        } else {
            value = FormatElements(v->type, base, v->count, v->width);
        }
    }
    *line = request + "=" + value;
    return true;
}

// When the request cannot be formatted the result is false and equal is left untouched.
bool VarEquals(const std::string& name, const std::string& value, bool* equal) {
    std::string line;
    if (!FormatVar(name, &line)) return false;
    std::string have = line.substr(line.find('=') + 1);
    char* end = nullptr;
    double want = strtod(value.c_str(), &end);
    // A value that is wholly a number is compared as a number, so "1.0" matches a printed "1";
    // anything else must match the text exactly.
    if (end && *end == 0 && !value.empty()) {
        char* e2 = nullptr;
        // The printed text must also be one whole number: "none" or an array's "1 2" compares
        // unequal. Floats are compared as printed, to six significant digits, so a float set to
        // 0.1f matches "0.1".
        double got = strtod(have.c_str(), &e2);
        *equal = e2 && *e2 == 0 && !have.empty() && got == want;
    } else {
        *equal = have == value;
    }
    return true;
}
