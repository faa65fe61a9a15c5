// The canonical JSON text of an AnyJSON value: fixed number, string and key forms, byte-exact.
#include "ostrakel/util/canonical_json.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_text_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/sha256.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ostrakel::SyncCoding {

namespace {

// |x| = 0.d1 d2 ... dn × 10^exponent with the shortest digit string that reads back as x.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortestDigits(double x) {
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    ShortestDigits out;
    std::size_t i = 0;
    if (text[i] == '-') {
        out.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') {
            out.digits.push_back(text[i]);
        }
    }
    ++i; // 'e'
    const bool negativeExponent = text[i] == '-';
    ++i; // sign
    int magnitude = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), magnitude);
    out.exponent = (negativeExponent ? -magnitude : magnitude) + 1;
    return out;
}

constexpr double kTwoTo54 = 18'014'398'509'481'984.0;

bool isExponentialDefault(const ShortestDigits& d, double x) {
    return d.exponent < -3 || std::fabs(x) > kTwoTo54;
}

// The shortest round-trip text, exponential ("1e-05", "1.5e+17") below about 1e-4 and above
// 2^54, positional otherwise, always with a point ("0.0001", "1234.5", "1000000000000000.0").
std::string defaultText(double x) {
    const ShortestDigits d = shortestDigits(x);
    const auto n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    std::string out = d.negative ? "-" : "";
    if (isExponentialDefault(d, x)) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        const int k = e - 1;
        out += k < 0 ? "e-" : "e+";
        if (std::abs(k) < 10) {
            out += '0';
        }
        detail::appendInteger(out, std::abs(k));
    } else if (e <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e), '0');
        out += d.digits;
    } else if (e < n) {
        out.append(d.digits, 0, static_cast<std::size_t>(e));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(e));
    } else {
        out += d.digits;
        out.append(static_cast<std::size_t>(e - n), '0');
        out += ".0";
    }
    return out;
}

// The double nearest to 10^k: reading the decimal text rounds correctly, unlike pow.
double powerOfTen(int k) {
    std::string text = "1e";
    detail::appendInteger(text, k);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void appendCanonicalNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        throw EncodingError("a number that is not finite has no canonical text");
    }
    if (const auto whole = detail::smallWholeNumber(x)) {
        detail::appendInteger(out, *whole);
        return;
    }
    const double magnitude = std::fabs(x);
    if (magnitude >= 0.001 && magnitude < 1e7) {
        out += defaultText(x);
        return;
    }
    const ShortestDigits d = shortestDigits(x);
    std::string mantissa;
    int exponent = 0;
    if (isExponentialDefault(d, x)) {
        mantissa = d.negative ? "-" : "";
        mantissa += d.digits[0];
        if (d.digits.size() > 1) {
            mantissa += '.';
            mantissa.append(d.digits, 1);
        }
        exponent = d.exponent - 1;
    } else {
        // The quotient keeps the division's last-digit error (12345678.9 gives
        // 1.2345678900000001): the form is fixed that way.
        exponent = clampedInt(std::floor(std::log10(magnitude)), -400, 400, 0);
        mantissa = defaultText(x / powerOfTen(exponent));
    }
    if (mantissa.find('.') == std::string::npos) {
        mantissa += ".0";
    }
    out += mantissa;
    out += 'E';
    detail::appendInteger(out, exponent);
}

void appendCanonicalKey(std::string& out, std::string_view key) {
    if (!detail::isValidUtf8(key)) {
        throw EncodingError("a key that is not valid UTF-8 has no canonical text");
    }
    out += '"';
    for (const char c : key) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

void appendCanonical(std::string& out, const AnyJSON& value, std::size_t depth) {
    switch (value.kind()) {
    case AnyJSON::Kind::null:
        out += "null";
        return;
    case AnyJSON::Kind::boolean:
        out += *value.asBool() ? "true" : "false";
        return;
    case AnyJSON::Kind::number:
        appendCanonicalNumber(out, *value.asNumber());
        return;
    case AnyJSON::Kind::string:
        detail::appendQuoted(out, *value.asString());
        return;
    case AnyJSON::Kind::array: {
        if (depth >= kMaxJsonNesting) {
            throw EncodingError("JSON nesting is too deep");
        }
        out += '[';
        bool first = true;
        for (const auto& element : *value.asArray()) {
            if (!first) {
                out += ',';
            }
            first = false;
            appendCanonical(out, element, depth + 1);
        }
        out += ']';
        return;
    }
    case AnyJSON::Kind::object: {
        if (depth >= kMaxJsonNesting) {
            throw EncodingError("JSON nesting is too deep");
        }
        out += '{';
        bool first = true;
        for (const auto& [key, member] : *value.asObject()) {
            if (!first) {
                out += ',';
            }
            first = false;
            appendCanonicalKey(out, key);
            out += ':';
            appendCanonical(out, member, depth + 1);
        }
        out += '}';
        return;
    }
    }
}

} // namespace

std::string canonical(const AnyJSON& value) {
    std::string out;
    appendCanonical(out, value, 0);
    return out;
}

std::string canonicalNumber(double value) {
    std::string out;
    appendCanonicalNumber(out, value);
    return out;
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    detail::appendQuoted(out, text);
    return out;
}

std::string canonicalHash(const AnyJSON& value) {
    try {
        return sha256Hex(canonical(value));
    } catch (const EncodingError&) {
        return sha256Hex({});
    }
}

} // namespace ostrakel::SyncCoding
