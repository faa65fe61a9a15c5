// Reading a gas typed by the diver ("EAN32", "Tx 18/45", "воздух") into a mix and its name.
#include "ostrakel/gas/gas_input.hpp"

#include "ostrakel/physics/gas_text_internal.hpp"

#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace ostrakel::GasInput {

namespace {

// The forms are scanned by hand instead of with patterns: the grammar is small, and a scan is
// linear in the text with no step limit to run into. Character classes follow the pattern
// engine's: a digit is any decimal digit (Nd) of any script, white space between numbers is
// any Unicode white space.

/// Walks a valid UTF-8 text (the lower-casing writes one) code point by code point.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    /// The code point at the cursor and the offset after it; -1 at the end.
    UChar32 peek(std::size_t& next) const {
        next = at_;
        return atEnd() ? -1 : detail::nextCodePoint(text_, next);
    }

    /// A run of one to three digits read as a number; nothing (cursor unchanged) when the run
    /// is empty or longer than three.
    std::optional<int> number() {
        const std::size_t start = at_;
        int value = 0;
        int count = 0;
        for (;;) {
            std::size_t next = 0;
            const UChar32 c = peek(next);
            if (c < 0 || !u_isdigit(c)) {
                break;
            }
            if (++count > 3) {
                at_ = start;
                return std::nullopt;
            }
            value = value * 10 + u_charDigitValue(c);
            at_ = next;
        }
        if (count == 0) {
            return std::nullopt;
        }
        return value;
    }

    /// Skips white space; the number of code points skipped.
    int skipSpace() {
        int count = 0;
        for (;;) {
            std::size_t next = 0;
            const UChar32 c = peek(next);
            if (!detail::isWhiteSpace(c)) {
                return count;
            }
            at_ = next;
            ++count;
        }
    }

    /// Takes `c` when it is next.
    bool take(char c) {
        if (!atEnd() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

/// A whole text of one to three digits.
std::optional<int> wholeNumber(std::string_view text) {
    Scanner scan(text);
    const auto n = scan.number();
    return n && scan.atEnd() ? n : std::nullopt;
}

void appendInt(std::string& out, int value) {
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

Bad bad(std::string_view code) {
    return Bad{std::string(code)};
}

Result nitrox(int percent) {
    if (percent < 1 || percent > 100) {
        return bad(Code::o2Range);
    }
    return Ok{Gas(percent / 100.0, 0.0), nitroxName(percent)};
}

constexpr std::array<std::string_view, 3> nitroxWords = {"ean", "nx", "nitrox"};
constexpr std::array<std::string_view, 7> mixWords = {"trimix", "heliox", "тримикс", "гелиокс",
                                                      "tx",     "hx",     "тх"};

} // namespace

std::string nitroxName(int percent) {
    if (percent == 21) {
        return "Air";
    }
    if (percent == 100) {
        return "O2";
    }
    std::string out = "EAN";
    appendInt(out, percent);
    return out;
}

Result check(std::optional<std::string_view> text) {
    if (!text) {
        return bad(Code::empty);
    }
    const std::string lower = detail::lowercased(detail::trimWhitespace(*text));
    if (lower.empty()) {
        return bad(Code::empty);
    }
    // The scan counts in 32-bit offsets; no gas is written in gigabytes.
    if (lower.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return bad(Code::unknown);
    }

    std::string compact;
    compact.reserve(lower.size());
    for (const char c : lower) {
        if (c != ' ') {
            compact += c;
        }
    }
    if (compact == "air" || compact == "воздух") {
        return Ok{Gas::air, "Air"};
    }
    if (compact == "o2" || compact == "oxygen" || compact == "кислород") {
        return Ok{Gas::oxygen, "O2"};
    }
    for (const std::string_view word : nitroxWords) {
        if (std::string_view(compact).starts_with(word)) {
            if (const auto n = wholeNumber(std::string_view(compact).substr(word.size()))) {
                return nitrox(*n);
            }
            break;
        }
    }

    std::string_view rest = lower;
    for (const std::string_view word : mixWords) {
        if (rest.starts_with(word)) {
            rest.remove_prefix(word.size());
            break;
        }
    }
    rest = detail::trimBlanks(rest);
    if (wholeNumber(rest)) {
        return bad(Code::needTwo);
    }

    Scanner scan(rest);
    const auto o = scan.number();
    if (!o) {
        return bad(Code::unknown);
    }
    // "/" or "," with optional white space around, or white space alone.
    const int before = scan.skipSpace();
    const bool mark = scan.take('/') || scan.take(',');
    const int after = scan.skipSpace();
    if (!mark && before + after == 0) {
        return bad(Code::unknown);
    }
    const auto h = scan.number();
    if (!h || !scan.atEnd()) {
        return bad(Code::unknown);
    }

    if (*o < 1 || *o > 100) {
        return bad(Code::o2Range);
    }
    if (*o + *h > 100) {
        return bad(Code::sum);
    }
    if (*h == 0) {
        return nitrox(*o);
    }
    std::string name = *o + *h == 100 ? "Hx " : "Tx ";
    appendInt(name, *o);
    name += '/';
    appendInt(name, *h);
    return Ok{Gas(*o / 100.0, *h / 100.0), std::move(name)};
}

std::optional<Gas> parse(std::optional<std::string_view> text) {
    auto result = check(text);
    if (const auto* ok = std::get_if<Ok>(&result)) {
        return ok->gas;
    }
    return std::nullopt;
}

std::optional<std::string> normalize(std::optional<std::string_view> text) {
    auto result = check(text);
    if (auto* ok = std::get_if<Ok>(&result)) {
        return std::move(ok->text);
    }
    return std::nullopt;
}

std::optional<std::string> problem(std::optional<std::string_view> text) {
    auto result = check(text);
    if (auto* failure = std::get_if<Bad>(&result)) {
        return std::move(failure->code);
    }
    return std::nullopt;
}

} // namespace ostrakel::GasInput
