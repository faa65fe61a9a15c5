// A JSON value that keeps the order of object members, duplicates and the text of numbers.
#include "ostrakel/util/ordered_json.hpp"

#include "ostrakel/util/numeric.hpp"

#include <unicode/unistr.h>

#include <cmath>
#include <limits>

namespace ostrakel {

/// One pass over the bytes with a single cursor; every failure ends the whole read.
class OrderedJSONReader {
public:
    explicit OrderedJSONReader(std::string_view bytes) : in_(bytes) {}

    std::optional<OrderedJSON> document() {
        if (in_.substr(0, 3) == "\xEF\xBB\xBF") {
            pos_ = 3;
        }
        auto result = value(0);
        if (!result) {
            return std::nullopt;
        }
        ws();
        if (pos_ != in_.size()) {
            return std::nullopt;
        }
        return result;
    }

private:
    bool atEnd() const { return pos_ >= in_.size(); }
    char peek() const { return in_[pos_]; }

    void ws() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            ++pos_;
        }
    }

    std::optional<OrderedJSON> value(std::size_t depth) {
        ws();
        if (atEnd()) {
            return std::nullopt;
        }
        switch (peek()) {
        case '"': {
            auto text = str();
            if (!text) {
                return std::nullopt;
            }
            return OrderedJSON(OrderedJSON::Value(std::move(*text)));
        }
        case '[':
            return depth >= OrderedJSON::maxDepth ? std::nullopt : array(depth);
        case '{':
            return depth >= OrderedJSON::maxDepth ? std::nullopt : object(depth);
        case 't':
            return lit("true") ? std::optional(OrderedJSON(OrderedJSON::Value(true)))
                               : std::nullopt;
        case 'f':
            return lit("false") ? std::optional(OrderedJSON(OrderedJSON::Value(false)))
                                : std::nullopt;
        case 'n':
            return lit("null") ? std::optional(OrderedJSON()) : std::nullopt;
        default:
            return number();
        }
    }

    std::optional<OrderedJSON> array(std::size_t depth) {
        ++pos_;
        std::vector<OrderedJSON> elements;
        ws();
        if (!atEnd() && peek() == ']') {
            ++pos_;
            return OrderedJSON(OrderedJSON::Value(std::move(elements)));
        }
        for (;;) {
            auto element = value(depth + 1);
            if (!element) {
                return std::nullopt;
            }
            elements.push_back(std::move(*element));
            ws();
            if (atEnd()) {
                return std::nullopt;
            }
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return OrderedJSON(OrderedJSON::Value(std::move(elements)));
            }
            return std::nullopt;
        }
    }

    std::optional<OrderedJSON> object(std::size_t depth) {
        ++pos_;
        std::vector<OrderedJSON::Member> members;
        ws();
        if (!atEnd() && peek() == '}') {
            ++pos_;
            return OrderedJSON(OrderedJSON::Value(std::move(members)));
        }
        for (;;) {
            ws();
            if (atEnd() || peek() != '"') {
                return std::nullopt;
            }
            auto key = str();
            if (!key) {
                return std::nullopt;
            }
            ws();
            if (atEnd() || peek() != ':') {
                return std::nullopt;
            }
            ++pos_;
            auto member = value(depth + 1);
            if (!member) {
                return std::nullopt;
            }
            members.emplace_back(std::move(*key), std::move(*member));
            ws();
            if (atEnd()) {
                return std::nullopt;
            }
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return OrderedJSON(OrderedJSON::Value(std::move(members)));
            }
            return std::nullopt;
        }
    }

    bool lit(std::string_view word) {
        if (in_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    static bool isNumberByte(char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    }

    /// Optional sign, digits with an optional point (digits on at least one side), optional
    /// exponent with optional sign and digits.
    static bool isDecimalLiteral(std::string_view run) {
        std::size_t i = 0;
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < run.size() && run[i] >= '0' && run[i] <= '9') {
                ++i;
            }
            return i - from;
        };
        if (i < run.size() && (run[i] == '+' || run[i] == '-')) {
            ++i;
        }
        std::size_t mantissaDigits = digits();
        if (i < run.size() && run[i] == '.') {
            ++i;
            mantissaDigits += digits();
        }
        if (mantissaDigits == 0) {
            return false;
        }
        if (i < run.size() && (run[i] == 'e' || run[i] == 'E')) {
            ++i;
            if (i < run.size() && (run[i] == '+' || run[i] == '-')) {
                ++i;
            }
            if (digits() == 0) {
                return false;
            }
        }
        return i == run.size();
    }

    std::optional<OrderedJSON> number() {
        const std::size_t start = pos_;
        while (!atEnd() && isNumberByte(peek())) {
            ++pos_;
        }
        const std::string_view run = in_.substr(start, pos_ - start);
        if (!isDecimalLiteral(run)) {
            return std::nullopt;
        }
        const bool negative = run.front() == '-';
        std::string plain(run.front() == '+' || run.front() == '-' ? run.substr(1) : run);
        // The shared reader takes neither "1." nor ".5"; both are read as their digits say.
        if (plain.front() == '.') {
            plain.insert(plain.begin(), '0');
        }
        if (const auto point = plain.find('.');
            point != std::string::npos &&
            (point + 1 == plain.size() || plain[point + 1] == 'e' || plain[point + 1] == 'E')) {
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(point) + 1, '0');
        }
        double magnitude = 0;
        if (const auto parsed = parseDouble(plain)) {
            magnitude = *parsed;
        } else {
            // Out of range: a long exponent rounds to zero or to infinity.
            const auto e = plain.find_first_of("eE");
            const bool tiny = e != std::string::npos && plain.find('-', e) != std::string::npos;
            magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        }
        return OrderedJSON(OrderedJSON::Value(
            OrderedJSON::Number{negative ? -magnitude : magnitude, std::string(run)}));
    }

    std::optional<unsigned> hex4() {
        if (in_.size() - pos_ < 4) {
            return std::nullopt;
        }
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = in_[pos_ + i];
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        pos_ += 4;
        return value;
    }

    static void appendScalar(std::string& out, unsigned scalar) {
        if ((scalar >= 0xD800 && scalar <= 0xDFFF) || scalar > 0x10FFFF) {
            out += "\xEF\xBF\xBD";
            return;
        }
        if (scalar < 0x80) {
            out += static_cast<char>(scalar);
        } else if (scalar < 0x800) {
            out += static_cast<char>(0xC0 | (scalar >> 6));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        } else if (scalar < 0x10000) {
            out += static_cast<char>(0xE0 | (scalar >> 12));
            out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (scalar >> 18));
            out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        }
    }

    bool unicodeEscape(std::string& out) {
        const auto first = hex4();
        if (!first) {
            return false;
        }
        if (*first >= 0xD800 && *first <= 0xDBFF && in_.size() - pos_ >= 6 && in_[pos_] == '\\' &&
            in_[pos_ + 1] == 'u') {
            pos_ += 2;
            const auto second = hex4();
            if (!second) {
                return false;
            }
            if (*second >= 0xDC00 && *second <= 0xDFFF) {
                appendScalar(out, 0x10000 + (*first - 0xD800) * 0x400 + (*second - 0xDC00));
            } else {
                // The high surrogate stands alone; the second escape counts on its own.
                appendScalar(out, *first);
                appendScalar(out, *second);
            }
            return true;
        }
        appendScalar(out, *first);
        return true;
    }

    std::optional<std::string> str() {
        ++pos_;
        std::string bytes;
        for (;;) {
            if (atEnd()) {
                return std::nullopt;
            }
            const char c = in_[pos_++];
            if (c == '"') {
                return toValidUtf8(bytes);
            }
            if (c != '\\') {
                bytes += c;
                continue;
            }
            if (atEnd()) {
                return std::nullopt;
            }
            switch (in_[pos_++]) {
            case '"':
                bytes += '"';
                break;
            case '/':
                bytes += '/';
                break;
            case '\\':
                bytes += '\\';
                break;
            case 'b':
                bytes += '\b';
                break;
            case 'f':
                bytes += '\f';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'u':
                if (!unicodeEscape(bytes)) {
                    return std::nullopt;
                }
                break;
            default:
                return std::nullopt;
            }
        }
    }

    static std::string toValidUtf8(const std::string& bytes) {
        bool ascii = true;
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (ascii) {
            return bytes;
        }
        // ICU replaces each ill-formed sequence by one U+FFFD.
        std::string out;
        icu::UnicodeString::fromUTF8(bytes).toUTF8String(out);
        return out;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
};

std::optional<OrderedJSON> OrderedJSON::parse(std::string_view bytes) {
    return OrderedJSONReader(bytes).document();
}

OrderedJSON::Kind OrderedJSON::kind() const noexcept {
    switch (value_.index()) {
    case 1:
        return Kind::object;
    case 2:
        return Kind::array;
    case 3:
        return Kind::string;
    case 4:
        return Kind::number;
    case 5:
        return Kind::boolean;
    default:
        return Kind::null;
    }
}

const OrderedJSON& OrderedJSON::operator[](std::string_view key) const noexcept {
    static const OrderedJSON null;
    if (const auto* members = asObject()) {
        for (const auto& [name, member] : *members) {
            if (name == key) {
                return member;
            }
        }
    }
    return null;
}

std::vector<std::string> OrderedJSON::strings() const {
    std::vector<std::string> out;
    if (const auto* elements = asArray()) {
        for (const auto& element : *elements) {
            if (const auto* text = element.asString()) {
                out.push_back(*text);
            }
        }
    }
    return out;
}

} // namespace ostrakel
