// A quick reader of the well-formed JSON the store writes, for the common case only: anything it
// is unsure of is left to the bounded library reader.
#include "ostrakel/store/json_quick_reader_internal.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace ostrakel::detail {

// Named, not anonymous: the unity build puts this file beside the array walk's helpers.
namespace quick_reading {

using Json = nlohmann::json;

/// Deeper text goes to the library reader, whose stack is on the heap: this one recurses.
constexpr std::size_t maxQuickDepth = 256;

/// The longest integers that always fit: 19 digits below 2^64, 18 below 2^63.
constexpr std::size_t maxUnsignedDigits = 19;
constexpr std::size_t maxNegativeDigits = 18;

// JSON counts just these four characters as blanks; std::isspace would also let through a vertical
// tab or form feed, and depends on the locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for a non-digit, which hex4 tells apart from the valid values 0 to 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Spreads the code over one to four bytes, six bits in each byte after the first. U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, so 0xC3 0xA9. Surrogates are not checked here: escape has already
// refused or combined them.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class QuickReader {
public:
    // Keeps pointers into the caller's text, which must outlive the reader. The smaller of the two
    // depths wins, so a generous limit cannot deepen the recursion.
    QuickReader(std::string_view text, const JsonLimits& limits)
        : at_(text.data()), end_(text.data() + text.size()),
          maxDepth_(std::min(limits.maxDepth, maxQuickDepth)), valuesLeft_(limits.maxValues) {}

    // Succeeds only if a single value and its surrounding blanks use up the whole text. On false,
    // `out` may hold a half-built tree, to be thrown away.
    bool read(Json& out) {
        skipBlanks();
        if (!value(out, 0)) {
            return false;
        }
        skipBlanks();
        return at_ == end_;
    }

private:
    void skipBlanks() {
        while (at_ != end_ && isBlank(*at_)) {
            ++at_;
        }
    }

    /// `depth` counts the containers around the value, as the library reader's limit does.
    bool value(Json& out, std::size_t depth) {
        // The end check also makes the `*at_` below readable. Containers count as values too,
        // member names do not: a limit of 3 admits [1,2] but not [1,2,3].
        if (at_ == end_ || valuesLeft_ == 0) {
            return false;
        }
        --valuesLeft_;
        switch (*at_) {
        case '{':
            // A scalar may sit at the maximum depth, a container may not: with a limit of 1, [1]
            // is read and [[1]] is refused.
            return depth < maxDepth_ && object(out, depth);
        case '[':
            return depth < maxDepth_ && array(out, depth);
        case '"': {
            ++at_;
            std::string text;
            if (!string(text)) {
                return false;
            }
            out = std::move(text);
            return true;
        }
        case 't':
            return literal("true", Json(true), out);
        case 'f':
            return literal("false", Json(false), out);
        case 'n':
            return literal("null", Json(nullptr), out);
        default:
            // Stray characters land here as well and fail for want of a digit, such as the ']'
            // after the comma in [1,].
            return number(out);
        }
    }

