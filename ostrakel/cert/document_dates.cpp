// Dates and telephone numbers in recognised document text.
#include "ostrakel/cert/document_parser.hpp"

#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace ostrakel::DocumentParser {

namespace {

// Finds dates and telephone numbers in recognised text with regular expressions. Date search runs
// three patterns in turn (all digits, day before month word, month word before day), reads the
// captured parts as numbers and lets `makeDate` refuse values out of range. `dates` keeps the
// order in which the patterns found them, whereas `datesWithContext` sorts each line by position
// and pairs each date with the text before it. Match positions are used as UTF-16 offsets into the
// ICU string, not as byte offsets. A pattern timeout is caught in the public searches and does not
// reach their callers.
struct MonthWord {
    std::string_view word;
    int month;
};

// Words are in lower case because `monthOf` lower-cases its input before an exact comparison. The
// array size must equal the number of entries: a shortfall would leave empty words, and these
// would add an empty alternative to the pattern.
constexpr std::array<MonthWord, 36> monthWords{{
    {"january", 1},   {"jan", 1},      {"января", 1},   {"february", 2},  {"feb", 2},
    {"февраля", 2},   {"march", 3},    {"mar", 3},      {"марта", 3},     {"april", 4},
    {"apr", 4},       {"апреля", 4},   {"may", 5},      {"мая", 5},       {"june", 6},
    {"jun", 6},       {"июня", 6},     {"july", 7},     {"jul", 7},       {"июля", 7},
    {"august", 8},    {"aug", 8},      {"августа", 8},  {"september", 9}, {"sep", 9},
    {"sept", 9},      {"сентября", 9}, {"october", 10}, {"oct", 10},      {"октября", 10},
    {"november", 11}, {"nov", 11},     {"ноября", 11},  {"december", 12}, {"dec", 12},
    {"декабря", 12},
}};

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

/// The month alternatives, longest word first so that "sept" wins over "sep".
const std::string& monthAlternatives() {
    static const std::string joined = [] {
        std::vector<std::pair<std::int32_t, std::string_view>> words;
        for (const auto& m : monthWords) {
            // Length is counted in code points, as Cyrillic letters take two bytes in UTF-8:
            // "июля" counts as 4, not 8.
            words.emplace_back(unicode(m.word).countChar32(), m.word);
        }
        std::stable_sort(words.begin(), words.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string out;
        for (const auto& [length, word] : words) {
            if (!out.empty()) {
                out += '|';
            }
            // Words go into the pattern unescaped, so the table may hold only plain letters.
            out += word;
        }
        return out;
    }();
    return joined;
}

std::optional<int> monthOf(const std::string& word) {
    const std::string key = lowerCased(word);
    for (const auto& m : monthWords) {
        if (m.word == key) {
            return m.month;
        }
    }
    return std::nullopt;
}

/// A run of decimal digits of any script read by their values; none past four digits' worth
/// (the patterns allow no more) or for anything that is not a digit.
std::optional<int> integer(const std::optional<std::string>& digits) {
    if (!digits || digits->empty()) {
        return std::nullopt;
    }
    const icu::UnicodeString text = unicode(*digits);
    int value = 0;
    int count = 0;
    for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const std::int32_t digit = u_charDigitValue(text.char32At(i));
        // Stopping at nine digits keeps `value` within an `int`: the largest result is
        // 999,999,999.
        if (digit < 0 || ++count > 9) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

struct DateMatch {
    Date date;
    std::int32_t start;
    std::int32_t end;
};

std::vector<DateMatch> dateMatches(std::string_view text) {
    std::vector<DateMatch> out;
    for (const auto& m :
         Patterns::allMatches(R"(\b(\d{1,4})([./-])(\d{1,2})[./-](\d{1,4})\b)", text)) {
        const auto a = integer(m.groups[1]);
        const auto b = integer(m.groups[3]);
        const auto c = integer(m.groups[4]);
        if (!a || !b || !c) {
            continue;
        }
        std::optional<Date> date;
        // A first number of 32 or more cannot be a day, so it is taken as the year: "2021-03-04"
        // is 4 March 2021. When neither end reaches 32, as in "05/06/21", no year can be told and
        // the match is skipped.
        if (*a >= 32) {
            date = makeDate(*a, *b, *c);
        } else if (*c < 32) {
            continue;
        } else if ((m.groups[2] == "/" && *a <= 12) || (*a <= 12 && *b >= 13)) {
            // Month first, either because a slash separates the numbers or because the second is
            // too big for a month: "03/04/2021" is 4 March and "03-25-2021" is 25 March.
            // "03.04.2021" and "25/03/2021" go to the day-first branch below.
            date = makeDate(*c, *a, *b);
            if (!date) {
                date = makeDate(*c, *b, *a);
            }
        } else {
            date = makeDate(*c, *b, *a);
        }
        if (date) {
            out.push_back({*date, m.start, m.end});
        }
    }
    const std::string& months = monthAlternatives();
    // Takes forms such as "5 Jan. 2021" and "5-Jan-2021"; the year needs four digits.
    for (const auto& m : Patterns::allMatches(
             "(?i)\\b(\\d{1,2})(?:\\s+|-)(" + months + ")\\.?,?(?:\\s+|-)(\\d{4})\\b", text)) {
        const auto day = integer(m.groups[1]);
        const auto month = m.groups[2] ? monthOf(*m.groups[2]) : std::nullopt;
        const auto year = integer(m.groups[3]);
        if (day && month && year) {
            if (const auto date = makeDate(*year, *month, *day)) {
                out.push_back({*date, m.start, m.end});
            }
        }
    }
    for (const auto& m :
         Patterns::allMatches("(?i)\\b(" + months + ")\\.?\\s+(\\d{1,2}),?\\s+(\\d{4})\\b", text)) {
        const auto month = m.groups[1] ? monthOf(*m.groups[1]) : std::nullopt;
        const auto day = integer(m.groups[2]);
        const auto year = integer(m.groups[3]);
        if (day && month && year) {
            if (const auto date = makeDate(*year, *month, *day)) {
                out.push_back({*date, m.start, m.end});
            }
        }
    }
    return out;
}

std::int32_t numericCount(std::string_view text) {
    const icu::UnicodeString u = unicode(text);
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        if (u_getNumericValue(u.char32At(i)) != U_NO_NUMERIC_VALUE) {
            ++count;
        }
    }
    return count;
}

} // namespace

// Years run from 1950 to 2100. The day is added to the first of the month, so one past the month's
// end runs on: 31 February 2021 gives 3 March. Noon UTC keeps the calendar day the same in time
// zones less than 12 hours away.
std::optional<Date> makeDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1950 || year > 2100) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const sys_days first{std::chrono::year{year} /
                         std::chrono::month{static_cast<unsigned>(month)} / std::chrono::day{1}};
    const auto noon = first + days{day - 1} + hours{12};
    return Date::fromSecondsSince1970(
        static_cast<double>(duration_cast<seconds>(noon.time_since_epoch()).count()));
}

