// The colours of the profile chart: one light and one dark colour per gas slot, card and
// shortage colours, and the contrast measure used to check them.
#include "ostrakel/docs/gas_palette.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace ostrakel::GasPalette {

namespace {

// Turns hex colour texts into channels from 0 to 1 and compares colours by luminance. RGB::hex
// cleans a text and hands it to channel, which reads one pair of digits through hexDigit. The slot
// table and the four fixed colours are built that way on first use and then shared by reference.
// contrast works on relativeLuminance, which first undoes the sRGB curve of each channel with
// linear.
int hexDigit(char c) {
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

// The length check keeps both reads in bounds. One bad digit zeroes the whole pair: "80" gives 128
// / 255, about 0.502, but "8g" gives 0.
double channel(std::string_view digits, std::size_t at) {
    if (digits.size() < at + 2) {
        return 0;
    }
    const int high = hexDigit(digits[at]);
    const int low = hexDigit(digits[at + 1]);
    if (high < 0 || low < 0) {
        return 0;
    }
    return (high * 16 + low) / 255.0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Decodes the sRGB curve, because the luminance weights hold only for linear light: 0.5 becomes
// about 0.214.
double linear(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

RGB RGB::hex(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    std::string digits;
    for (const char c : text) {
        if (c != '#') {
            digits += c;
        }
    }
    // The length is tested after blanks and "#" are gone, so "#0af" becomes "00aaff".
    if (digits.size() == 3) {
        digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    }
    return {channel(digits, 0), channel(digits, 2), channel(digits, 4)};
}

const std::array<Slot, 10>& slots() {
    static const std::array<Slot, 10> table = [] {
        constexpr std::array<std::pair<std::string_view, std::string_view>, 10> texts{{
            {"#2e7d32", "#81c995"},
            {"#6a1b9a", "#ce93d8"},
            {"#bf360c", "#ffab91"},
            {"#00695c", "#80cbc4"},
            {"#4e342e", "#bcaaa4"},
            {"#ad1457", "#f48fb1"},
            {"#283593", "#9fa8da"},
            {"#827717", "#d4e157"},
            {"#455a64", "#b0bec5"},
            {"#00838f", "#4dd0e1"},
        }};
        std::array<Slot, 10> result{};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            result[i] = {RGB::hex(texts[i].first), RGB::hex(texts[i].second)};
        }
        return result;
    }();
    return table;
}

const Slot& slot(std::int64_t index) {
    // The remainder keeps the sign of index, hence the added ten: -1 gives -1, then 9, and 10
    // gives 0.
    return slots()[static_cast<std::size_t>(((index % 10) + 10) % 10)];
}

const RGB& lightCard() {
    static const RGB colour = RGB::hex("#ffffff");
    return colour;
}

const RGB& darkCard() {
    static const RGB colour = RGB::hex("#0f1418");
    return colour;
}

const RGB& shortageLight() {
    static const RGB colour = RGB::hex("#c62828");
    return colour;
}

const RGB& shortageDark() {
    static const RGB colour = RGB::hex("#ff9c9c");
    return colour;
}

double relativeLuminance(const RGB& colour) {
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrast(const RGB& a, const RGB& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace ostrakel::GasPalette
