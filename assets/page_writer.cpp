// Writing the two twins of a page file, with the placeholder rule of the reading screens.
#include "assets/page_writer.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "assets/out_files.h"
#include "assets/text_encoding.h"

namespace {

// "0-9:BB,13+37:BP" -> per row the characters of its placeholders.
bool ParseFixups(const std::string& text, int rows, std::vector<std::string>* fixups) {
    // Needs rows above zero, which FindPageSpec checks before calling. Rows that no entry names
    // keep the empty string, meaning no placeholders.
    fixups->assign((size_t)rows, "");
    if (text == "-") return true;
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        size_t colon = entry.find(':');
        if (colon == std::string::npos || colon + 1 >= entry.size()) return false;
        std::string chars;
        for (char c : entry.substr(colon + 1)) {
            if (c == 'B') chars += ' ';
            else if (c == 'P') chars += '%';
            else return false;
        }
        std::stringstream rowList(entry.substr(0, colon));
        std::string item;
        while (std::getline(rowList, item, '+')) {
            size_t dash = item.find('-');
            int first = std::atoi(item.c_str());
            // atoi stops at the first non-digit, so "0-9" gives first 0 and then last 9 from
            // behind the dash; a single "13" is a range of one row.
            int last = dash == std::string::npos ? first : std::atoi(item.c_str() + dash + 1);
            // Rows count from 0, so with 38 rows the highest allowed is 37. This check also keeps
            // the indexing below in bounds.
            if (first < 0 || last >= rows || first > last) return false;
            for (int r = first; r <= last; ++r) (*fixups)[(size_t)r] = chars;
        }
    }
    return true;
}

// Dropped lines do not count as rows, so the row numbers in the fix-up list and in error messages
// refer to what remains. A displayed row therefore cannot begin with '#'.
std::vector<std::string> SourceRows(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (const std::string& l : lines)
        if (!(l.empty() || l[0] == '#')) rows.push_back(l);
    return rows;
}

}  // namespace

// The first call for a source folder parses and checks the whole of pages.txt, so one bad line
// fails a request for any page. A table is stored only once it is complete; after a failure the
// next call reads the file again.
bool FindPageSpec(const AssetContext& ctx, const std::string& page, PageSpec* spec) {
    static std::map<std::string, std::map<std::string, PageSpec>> tables;  // by source folder
    auto found = tables.find(ctx.srcDir);
    if (found == tables.end()) {
        std::vector<std::string> lines;
        if (!ReadSourceLines(ctx, "pages.txt", &lines)) return false;
        std::map<std::string, PageSpec> table;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::istringstream in(lines[i]);
            PageSpec s;
            std::string counted, fix;
            if (!(in >> s.page) || s.page[0] == '#') continue;
            // The order matters: rows must be read and found positive before ParseFixups sizes its
            // list by it. A width of at least 2 leaves room for one byte beside the terminating
            // zero.
            if (!(in >> s.traditionalFile >> s.simplifiedFile >> s.rows >> s.width >> counted >> fix) ||
                (counted != "yes" && counted != "no") || s.rows <= 0 || s.width <= 1 ||
                !ParseFixups(fix, s.rows, &s.fixups))
                return Fail("pages.txt line " + std::to_string(i + 1) + " is malformed");
            s.counted = counted == "yes";
            if (!table.emplace(s.page, s).second) return Fail("pages.txt lists " + s.page + " twice");
        }
        found = tables.emplace(ctx.srcDir, std::move(table)).first;
    }
    auto it = found->second.find(page);
    if (it == found->second.end()) return Fail("pages.txt has no page " + page);
    *spec = it->second;
    return true;
}

// Builds the token and, alongside it, the list of characters replaced, then compares that list
// with the fix-up list. With fixup " %", the row "a b%" becomes "a%cb%c" and collects " %", which
// matches.
bool RowToToken(const std::string& shown, const std::string& fixup, const std::string& where, std::string* token) {
    if (shown.empty()) return Fail(where + ": a row cannot be empty");
    std::string placeholders;
    token->clear();
    for (char c : shown) {
        if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return Fail(where + ": a row cannot hold tabs or line breaks");
        if (!fixup.empty() && (c == ' ' || c == '%')) {
            placeholders += c;
            *token += "%c";
        } else {
            // Only blanks are refused in an unlisted row; a percent sign there is stored as it is.
            if (c == ' ') return Fail(where + ": a blank in a row the screen does not fix up: '" + shown + "'");
            *token += c;
        }
    }
    // Compares number and order, so "% " does not match " %", and a listed row that shows no blank
    // or percent sign fails as well.
    if (placeholders != fixup) {
        auto spell = [](const std::string& s) {
            std::string o;
            for (char c : s) o += c == ' ' ? 'B' : 'P';
            return o.empty() ? std::string("none") : o;
        };
        return Fail(where + ": the screen turns its %c into " + spell(fixup) + ", but '" + shown + "' shows " +
                    spell(placeholders));
    }
    return true;
}

bool WritePage(const AssetContext& ctx, const std::string& page) {
    PageSpec spec;
    if (!FindPageSpec(ctx, page, &spec)) return false;
    std::vector<std::string> lines;
    if (!ReadSourceLines(ctx, "pages/" + page + ".txt", &lines)) return false;
    std::vector<std::string> rows = SourceRows(lines);
    // A counted page may hold from 1 to spec.rows rows, since its file states the number; any
    // other page must hold exactly spec.rows.
    if (spec.counted ? (rows.empty() || (int)rows.size() > spec.rows) : (int)rows.size() != spec.rows)
        return Fail("page " + page + " has " + std::to_string(rows.size()) + " rows; the screen reads " +
                    (spec.counted ? "at most " : "") + std::to_string(spec.rows));
    // Both twins come from the same source rows, and each is written only after all its rows have
    // passed. Simplified goes first, so a failure in the traditional rows leaves the simplified
    // file already written.
    for (TextSet set : {TextSet::Simplified, TextSet::Traditional}) {
        const std::string& file = set == TextSet::Simplified ? spec.simplifiedFile : spec.traditionalFile;
        std::string out;
        if (spec.counted) out += std::to_string(rows.size()) + "\n";
        for (size_t r = 0; r < rows.size(); ++r) {
            std::string where = file + " row " + std::to_string(r);
            std::string shown, token, bytes;
            const std::string& fix = r < spec.fixups.size() ? spec.fixups[r] : std::string();
            if (!TextForSet(ctx, set, rows[r], &shown)) return false;
            // Runs on the text as converted for this set and before encoding, so blanks and
            // percent signs are still matched as shown characters.
            if (!RowToToken(shown, fix, where, &token)) return false;
            if (!EncodeText(set, token, where, &bytes)) return false;
            // The limit applies to the encoded token, not the shown text: each "%c" takes two
            // characters for the one displayed. A width of 20 allows 19 bytes, the last being kept
            // for the terminating zero.
            if ((int)bytes.size() > spec.width - 1)
                return Fail(where + ": '" + rows[r] + "' takes " + std::to_string(bytes.size()) +
                            " bytes; the row holds " + std::to_string(spec.width - 1));
            out += bytes + "\n";
        }
        if (!WriteFileText(ctx, file, out)) return false;
    }
    return true;
}
