// Rewriting of catalogue texts for the imperial unit system: placeholders are filled and every
// metric quantity recognised by the unit word after it is converted, with imperial labels.
#include "ostrakel/text/units.hpp"

#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units_imperial_internal.hpp"
#include "ostrakel/text/water_density_words.hpp"
#include "ostrakel/util/numeric.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ostrakel::Units {

namespace detail {

namespace {

constexpr std::string_view minusSign = "\u2212";
constexpr std::string_view ellipsis = "\u2026";
constexpr std::string_view enDash = "\u2013";
constexpr std::string_view noBreakSpace = "\u00A0";
constexpr char32_t subscriptTwo = 0x2082;

// Longer words first: the first match wins.
constexpr std::array<Token, 7> russianTokens = {{
    {"м/мин", UnitQuantity::speed},
    {"л/мин", UnitQuantity::gasRate},
    {"бар/мин", UnitQuantity::pressureRate},
    {"бар", UnitQuantity::pressure},
    {"°C", UnitQuantity::temperature},
    {"м", UnitQuantity::depth},
    {"л", UnitQuantity::gasVolume},
}};
constexpr std::array<Token, 9> latinTokens = {{
    {"m/min", UnitQuantity::speed},
    {"L/min", UnitQuantity::gasRate},
    {"l/min", UnitQuantity::gasRate},
    {"bar/min", UnitQuantity::pressureRate},
    {"bar", UnitQuantity::pressure},
    {"°C", UnitQuantity::temperature},
    {"m", UnitQuantity::depth},
    {"L", UnitQuantity::gasVolume},
    {"l", UnitQuantity::gasVolume},
}};

// Chinese writes its own unit words, and the word after one follows it without a blank.
constexpr std::array<Token, 12> chineseTokens = {{
    {"公尺/分鐘", UnitQuantity::speed},
    {"公尺/分", UnitQuantity::speed},
    {"米/分钟", UnitQuantity::speed},
    {"米/分", UnitQuantity::speed},
    {"公升/分鐘", UnitQuantity::gasRate},
    {"公升/分", UnitQuantity::gasRate},
    {"升/分钟", UnitQuantity::gasRate},
    {"升/分", UnitQuantity::gasRate},
    {"公尺", UnitQuantity::depth},
    {"米", UnitQuantity::depth},
    {"公升", UnitQuantity::gasVolume},
    {"升", UnitQuantity::gasVolume},
}};

// Texts whose wording must stay as written (unit labels themselves, cylinder sizes, and the
// partial pressures of the tissue chart and of the semi-closed loop's hypoxic limit, which read
// in bar in both systems as a ppO2 does).
constexpr std::array<int, 13> untouchedIds = {59,   98,   963,  1113, 1114,  1115, 1116,
                                              1117, 1118, 1119, 1244, 10617, 10622};

struct CapacityArg {
    int id;
    std::size_t argument;
};
// Arguments that hold a cylinder's water volume, which stays in litres.
constexpr std::array<CapacityArg, 9> capacityArgs = {{
    {39, 1},
    {144, 1},
    {150, 0},
    {213, 0},
    {225, 1},
    {226, 5},
    {294, 1},
    {335, 2},
    {447, 2},
}};

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

struct CodePoint {
    char32_t value;
    std::size_t length;
};

/// Decodes the UTF-8 sequence at `i`; a malformed byte reads as U+FFFD of length 1.
CodePoint decodeAt(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {0xFFFD, 1};
    }
    if (i + length > s.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        value = (value << 6) | (b & 0x3F);
    }
    return {value, length};
}

/// The start of the code point that ends just before byte `i` (i > 0).
std::size_t previousStart(std::string_view s, std::size_t i) {
    std::size_t start = i - 1;
    for (int k = 0; k < 3 && start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80;
         ++k) {
        --start;
    }
    // A malformed tail counts as one byte of its own.
    return start + decodeAt(s, start).length == i ? start : i - 1;
}

/// The code point that ends just before byte `i` (i > 0).
char32_t previousCodePoint(std::string_view s, std::size_t i) {
    const std::size_t start = previousStart(s, i);
    return start + decodeAt(s, start).length == i ? decodeAt(s, start).value : char32_t(0xFFFD);
}

/// The placeholder number of `digits` (ASCII digits only), or nothing when it does not fit a
/// signed 64-bit integer.
std::optional<std::uint64_t> placeholderNumber(std::string_view digits) {
    constexpr std::uint64_t limit = 9223372036854775807u;
    std::uint64_t value = 0;
    for (char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

bool isLetter(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return u_isalpha(static_cast<UChar32>(c));
}

bool isNumber(char32_t c) {
    if (c < 0x80) {
        return c >= '0' && c <= '9';
    }
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
        return true;
    default:
        return false;
    }
}

bool isWhiteSpace(char32_t c) {
    if (c < 0x80) {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

/// A unit word may not run on into a letter, a number or "₂" ("bar" is no unit of "bars").
bool endsWord(std::string_view rest) {
    if (rest.empty()) {
        return true;
    }
    const char32_t c = decodeAt(rest, 0).value;
    return !(isLetter(c) || isNumber(c) || c == subscriptTwo);
}

bool isChinese(std::string_view language) {
    return language == "zh" || language == "zh-Hant";
}

bool isChineseToken(const Token* token) {
    return token >= chineseTokens.data() && token < chineseTokens.data() + chineseTokens.size();
}

const Token* matchToken(std::string_view text, std::string_view language) {
    const auto tryTable = [&](const auto& table) -> const Token* {
        for (const Token& token : table) {
            if (text.starts_with(token.text) && endsWord(text.substr(token.text.size()))) {
                return &token;
            }
        }
        return nullptr;
    };
    if (language == "ru") {
        return tryTable(russianTokens);
    }
    if (isChinese(language)) {
        for (const Token& token : chineseTokens) {
            const std::string_view rest = text.substr(std::min(text.size(), token.text.size()));
            // Only a number may not follow: the next word comes without a blank.
            if (text.starts_with(token.text) &&
                (rest.empty() || !isNumber(decodeAt(rest, 0).value))) {
                return &token;
            }
        }
    }
    return tryTable(latinTokens);
}

/// The imperial label of `token`'s quantity; a Chinese word running on into the next one gets
/// the blank a Latin label needs before it.
void appendLabel(std::string& out, const Token& token, std::string_view language,
                 std::string_view after) {
    out += imperialLabel(token.q, language);
    if (isChineseToken(&token) && !after.empty() && isLetter(decodeAt(after, 0).value)) {
        out += ' ';
    }
}

/// Length of a minus ("-" or "−") at `i`, 0 when there is none.
std::size_t minusAt(std::string_view s, std::size_t i) {
    if (i < s.size() && s[i] == '-') {
        return 1;
    }
    return s.substr(i).starts_with(minusSign) ? minusSign.size() : 0;
}

/// Digits from `i`; a "." (and, when `comma`, a ",") is taken when a digit follows it.
std::size_t scanDigits(std::string_view s, std::size_t i, bool comma) {
    while (i < s.size()) {
        const char c = s[i];
        if (isAsciiDigit(c)) {
            ++i;
        } else if ((c == '.' || (comma && c == ',')) && i + 1 < s.size() &&
                   isAsciiDigit(s[i + 1])) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

/// The group separators a language writes between thousands: any space form everywhere, and
/// "," or "." where that is not the language's decimal sign.
bool groupSeparatorAt(std::string_view s, std::size_t i, std::string_view language,
                      std::size_t& length) {
    const CodePoint cp = decodeAt(s, i);
    length = cp.length;
    switch (cp.value) {
    case ' ':
    case 0x00A0:
    case 0x2009:
    case 0x202F:
        return true;
    case ',':
        return language == "en" || isChinese(language);
    case '.':
        return language == "de" || language == "es";
    default:
        return false;
    }
}

char decimalSignOf(std::string_view language) {
    return language == "ru" || language == "de" || language == "es" ? ',' : '.';
}

bool threeDigitsAt(std::string_view s, std::size_t i) {
    return i + 3 <= s.size() && isAsciiDigit(s[i]) && isAsciiDigit(s[i + 1]) &&
           isAsciiDigit(s[i + 2]) && (i + 3 == s.size() || !isAsciiDigit(s[i + 3]));
}

struct Figure {
    std::size_t end;
    /// Digits with "." as the decimal sign and no group separators.
    std::string plain;
};

/// The figure whose digits start at `i`: with thousands grouped the language's way ("10,000",
/// "10.000", "10 000") it is taken whole, so no part of it is ever converted on its own;
/// otherwise as `scanDigits` reads it.
Figure scanFigure(std::string_view s, std::size_t i, std::string_view language, bool comma) {
    std::size_t j = i;
    while (j < s.size() && j - i < 3 && isAsciiDigit(s[j])) {
        ++j;
    }
    std::string plain(s.substr(i, j - i));
    bool grouped = false;
    if (j > i && (j == s.size() || !isAsciiDigit(s[j]))) {
        std::size_t length = 0;
        while (j < s.size() && groupSeparatorAt(s, j, language, length) &&
               threeDigitsAt(s, j + length)) {
            plain.append(s, j + length, 3);
            j += length + 3;
            grouped = true;
        }
    }
    if (!grouped) {
        const std::size_t end = scanDigits(s, i, comma);
        std::string text(s.substr(i, end - i));
        std::replace(text.begin(), text.end(), ',', '.');
        return {end, text};
    }
    const char sign = decimalSignOf(language);
    if (j + 1 < s.size() && s[j] == sign && isAsciiDigit(s[j + 1])) {
        plain += '.';
        ++j;
        while (j < s.size() && isAsciiDigit(s[j])) {
            plain += s[j];
            ++j;
        }
    }
    return {j, plain};
}

/// A converted number in the decimal sign of the wording's language, as `I18n::localizeDecimal`
/// writes it for the interface language.
std::string inLanguage(std::string number, std::string_view language) {
    if (language == "ru" || language == "de" || language == "es") {
        std::replace(number.begin(), number.end(), '.', ',');
    }
    return Units::grouped(number);
}

std::string integerText(double value) {
    // Rounded in floating point and printed, so no value ever reaches an integer cast; adding
    // 0.0 writes −0 as 0.
    return fixedText(roundHalfAway(value) + 0.0, 0);
}

/// A converted number of the wording keeps the "−" it was written with.
void appendSigned(std::string& out, const std::string& number, bool typographicMinus) {
    if (typographicMinus && !number.empty() && number.front() == '-') {
        out += minusSign;
        out.append(number, 1);
    } else {
        out += number;
    }
}

bool keepsPressure(UnitQuantity q, bool ppO2) {
    return q == UnitQuantity::pressure && ppO2;
}

void appendLiteral(std::string& out, std::string_view piece, std::string_view language, bool ppO2) {
    const std::size_t n = piece.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = piece[i];
        const std::size_t sign = isAsciiDigit(c) ? 0 : minusAt(piece, i);
        const bool numberStart =
            isAsciiDigit(c) || (sign > 0 && i + sign < n && isAsciiDigit(piece[i + sign]));
        if (numberStart) {
            if (i > 0) {
                const char32_t p = previousCodePoint(piece, i);
                // Part of a word or of another number ("EAN32", "O₂", "1.5").
                if (isLetter(p) || isNumber(p) || p == subscriptTwo || p == '.' || p == ',') {
                    const std::size_t len = sign > 0 ? sign : 1;
                    out.append(piece, i, len);
                    i += len;
                    continue;
                }
            }
            const Figure firstFigure = scanFigure(piece, i + sign, language, true);
            const std::size_t firstEnd = firstFigure.end;
            std::size_t end = firstEnd;
            std::size_t secondStart = std::string_view::npos;
            std::string_view separatorText;
            std::string secondPlain;
            // A hyphen or en dash between two figures joins a range, never a minus sign.
            for (const std::string_view separator :
                 {std::string_view("..."), ellipsis, enDash, std::string_view("-")}) {
                if (secondStart == std::string_view::npos &&
                    piece.substr(firstEnd).starts_with(separator)) {
                    const std::size_t from = firstEnd + separator.size();
                    const bool dash = separator == enDash || separator == "-";
                    const std::size_t minus = dash ? 0 : minusAt(piece, from);
                    const Figure second = scanFigure(piece, from + minus, language, false);
                    if (second.end > from + minus || (!dash && minus > 0)) {
                        secondStart = from;
                        end = second.end;
                        separatorText = separator;
                        secondPlain.clear();
                        if (minus > 0) {
                            secondPlain.push_back('-');
                        }
                        secondPlain.append(second.plain);
                    }
                }
            }
            const auto unit = unitPrefix(piece.substr(end), language);
            std::string firstPlain;
            if (sign > 0) {
                firstPlain.push_back('-');
            }
            firstPlain.append(firstFigure.plain);
            const auto first = numericString(firstPlain);
            if (!unit || unit->token->q == UnitQuantity::gasVolume ||
                unit->token->q == UnitQuantity::gasRate || keepsPressure(unit->token->q, ppO2) ||
                !first) {
                out.append(piece, i, end - i);
                i = end;
                continue;
            }
            const UnitQuantity q = unit->token->q;
            appendSigned(out, inLanguage(convertedLiteral(first->value, q), language), sign > 1);
            if (secondStart != std::string_view::npos) {
                const std::string_view secondText = piece.substr(secondStart, end - secondStart);
                out += separatorText;
                if (const auto second = numericString(secondPlain); second && secondPlain != "-") {
                    appendSigned(out, inLanguage(convertedLiteral(second->value, q), language),
                                 secondText.starts_with(minusSign));
                } else {
                    out += secondText; // a lone sign stays as written
                }
            }
            out += ' ';
            appendLabel(out, *unit->token, language, piece.substr(end + unit->length));
            i = end + unit->length;
            continue;
        }
        // A unit word standing alone after "(" or ", " names the unit of a column or field.
        if (i > 0 &&
            (piece[i - 1] == '(' || (piece[i - 1] == ' ' && i >= 2 && piece[i - 2] == ','))) {
            const Token* token = matchToken(piece.substr(i), language);
            if (token && token->q != UnitQuantity::gasVolume && !keepsPressure(token->q, ppO2)) {
                out += imperialLabel(token->q, language);
                i += token->text.size();
                continue;
            }
        }
        const std::size_t len = decodeAt(piece, i).length;
        out.append(piece, i, len);
        i += len;
    }
}

std::optional<std::size_t> capacityArgument(int id) {
    for (const auto& entry : capacityArgs) {
        if (entry.id == id) {
            return entry.argument;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<UnitMatch> unitPrefix(std::string_view text, std::string_view language) {
    std::size_t skipped = 0;
    if (text.starts_with(' ')) {
        skipped = 1;
    } else if (text.starts_with(noBreakSpace)) {
        skipped = noBreakSpace.size();
    }
    const Token* token = matchToken(text.substr(skipped), language);
    if (!token) {
        return std::nullopt;
    }
    return UnitMatch{token, skipped + token->text.size()};
}

std::optional<UnitQuantity> pairedUnit(std::string_view text, std::string_view language) {
    if (!text.starts_with("/{")) {
        return std::nullopt;
    }
    const std::size_t close = text.find('}', 2);
    if (close == std::string_view::npos || close == 2) {
        return std::nullopt;
    }
    for (std::size_t i = 2; i < close; ++i) {
        if (!isAsciiDigit(text[i])) {
            return std::nullopt;
        }
    }
    const auto unit = unitPrefix(text.substr(close + 1), language);
    if (!unit) {
        return std::nullopt;
    }
    return unit->token->q;
}

std::optional<Numeric> numericString(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const CodePoint cp = decodeAt(text, begin);
        if (!isWhiteSpace(cp.value)) {
            break;
        }
        begin += cp.length;
    }
    while (end > begin) {
        const std::size_t start = previousStart(text, end);
        if (start < begin || !isWhiteSpace(decodeAt(text, start).value)) {
            break;
        }
        end = start;
    }
    std::string plain;
    plain.reserve(end - begin);
    for (std::size_t i = begin; i < end;) {
        const CodePoint cp = decodeAt(text, i);
        i += cp.length;
        if (cp.value == ',') {
            plain += '.';
        } else if (cp.value == 0x2212) {
            plain += '-';
        } else if (cp.value == '.' || cp.value == '-' || cp.value == '+' ||
                   (cp.value < 0x80 && isAsciiDigit(static_cast<char>(cp.value)))) {
            plain += static_cast<char>(cp.value);
        } else {
            // Other characters, and digits of other scripts, do not read as a number.
            return std::nullopt;
        }
    }
    if (plain.empty()) {
        return std::nullopt;
    }
    const auto value = parseDouble(plain);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    const std::size_t point = plain.find('.');
    const int decimals = point == std::string::npos ? 0 : int(plain.size() - point - 1);
    return Numeric{*value, decimals};
}

std::optional<Numeric> numeric(const TextArg& arg) {
    switch (arg.kind()) {
    case TextArg::Kind::text:
        return numericString(arg.text());
    case TextArg::Kind::integer:
        return Numeric{static_cast<double>(arg.integer()), 0};
    case TextArg::Kind::float64:
        if (!std::isfinite(arg.number())) {
            return std::nullopt;
        }
        return Numeric{arg.number(), arg.number() == std::trunc(arg.number()) ? 0 : 1};
    case TextArg::Kind::float32:
        if (!std::isfinite(arg.number())) {
            return std::nullopt;
        }
        return Numeric{arg.number(), 1};
    }
    return std::nullopt;
}

std::string convertedArg(double value, int decimals, UnitQuantity q) {
    const double shown = display(value, q, UnitSystem::imperial);
    const double magnitude = std::fabs(shown);
    int digits = 0;
    switch (q) {
    case UnitQuantity::gasVolume:
        digits = magnitude < 100 ? 1 : 0;
        break;
    case UnitQuantity::gasRate:
        digits = defaultDigits(q, shown, UnitSystem::imperial);
        break;
    case UnitQuantity::pressureRate:
        digits = magnitude < 10 ? 1 : 0;
        break;
    case UnitQuantity::depth:
        digits = magnitude < 10 && decimals > 0 ? 1 : 0;
        break;
    case UnitQuantity::speed:
    case UnitQuantity::pressure:
    case UnitQuantity::temperature:
        digits = 0;
        break;
    }
    return digits == 0 ? integerText(shown) : writtenFixedText(shown, digits);
}

std::string convertedLiteral(double value, UnitQuantity q) {
    switch (q) {
    case UnitQuantity::depth:
    case UnitQuantity::speed: {
        // Stop depths on the 3 m grid become the 10 ft grid.
        if (value > 0 && value <= 60 && std::fmod(value, 3.0) == 0) {
            return integerText(value / 3.0 * 10.0);
        }
        const double feet = value * feetPerMetre;
        return integerText(std::fabs(feet) >= 12 ? roundHalfAway(feet / 5.0) * 5.0 : feet);
    }
    case UnitQuantity::pressure: {
        const double psi = value * psiPerBar;
        return integerText(std::fabs(psi) >= 100 ? roundHalfAway(psi / 50.0) * 50.0 : psi);
    }
    case UnitQuantity::gasVolume:
    case UnitQuantity::gasRate:
    case UnitQuantity::pressureRate:
    case UnitQuantity::temperature:
        return convertedArg(value, 0, q);
    }
    return convertedArg(value, 0, q);
}

bool isPpO2Context(std::string_view raw) {
    return raw.find("ppO") != std::string_view::npos ||
           raw.find("pO\u2082") != std::string_view::npos || raw.starts_with("SP") ||
           raw.find(" SP ") != std::string_view::npos;
}

std::string literal(std::string_view piece, std::string_view language, bool ppO2) {
    std::string out;
    out.reserve(piece.size() + 8);
    appendLiteral(out, piece, language, ppO2);
    return out;
}

} // namespace detail

std::string renderImperial(std::string_view language, int id, std::string_view raw, TextArgs args) {
    using namespace detail;
    for (int untouched : untouchedIds) {
        if (id == untouched) {
            return I18n::substitute(raw, args);
        }
    }
    const bool ppO2 = isPpO2Context(raw);
    const auto capacity = capacityArgument(id);

    if (args.empty()) {
        if (const auto unit = unitPrefix(raw, language); unit && unit->length == raw.size()) {
            return imperialLabel(unit->token->q, language);
        }
    }

    std::string out;
    out.reserve(raw.size() + 16);
    std::size_t cursor = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t brace = raw.find('{', pos);
        if (brace == std::string_view::npos) {
            break;
        }
        std::size_t close = brace + 1;
        while (close < raw.size() && isAsciiDigit(raw[close])) {
            ++close;
        }
        if (close == brace + 1 || close >= raw.size() || raw[close] != '}') {
            pos = brace + 1;
            continue;
        }
        const std::string_view digits = raw.substr(brace + 1, close - brace - 1);
        const std::size_t end = close + 1;
        const auto k = placeholderNumber(digits);
        if (!k || brace < cursor) {
            // Not a usable number: the placeholder stays part of the wording.
            pos = end;
            continue;
        }
        appendLiteral(out, raw.substr(cursor, brace - cursor), language, ppO2);
        const std::string_view rest = raw.substr(end);
        // A placeholder without its argument is left out; its unit word stays in the wording.
        const TextArg* arg = *k < args.size() ? &args[static_cast<std::size_t>(*k)] : nullptr;
        const bool isCapacity = arg && capacity && *capacity == *k;
        cursor = end;
        pos = end;
        if (!arg) {
            continue;
        }
        if (!isCapacity) {
            if (const auto unit = unitPrefix(rest, language)) {
                const auto value = numeric(*arg);
                const UnitQuantity q = unit->token->q;
                if (value && !(keepsPressure(q, ppO2) && std::fabs(value->value) < 5)) {
                    out += inLanguage(convertedArg(value->value, value->decimals, q), language);
                    if (rest.starts_with(' ')) {
                        out += ' ';
                    } else if (rest.starts_with(noBreakSpace)) {
                        out += noBreakSpace;
                    } else {
                        out += ' ';
                    }
                    appendLabel(out, *unit->token, language, rest.substr(unit->length));
                    cursor = end + unit->length;
                    pos = cursor;
                    continue;
                }
            }
        }
        if (isCapacity) {
            out += arg->plain();
        } else if (const auto paired = pairedUnit(rest, language)) {
            const auto value = numeric(*arg);
            if (value && !(keepsPressure(*paired, ppO2) && std::fabs(value->value) < 5)) {
                out += inLanguage(convertedArg(value->value, value->decimals, *paired), language);
            } else {
                out += arg->plain();
            }
        } else {
            out += arg->plain();
        }
    }
    appendLiteral(out, raw.substr(cursor), language, ppO2);
    return WaterDensityUnits::imperialText(out, language);
}

} // namespace ostrakel::Units