    // The length is compared first so that memcmp stays inside the text. What follows the word is
    // not looked at: in "truex" the word matches, and the caller then stops at the x.
    bool literal(std::string_view word, Json meaning, Json& out) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::memcmp(at_, word.data(), word.size()) != 0) {
            return false;
        }
        at_ += word.size();
        out = std::move(meaning);
        return true;
    }

    bool object(Json& out, std::size_t depth) {
        ++at_;
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        skipBlanks();
        // A closing brace directly after a separator is accepted here alone; after a comma the
        // loop wants a quote, so {"a":1,} is refused.
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        while (true) {
            if (at_ == end_ || *at_ != '"') {
                return false;
            }
            ++at_;
            std::string name;
            if (!string(name)) {
                return false;
            }
            skipBlanks();
            if (at_ == end_ || *at_ != ':') {
                return false;
            }
            ++at_;
            skipBlanks();
            Json member;
            if (!value(member, depth + 1)) {
                return false;
            }
            // The store writes names sorted, so the hint is usually right; a repeated name is
            // left to the library reader.
            const std::size_t before = members.size();
            members.emplace_hint(members.end(), std::move(name), std::move(member));
            // emplace_hint leaves the map as it was when the name is already there and does not
            // report it, so an unchanged size is the sign of a duplicate.
            if (members.size() == before) {
                return false;
            }
            skipBlanks();
            if (at_ == end_) {
                return false;
            }
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',') {
                return false;
            }
            ++at_;
            skipBlanks();
        }
    }

    bool array(Json& out, std::size_t depth) {
        ++at_;
        out = Json::array();
        auto& elements = out.get_ref<Json::array_t&>();
        skipBlanks();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        while (true) {
            // The element is built in place. Nested calls fill that element and do not touch this
            // vector, so the reference stays valid until the next emplace_back.
            if (!value(elements.emplace_back(), depth + 1)) {
                return false;
            }
            skipBlanks();
            if (at_ == end_) {
                return false;
            }
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_ != ',') {
                return false;
            }
            ++at_;
            skipBlanks();
        }
    }

    /// The rest of a string after its opening quote, into `out`.
    bool string(std::string& out) {
        // Start of the bytes not yet copied. Plain stretches go to `out` in one append, at an
        // escape or at the closing quote.
        const char* run = at_;
        while (at_ != end_) {
            // Where char is signed, a byte such as 0xC3 would be negative and be taken for a
            // control character below.
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c == '\\') {
                // The stretch before the backslash must be appended first, or the decoded
                // character would come ahead of it.
                out.append(run, at_);
                ++at_;
                if (!escape(out)) {
                    return false;
                }
                run = at_;
            } else if (c < 0x20) {
                // JSON allows control characters in a string only in escaped form, so a raw
                // newline ends the quick reading.
                return false;
            } else if (c < 0x80) {
                ++at_;
            } else if (!passUtf8()) {
                return false;
            }
        }
        return false;
    }

    /// One escape after its backslash.
    bool escape(std::string& out) {
        if (at_ == end_) {
            return false;
        }
        const char c = *at_++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        std::uint32_t code = 0;
        // A low surrogate means something only after a high one, so one standing first is refused.
        if (!hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                return false;
            }
            at_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    // Shifts four digits into `code`, which the caller must have set to zero. Fewer than four
    // characters left is a refusal, checked before any is read.
    bool hex4(std::uint32_t& code) {
        if (end_ - at_ < 4) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(*at_++);
            if (digit < 0) {
                return false;
            }
            code = (code << 4) | static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    /// One well-formed UTF-8 sequence of two to four bytes: no overlong form, no surrogate,
    /// nothing past U+10FFFF.
    bool passUtf8() {
        // Called on a byte of 0x80 or more. It only moves `at_`; the bytes themselves are copied
        // later with the run they belong to.
        const auto lead = static_cast<unsigned char>(*at_);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After 0xE0, a second byte below 0xA0 would spell a code under 0x800, which has a
            // shorter form; after 0xED, one above 0x9F would spell a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // After 0xF0, a second byte below 0x90 would spell a code under 0x10000; after 0xF4,
            // one above 0x8F would start at 0x110000.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end_ - at_) < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(at_[1]);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t i = 2; i < length; ++i) {
            const auto next = static_cast<unsigned char>(at_[i]);
            if (next < 0x80 || next > 0xBF) {
                return false;
            }
        }
        at_ += length;
        return true;
    }

    bool number(Json& out) {
        const char* start = at_;
        // Readable without an end check because value has already made one.
        const bool negative = *at_ == '-';
        if (negative) {
            ++at_;
        }
        const char* digits = at_;
        if (at_ == end_ || !isDigit(*at_)) {
            return false;
        }
        // Nothing may follow a leading zero in the integer part: for 012 the reading stops at the
        // 1, where the caller finds neither a separator nor the end.
        if (*at_ == '0') {
            ++at_;
        } else {
            passDigits();
        }
        const char* digitsEnd = at_;
        bool integral = true;
        if (at_ != end_ && *at_ == '.') {
            integral = false;
            ++at_;
            if (!passSomeDigits()) {
                return false;
            }
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integral = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (!passSomeDigits()) {
                return false;
            }
        }
        if (integral) {
            const auto count = static_cast<std::size_t>(digitsEnd - digits);
            // The digit count alone rules out overflow in the loop below, at the price of refusing
            // some 20-digit numbers that would fit. "-0" is refused because an integer would lose
            // its sign; "-0.5" is not integral and goes on.
            if (count > (negative ? maxNegativeDigits : maxUnsignedDigits) ||
                (negative && *digits == '0')) {
                return false;
            }
            std::uint64_t magnitude = 0;
            for (const char* d = digits; d != digitsEnd; ++d) {
                magnitude = magnitude * 10 + static_cast<std::uint64_t>(*d - '0');
            }
            if (negative) {
                // The signedness picks the value kind: -5 becomes a signed integer, 5 an unsigned
                // one. With at most 18 digits the cast and the negation cannot overflow.
                out = -static_cast<std::int64_t>(magnitude);
            } else {
                out = magnitude;
            }
            return true;
        }
        double x = 0;
        // The grammar was checked above, since from_chars also takes forms JSON forbids, such as
        // "1." or "inf". A fraction or exponent makes a float even of a whole number: 1e2 is
        // 100.0.
        const auto [end, error] = std::from_chars(start, at_, x);
        // Both readers round correctly; what lies outside the normal range is left to the
        // library reader, which keeps what it makes of an overflow or an underflow.
        if (error != std::errc{} || end != at_ || (x != 0 && std::fpclassify(x) != FP_NORMAL)) {
            return false;
        }
        out = x;
        return true;
    }

    void passDigits() {
        while (at_ != end_ && isDigit(*at_)) {
            ++at_;
        }
    }

    // A point or an exponent needs at least one digit after it, so "1." and "1e+" are refused.
    bool passSomeDigits() {
        const char* from = at_;
        passDigits();
        return at_ != from;
    }

    // The next unread byte. It moves forward only, and each advance follows a check against
    // `end_`.
    const char* at_;
    const char* end_;
    std::size_t maxDepth_;
    // Shared by the whole tree, not counted per container, so it bounds the total size of what is
    // built.
    std::size_t valuesLeft_;
};

} // namespace quick_reading

std::optional<nlohmann::json> quickParseJson(std::string_view text, const JsonLimits& limits) {
    // Compared before any reading, so an oversized text costs no parsing here.
    if (text.size() > limits.maxBytes) {
        return std::nullopt;
    }
    nlohmann::json result;
    if (!quick_reading::QuickReader(text, limits).read(result)) {
        return std::nullopt;
    }
    return result;
}

nlohmann::json parseStoredJson(std::string_view text, const JsonLimits& limits) {
    if (auto quick = quickParseJson(text, limits)) {
        return std::move(*quick);
    }
    // A refusal keeps nothing of the quick attempt: the text is read again from its first byte.
    return parseJson(text, limits);
}

} // namespace ostrakel::detail