std::vector<Date> dates(std::string_view text) {
    std::vector<Date> out;
    try {
        for (const auto& m : dateMatches(text)) {
            out.push_back(m.date);
        }
    } catch (const PatternTimeoutError&) {
        // A text that defeats the step limit gives what was found before it.
    }
    return out;
}

std::vector<DatedLine> datesWithContext(const std::vector<std::string>& lines) {
    std::vector<DatedLine> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<DateMatch> matches;
        try {
            matches = dateMatches(lines[i]);
        } catch (const PatternTimeoutError&) {
            // Only this line's dates are lost; its text can still serve as context for the next
            // line.
            continue;
        }
        // Matches arrive grouped by pattern, but the context slices below need them from left to
        // right.
        std::stable_sort(matches.begin(), matches.end(),
                         [](const DateMatch& a, const DateMatch& b) { return a.start < b.start; });
        const icu::UnicodeString line = unicode(lines[i]);
        std::int32_t p = 0;
        for (std::size_t j = 0; j < matches.size(); ++j) {
            std::string context;
            // When a match starts at or before the end of the previous one, its context stays
            // empty.
            if (matches[j].start > p) {
                line.tempSubStringBetween(p, matches[j].start).toUTF8String(context);
            }
            // Only the first date of a line also gets the line above, for labels printed over
            // their value. "Issued" followed by "01.02.2020 - 01.02.2022" gives the contexts
            // "Issued " and " - ".
            if (i != 0 && j == 0) {
                context = lines[i - 1] + " " + context;
            }
            out.push_back({matches[j].date, std::move(context)});
            p = matches[j].end;
        }
    }
    return out;
}

// Returns the first candidate that passes, or nothing, also after a pattern timeout.
std::optional<std::string> phone(std::string_view text) {
    try {
        for (const auto& m : Patterns::allMatches(R"((\+?\d[\d\s().\-]{6,}\d))", text)) {
            if (!m.groups[1]) {
                continue;
            }
            const std::string& candidate = *m.groups[1];
            const std::int32_t digits = numericCount(candidate);
            // A date such as "01.02.2020" has eight digits and would pass the count, so candidates
            // that are wholly date-shaped are refused as well.
            if (digits < 7 || digits > 15 ||
                Patterns::find(R"(^\d{1,4}[./-]\d{1,2}[./-]\d{1,4}$)", candidate)) {
                continue;
            }
            // The inner call runs first and turns each run of white space, line breaks included,
            // into one space.
            return Patterns::replaceAll(R"(\A[\p{Zs}\t]+|[\p{Zs}\t]+\z)",
                                        Patterns::replaceAll(R"(\s+)", candidate, " "), "");
        }
    } catch (const PatternTimeoutError&) {
    }
    return std::nullopt;
}

} // namespace ostrakel::DocumentParser
