// Linear scanners that give the leftmost matches of the survey readers' fixed patterns.
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"

#include <string>
#include <vector>

namespace ostrakel::detail {

namespace {

/// The code point at `i` without moving; `next` receives the position after it.
char32_t peek(std::string_view text, std::size_t i, std::size_t& next) {
    next = i;
    return nextChar(text, next);
}

/// Position after a run of "\s" starting at `i` (possibly `i` itself).
std::size_t skipSpace(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        std::size_t next = 0;
        if (!isSpaceChar(peek(text, i, next))) {
            break;
        }
        i = next;
    }
    return i;
}

/// Position after "\s+" at `i`, or nothing when no white space stands there.
std::optional<std::size_t> spaces(std::string_view text, std::size_t i) {
    const std::size_t end = skipSpace(text, i);
    if (end == i) {
        return std::nullopt;
    }
    return end;
}

/// Position after "\d+" at `i`, or nothing.
std::optional<std::size_t> digits(std::string_view text, std::size_t i) {
    std::size_t at = i;
    while (at < text.size()) {
        std::size_t next = 0;
        if (!isDigitChar(peek(text, at, next))) {
            break;
        }
        at = next;
    }
    if (at == i) {
        return std::nullopt;
    }
    return at;
}

bool wordAt(std::string_view text, std::size_t at, std::string_view word) {
    return text.substr(std::min(at, text.size())).starts_with(word) &&
           boundaryAfterWord(text, at + word.size());
}

/// Calls `test(q)` once for every distinct position that "(?m)^\s*" can reach, stopping at the
/// first true answer. Line starts inside one run of white space all reach its end, so each
/// run is tested once.
template <class Test> bool eachLineStart(std::string_view text, bool skipLeading, Test test) {
    std::size_t i = 0;
    bool lineStart = true;
    for (;;) {
        if (lineStart) {
            const std::size_t q = skipLeading ? skipSpace(text, i) : i;
            if (test(q)) {
                return true;
            }
            if (q >= text.size()) {
                return false;
            }
            i = q;
            lineStart = false;
            if (skipLeading) {
                // Whatever stands at q is no white space: read on from it.
                std::size_t next = 0;
                peek(text, i, next);
                i = next;
                continue;
            }
        }
        if (i >= text.size()) {
            return false;
        }
        std::size_t next = 0;
        const char32_t c = peek(text, i, next);
        i = next;
        lineStart = isLineTerminator(c) && i < text.size();
    }
}

/// "-?\d+(\.\d+)?" at `i`.
std::optional<std::size_t> plainNumber(std::string_view text, std::size_t i) {
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const auto whole = digits(text, i);
    if (!whole) {
        return std::nullopt;
    }
    if (*whole < text.size() && text[*whole] == '.') {
        if (const auto fraction = digits(text, *whole + 1)) {
            return fraction;
        }
    }
    return whole;
}

bool isLetterS(char32_t c) {
    return c == 's' || c == 'S' || c == 0x17F;
}

bool startsWithFolded(std::string_view text, std::size_t at, std::string_view lower) {
    if (at + lower.size() > text.size()) {
        return false;
    }
    for (std::size_t k = 0; k < lower.size(); ++k) {
        const char c = text[at + k];
        const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (folded != lower[k]) {
            return false;
        }
    }
    return true;
}

/// Every match of OPEN[^CLOSE]*CLOSE replaced by one space. When an opening finds no closing,
/// no later opening can, so the rest is copied as it stands.
std::string blankDelimited(std::string_view text, char open, char close) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == open) {
            const auto end = text.find(close, i + 1);
            if (end == std::string_view::npos) {
                out.append(text.substr(i));
                return out;
            }
            out += ' ';
            i = end + 1;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace

bool lineStartWord(std::string_view text, std::string_view lead,
                   std::initializer_list<std::string_view> words) {
    return eachLineStart(text, true, [&](std::size_t q) {
        if (!text.substr(q).starts_with(lead)) {
            return false;
        }
        for (const auto word : words) {
            if (wordAt(text, q + lead.size(), word)) {
                return true;
            }
        }
        return false;
    });
}

bool troParamLine(std::string_view text) {
    return eachLineStart(text, true, [&](std::size_t q) {
        if (!text.substr(q).starts_with("param")) {
            return false;
        }
        const auto after = spaces(text, q + 5);
        if (!after) {
            return false;
        }
        for (const std::string_view word : {"deca", "topof", "diving", "prof"}) {
            if (wordAt(text, *after, word)) {
                return true;
            }
        }
        return false;
    });
}

bool plotLine(std::string_view text) {
    return eachLineStart(text, false, [&](std::size_t q) {
        if (q >= text.size() || (text[q] != 'M' && text[q] != 'D')) {
            return false;
        }
        std::size_t at = q + 1;
        for (int n = 0; n < 3; ++n) {
            const auto gap = spaces(text, at);
            if (!gap) {
                return false;
            }
            const auto number = plainNumber(text, *gap);
            if (!number) {
                return false;
            }
            at = *number;
        }
        const auto gap = spaces(text, at);
        if (!gap || *gap + 1 >= text.size() || text[*gap] != 'S') {
            return false;
        }
        std::size_t next = 0;
        return !isSpaceChar(peek(text, *gap + 1, next));
    });
}

std::string withoutBracketed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // An opening that met a line end before its closing fails, and so does every opening of
    // the same kind before that line end.
    std::size_t parenFailsBefore = 0;
    std::size_t squareFailsBefore = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '(' || c == '[') {
            const char close = c == '(' ? ')' : ']';
            std::size_t& failsBefore = c == '(' ? parenFailsBefore : squareFailsBefore;
            if (i >= failsBefore) {
                std::size_t at = i + 1;
                bool found = false;
                while (at < text.size()) {
                    if (text[at] == close) {
                        found = true;
                        break;
                    }
                    std::size_t next = 0;
                    if (isLineTerminator(peek(text, at, next))) {
                        break;
                    }
                    at = next;
                }
                if (found) {
                    i = at + 1;
                    continue;
                }
                failsBefore = at;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

bool compassColumnHeader(std::string_view line) {
    std::size_t at = skipSpace(line, 0);
    if (!line.substr(at).starts_with("FROM")) {
        return false;
    }
    const auto gap = spaces(line, at + 4);
    if (!gap || !line.substr(*gap).starts_with("TO")) {
        return false;
    }
    return spaces(line, *gap + 2).has_value();
}

std::optional<std::string> compassFlags(std::string_view line) {
    const auto at = line.find("#|");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t end = at + 2;
    while (end < line.size() &&
           ((line[end] >= 'A' && line[end] <= 'Z') || (line[end] >= 'a' && line[end] <= 'z'))) {
        ++end;
    }
    return std::string(line.substr(at + 2, end - at - 2));
}

std::string blankQuoted(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '"') {
            out += line[i];
            ++i;
            continue;
        }
        // Items are single characters or a backslash with the next one; an attempt that fails
        // fails at a backslash before a line end or at the end, and every quote it passed over
        // would fail at the same place.
        std::size_t at = i + 1;
        bool closed = false;
        while (at < line.size()) {
            if (line[at] == '"') {
                closed = true;
                break;
            }
            if (line[at] == '\\') {
                std::size_t next = 0;
                if (at + 1 >= line.size() || isLineTerminator(peek(line, at + 1, next))) {
                    break;
                }
                at = next;
                continue;
            }
            ++at;
        }
        if (closed) {
            out += ' ';
            i = at + 1;
        } else {
            out.append(line.substr(i, at - i));
            i = at;
            if (i < line.size() && line[i] == '\\') {
                out += '\\';
                ++i;
            }
        }
    }
    return out;
}

