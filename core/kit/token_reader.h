// Whitespace-separated tokens of a game text file (".zef" models and sprites, page files),
// read the way the C library's "%s", "%d" and "%f" would, but never past the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A token as a reason for a damaged file shows it: between quotes, printable ASCII, at most
// 20 bytes ("..." after), any other byte as '?'.
std::string QuotedToken(const std::string& token);

class TokenReader {
public:
    // Takes the rest of the open file into memory; the file stays open (its owner closes it).
    explicit TokenReader(FILE* file);
    // Over text already in memory (tests).
    explicit TokenReader(std::string text);

    // The next token as it stands in the text; false at the end.
    bool NextToken(const char** start, size_t* length);

    // Once a read fails (end of file, or a token that is not a number where one is
    // expected) every later read gives 0 or an empty word, so a short or damaged file
    // loads as far as it goes and zeros fill the rest.
    // A word keeps at most size - 1 bytes; the rest of a longer token is skipped.
    void ReadWord(char* out, size_t size);
    int64_t ReadInt();
    float ReadFloat();

    // The first failure's reason stays: what the file holds wrong ("cut short", "'x1' where
    // a number belongs", "empty"), for the line that reports it damaged.
    void Fail(const std::string& why);
    bool Failed() const { return failed_; }
    const std::string& FailReason() const { return why_; }
    // Bytes read so far and in all.
    size_t Position() const { return pos_; }
    size_t Size() const { return text_.size(); }
    const std::string& Text() const { return text_; }
    // Bytes not read yet: a count that asks for more values than these could hold is absurd.
    size_t Remaining() const { return text_.size() - pos_; }

private:
    bool NextNumberToken(std::string* token);

    std::string text_;
    size_t pos_ = 0;
    bool failed_ = false;
    std::string why_;
};
