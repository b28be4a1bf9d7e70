// Whitespace-separated tokens of a game text file, read from a copy held in memory.
#include "core/kit/token_reader.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

TokenReader::TokenReader(FILE* file) {
    char buf[65536];
    size_t n;
    while (file && (n = fread(buf, 1, sizeof buf, file)) > 0) text_.append(buf, n);
}

TokenReader::TokenReader(std::string text) : text_(std::move(text)) {}

void TokenReader::Fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    why_ = why;
}

namespace {

// A token as a reason may show it: printable ASCII, at most 20 bytes, others as '?'.
std::string Shown(const std::string& token) {
    std::string out;
    for (size_t i = 0; i < token.size() && i < 20; ++i) {
        const unsigned char c = (unsigned char)token[i];
        out.push_back(c >= 0x20 && c < 0x7f ? (char)c : '?');
    }
    if (token.size() > 20) out += "...";
    return out;
}

}  // namespace

// Built by appending: g++ -O3 sees a false overlap in "'" + std::string and warns.
std::string QuotedToken(const std::string& token) {
    std::string out(1, '\'');
    out += Shown(token);
    out += '\'';
    return out;
}

bool TokenReader::NextToken(const char** start, size_t* length) {
    // The C locale's white space, as "%s" skips it; bytes of double-byte text are not.
    while (pos_ < text_.size() && isspace((unsigned char)text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    size_t begin = pos_;
    while (pos_ < text_.size() && !isspace((unsigned char)text_[pos_])) ++pos_;
    *start = text_.data() + begin;
    *length = pos_ - begin;
    return true;
}

void TokenReader::ReadWord(char* out, size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    const char* start;
    size_t length;
    if (failed_ || !NextToken(&start, &length)) {
        Fail(text_.empty() ? "empty" : "cut short");
        return;
    }
    size_t keep = length < size - 1 ? length : size - 1;
    memcpy(out, start, keep);
    out[keep] = '\0';
}

bool TokenReader::NextNumberToken(std::string* token) {
    const char* start;
    size_t length;
    if (failed_ || !NextToken(&start, &length)) {
        Fail(text_.empty() ? "empty" : "cut short");
        return false;
    }
    token->assign(start, length);
    return true;
}

int64_t TokenReader::ReadInt() {
    std::string token;
    if (!NextNumberToken(&token)) return 0;
    char* end = nullptr;
    long long v = strtoll(token.c_str(), &end, 10);
    if (end == token.c_str()) {
        Fail(QuotedToken(token) + " where a number belongs");
        return 0;
    }
    // Out of the int32 range is as absurd as any count can be; keep it out of range.
    if (v > INT32_MAX) return (int64_t)INT32_MAX + 1;
    if (v < INT32_MIN) return (int64_t)INT32_MIN - 1;
    return v;
}

float TokenReader::ReadFloat() {
    std::string token;
    if (!NextNumberToken(&token)) return 0.0f;
    char* end = nullptr;
    float v = strtof(token.c_str(), &end);
    if (end == token.c_str()) {
        Fail(QuotedToken(token) + " where a number belongs");
        return 0.0f;
    }
    return v;
}
