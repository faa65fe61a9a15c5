// Reading the gas a logged or imported text names.
#include "ostrakel/physics/gas.hpp"

#include "ostrakel/physics/gas_text_internal.hpp"

#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace ostrakel {

namespace {

// Turns a gas label into oxygen and helium fractions, or into nothing when no form fits. The text
// is trimmed and lower-cased once, compared with the whole names of air and oxygen, scanned for
// its numbers, and then tested against the trimix, heliox and nitrox prefixes. Numbers are read as
// whole percentages, and a form uses just the first one or two of them.
bool isNumeral(std::int32_t c) {
    return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

/// The numbers of the text, left to right: each maximal run of numerals that is plain ASCII
/// digits and fits 64 bits. Other runs (other scripts, fractions, huge values) are dropped.
std::vector<std::int64_t> numbersOf(std::string_view text) {
    std::vector<std::int64_t> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        if (!isNumeral(detail::nextCodePoint(text, next))) {
            i = next;
            continue;
        }
        const std::size_t start = i;
        // Extends i over the run and leaves it on the first character that is no numeral, so a
        // separator ends a number: "tx 18/45" gives 18 and 45, and "ean32.5" gives 32 and 5.
        while (i < text.size()) {
            next = i;
            if (!isNumeral(detail::nextCodePoint(text, next))) {
                break;
            }
            i = next;
        }
        const std::string_view run = text.substr(start, i - start);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
        // from_chars stops at the first character that is no ASCII digit, so "3½" would read as 3;
        // comparing the end drops the whole run instead. A minus sign is no numeral and never
        // enters a run, so no number is negative.
        if (error == std::errc() && end == run.data() + run.size()) {
            numbers.push_back(value);
        }
    }
    return numbers;
}

template <std::size_t N>
bool startsWithAny(std::string_view text, const std::array<std::string_view, N>& prefixes) {
    for (const auto prefix : prefixes) {
        if (text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

double fraction(std::int64_t percent) {
    return static_cast<double>(percent) / 100.0;
}

} // namespace

std::optional<Gas> Gas::parse(std::string_view raw) {
    const std::string text = detail::lowercased(detail::trimBlanks(raw));
    if (text.empty()) {
        return std::nullopt;
    }
    if (text == "air" || text == "воздух") {
        return Gas::air;
    }
    if (text == "o2" || text == "oxygen" || text == "кислород") {
        return Gas::oxygen;
    }
    const auto numbers = numbersOf(text);

    static constexpr std::array<std::string_view, 3> trimix{"tx", "trimix", "tmx"};
    // Each number is bounded before the two are added, so the sum cannot overflow. "tx 18/45"
    // gives 0.18 oxygen and 0.45 helium; "tx 60/50" gives no gas, as the later prefixes do not
    // match it either.
    if (startsWithAny(text, trimix) && numbers.size() >= 2 && numbers[0] <= 100 &&
        numbers[1] <= 100 && numbers[0] + numbers[1] <= 100) {
        return Gas(fraction(numbers[0]), fraction(numbers[1]));
    }
    static constexpr std::array<std::string_view, 2> heliox{"hx", "heliox"};
    if (startsWithAny(text, heliox) && !numbers.empty()) {
        // Above 100 % oxygen there would be negative helium: no gas.
        if (numbers[0] > 100) {
            return std::nullopt;
        }
        // Helium is the remainder, so a second number is ignored: "hx 21/79" and "hx 21" both give
        // 0.21 and 0.79.
        return Gas(fraction(numbers[0]), 1.0 - fraction(numbers[0]));
    }
    static constexpr std::array<std::string_view, 4> nitrox{"ean", "nx", "nitrox", "найтрокс"};
    if (startsWithAny(text, nitrox)) {
        // "ean32" gives 0.32 oxygen without helium, while "ean18" and a bare "ean" give no gas.
        if (!numbers.empty() && numbers[0] >= 21 && numbers[0] <= 100) {
            return Gas(fraction(numbers[0]), 0.0);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace ostrakel