std::optional<std::array<std::string, 3>> plotDate(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t next = 0;
        const char32_t c = peek(line, i, next);
        if (isSpaceChar(c) && next < line.size() && line[next] == 'D') {
            std::array<std::string, 3> found;
            std::size_t at = next + 1;
            bool ok = true;
            for (auto& number : found) {
                const auto gap = spaces(line, at);
                const auto end = gap ? digits(line, *gap) : std::nullopt;
                if (!end) {
                    ok = false;
                    break;
                }
                number = std::string(line.substr(*gap, *end - *gap));
                at = *end;
            }
            if (ok) {
                return found;
            }
        }
        i = next;
    }
    return std::nullopt;
}

std::string wallsCleanup(std::string_view line) {
    std::string text = blankDelimited(line, '<', '>');
    text = blankDelimited(text, '*', '*');
    text = blankDelimited(text, '(', ')');
    // "$" holds at the end, or before a line end that closes the text ("\r\n" being one, but
    // not between its two characters); ".*" reaches it only over a stretch without line ends.
    const std::size_t n = text.size();
    std::vector<std::size_t> ends{n};
    if (n > 0) {
        std::size_t lastStart = 0;
        for (std::size_t i = 0; i < n;) {
            lastStart = i;
            std::size_t next = 0;
            peek(text, i, next);
            i = next;
        }
        std::size_t next = 0;
        const char32_t last = peek(text, lastStart, next);
        if (isLineTerminator(last) &&
            !(last == '\n' && lastStart > 0 && text[lastStart - 1] == '\r')) {
            ends.push_back(lastStart);
        }
        if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
            ends.push_back(n - 2);
        }
    }
    // For each place "$" may hold, where the last line end before it ends.
    std::vector<std::size_t> clearFrom(ends.size(), 0);
    for (std::size_t i = 0; i < n;) {
        std::size_t next = 0;
        if (isLineTerminator(peek(text, i, next))) {
            for (std::size_t k = 0; k < ends.size(); ++k) {
                if (i < ends[k]) {
                    clearFrom[k] = next;
                }
            }
        }
        i = next;
    }
    const auto dollarFrom = [&](std::size_t tail) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < ends.size(); ++k) {
            if (tail <= ends[k] && tail >= clearFrom[k]) {
                return ends[k];
            }
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < n;) {
        std::size_t next = 0;
        if (isSpaceChar(peek(text, i, next)) && next < n && text[next] == '#') {
            std::size_t afterS = 0;
            if (next + 1 < n && isLetterS(peek(text, next + 1, afterS))) {
                std::size_t at = afterS;
                if (startsWithFolded(text, at, "eg")) {
                    at += 2;
                    if (startsWithFolded(text, at, "ment")) {
                        std::size_t tail = 0;
                        if (at + 4 < n && isSpaceChar(peek(text, at + 4, tail))) {
                            at += 4;
                        }
                    }
                }
                std::size_t tail = 0;
                if (at < n && isSpaceChar(peek(text, at, tail))) {
                    if (const auto end = dollarFrom(tail)) {
                        return text.substr(0, i) + ' ' + text.substr(*end);
                    }
                }
            }
        }
        i = next;
    }
    return text;
}

} // namespace ostrakel::detail
