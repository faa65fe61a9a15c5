// The drafts of recognised insurance and card texts.
#include "ostrakel/cert/document_parser.hpp"

#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"
#include "ostrakel/util/text_join.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace ostrakel::DocumentParser {

namespace {

template <class T> int present(const std::optional<T>& field) {
    return field ? 1 : 0;
}

std::string trimmed(std::string_view text) {
    return Patterns::replaceAll(R"(\A\s+|\s+\z)", text, "");
}

// Walks whole code points, so a character outside the basic plane is not split into surrogates.
// Any character with a Unicode numeric value counts, so "½" passes as well as "7".
bool hasNumeric(std::string_view text) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    for (std::int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        if (u_getNumericValue(u.char32At(i)) != U_NO_NUMERIC_VALUE) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> cleanLines(std::string_view text) {
    std::string unified(text);
    // A "\r\n" ending becomes two line feeds; the empty piece between them is dropped below with
    // the other blank lines.
    std::replace(unified.begin(), unified.end(), '\r', '\n');
    std::vector<std::string> lines;
    for (auto& piece : Patterns::split("\n", unified)) {
        auto line = Patterns::replaceAll(R"(\A[\p{Zs}\t]+|[\p{Zs}\t]+\z)", piece, "");
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// White space is collapsed first, so the outer pass needs to strip only plain spaces, dots, commas
// and semicolons. Marks inside the name stay: " J.  Reef ., " becomes "J. Reef".
std::string tidyName(std::string_view name) {
    return Patterns::replaceAll(R"(\A[ .,;]+|[ .,;]+\z)", Patterns::replaceAll(R"(\s+)", name, " "),
                                "");
}

/// The clean lines of a recognised text and the text they make joined by line feeds; every
/// pattern searches the joined text, never the raw input. None for a text that defeats the
/// step limit.
struct CleanText {
    std::vector<std::string> lines;
    std::string all;
};

std::optional<CleanText> cleanText(std::string_view text) {
    try {
        CleanText clean{cleanLines(text), {}};
        // Blank lines are already gone here, so a pattern that crosses one line feed reaches the
        // next line that holds text.
        clean.all = joinText(clean.lines, "\n");
        return clean;
    } catch (const PatternTimeoutError&) {
        return std::nullopt;
    }
}

// Declared ahead because `capture` needs it for its `refused` test.
bool occurs(std::string_view pattern, std::string_view text);

/// The first trimmed, non-empty capture 1 of the patterns in order (and their matches in text
/// order); `numeric` asks for a numeric character in it, and a capture `refused` matches is
/// passed over.
std::optional<std::string> capture(std::initializer_list<std::string_view> patterns,
                                   std::string_view text, bool numeric = false,
                                   std::string_view refused = {}) {
    for (const auto pattern : patterns) {
        try {
            // A rejected match does not end the search. With `numeric` set, "Policy holder" offers
            // "holder", which has no digit, and the search goes on to a later "Policy number:
            // AB1234". A later pattern is tried only when the earlier one gave no acceptable
            // value, wherever in the text it would match.
            for (const auto& m : Patterns::allMatches(pattern, text)) {
                if (m.groups.size() < 2 || !m.groups[1]) {
                    continue;
                }
                auto value = trimmed(*m.groups[1]);
                if (!value.empty() && (!numeric || hasNumeric(value)) &&
                    (refused.empty() || !occurs(refused, value))) {
                    return value;
                }
            }
        } catch (const PatternTimeoutError&) {
            // A pattern this text defeats gives nothing; the next one may still answer.
        }
    }
    return std::nullopt;
}

// A timeout counts as no match. Where the pattern is used to exclude something, as `refused` in
// `capture` or `otherFieldLine`, the text is therefore kept.
bool occurs(std::string_view pattern, std::string_view text) {
    try {
        return Patterns::find(pattern, text);
    } catch (const PatternTimeoutError&) {
        return false;
    }
}

std::optional<std::string> tidied(std::optional<std::string> name) {
    if (name) {
        auto tidy = tidyName(*name);
        if (tidy.empty()) {
            // A name made only of spaces and punctuation becomes absent, so it is not counted as a
            // field and a later fallback can still fill it.
            return std::nullopt;
        }
        return tidy;
    }
    return name;
}

// Takes the earliest entry whose context matches. Entries are not used up, so two fields with
// different patterns can receive the same date.
std::optional<Date> firstDated(const std::vector<DatedLine>& dated, std::string_view pattern) {
    for (const auto& entry : dated) {
        if (occurs(pattern, entry.context)) {
            return entry.date;
        }
    }
    return std::nullopt;
}

/// Level names found on a line of their own when no label names the level. Real cards say
/// "cave" where the planner says Vizu.
constexpr std::array<std::string_view, 22> levelNames{
    "technical cave diver",
    "cave diver",
    "advanced open water",
    "open water diver",
    "rescue diver",
    "divemaster",
    "dive master",
    "advanced nitrox",
    "decompression procedures",
    "extended range",
    "trimix",
    "advanced trimix",
    "full cave",
    "intro to cave",
    "cavern",
    "sidemount",
    "ccr",
    "rebreather",
    "instructor",
    "nitrox",
    "deep diver",
    "wreck",
};

/// The words that open another field's value rather than a level: "Certification date",
/// "Course number", "Level: Instructor No. 1234".
constexpr std::string_view notALevel =
    R"((?i)^(?:date|dated|number|no\b|no\.|num\b|id\b|card\b|issued?|expir\w*|valid|renew\w*|complet\w*|instructor\s*(?:no|number|#|№)|дата|номер|выдан\w*|действ\w*))";

/// A line that carries another field's label: its words are that field's, never a level.
constexpr std::string_view otherFieldLine =
    R"((?i)^(?:trainer|instructor|инструктор|facility|dive ?cent(?:er|re)|store|school|дайв-?центр|name|diver name|holder|фио)\b[^\n]{0,12}?[:：])";

/// The lines that speak of the instructor: the numbers on them are the instructor's own.
constexpr std::string_view instructorLine =
    R"((?i)\b(?:trainer|instructor|instr\.?|инструктор\w*)(?:\b|\s|$))";

/// The instructor's own number: "Instructor No. 245871", "Instructor #: 5512", "Инструктор № 4471".
constexpr std::string_view instructorNumber =
    R"((?i)\b(?:trainer|instructor|instr\.?|инструктор\w*)\s*[:：]?\s*(?:no\.?|number|num\.?|#|№|id)\s*[:：#]?\s*([A-Z0-9][A-Z0-9\-/]{2,}))";

/// Cyrillic capitals drawn as Latin ones; recognition in several languages mixes them into
/// Latin codes ("2105ZX4471" read with a Cyrillic Х).
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> latinLookalikes{{
    {"А", "A"}, {"В", "B"}, {"Е", "E"}, {"К", "K"}, {"М", "M"}, {"Н", "H"}, {"О", "O"}, {"Р", "P"},
    {"С", "C"}, {"Т", "T"}, {"У", "Y"}, {"Х", "X"}, {"а", "A"}, {"в", "B"}, {"е", "E"}, {"к", "K"},
    {"м", "M"}, {"н", "H"}, {"о", "O"}, {"р", "P"}, {"с", "C"}, {"т", "T"}, {"у", "Y"}, {"х", "X"},
}};

/// A card number with its Cyrillic look-alikes written as the Latin letters they stand for:
/// numbers are Latin letters and digits.
std::optional<std::string> latinNumber(std::optional<std::string> number) {
    // Replaces both cases of a look-alike with the Latin capital; Latin letters already there keep
    // their case. An absent number passes through unchanged.
    if (number) {
        for (const auto& [cyrillic, latin] : latinLookalikes) {
            // The search resumes behind the inserted letter. The offset uses the Latin length
            // because the two-byte Cyrillic letter has just shrunk to one byte.
            for (auto at = number->find(cyrillic); at != std::string::npos;
                 at = number->find(cyrillic, at + latin.size())) {
                number->replace(at, cyrillic.size(), latin);
            }
        }
    }
    return number;
}

// A plain substring test in lower case, without word boundaries: "Advanced Trimix Diver" matches
// through "trimix". The order of `levelNames` does not affect the answer.
bool namesLevel(std::string_view line) {
    const std::string lower = lowerCased(line);
    return std::any_of(levelNames.begin(), levelNames.end(),
                       [&](auto name) { return lower.find(name) != std::string::npos; });
}

} // namespace

int InsuranceDraft::fieldCount() const {
    return present(provider) + present(plan) + present(policyNumber) + present(holderName) +
           present(emergencyPhone) + present(validFrom) + present(validTo);
}

// Guessed values count the same as labelled ones; only `CertificationReading::guessed` tells them
// apart.
int CertificationDraft::fieldCount() const {
    return present(agency) + present(level) + present(number) + present(holderName) +
           present(issueDate) + present(expirationDate) + present(instructor) + present(diveCenter);
}

// Each field is searched for on its own, so one that is not found does not stop the others.
// Labelled values come from the joined text, the emergency number from single lines, and the
// validity from dates with their context.
InsuranceDraft insurance(std::string_view text) {
    InsuranceDraft draft;
    const auto clean = cleanText(text);
    if (!clean) {
        return draft;
    }
    const auto& lines = clean->lines;
    const std::string& all = clean->all;

    const std::string low = lowerCased(all);
    // The word boundaries keep "danger" from naming the provider. Named providers are tested
    // before the general words below, since their documents may say "policy" too and would
    // otherwise end up as `other`.
    if (low.find("divers alert network") != std::string::npos || occurs(R"(\bdan\b)", low)) {
        draft.provider = InsuranceProvider::dan;
    } else if (low.find("diveassure") != std::string::npos ||
               low.find("dive assure") != std::string::npos) {
        draft.provider = InsuranceProvider::diveassure;
    } else if (low.find("insur") != std::string::npos || low.find("страхов") != std::string::npos ||
               low.find("policy") != std::string::npos || low.find("полис") != std::string::npos) {
        draft.provider = InsuranceProvider::other;
        // No label is looked for: the first line of 3 to 60 characters without a numeric one is
        // taken as the name. A line such as "Policy 12345" is passed over.
        for (const auto& line : lines) {
            const auto length = graphemeCount(line);
            if (length >= 3 && length <= 60 && !hasNumeric(line)) {
                draft.providerName = line;
                break;
            }
        }
    }

    // The first pattern needs a document word and accepts four characters or more; the second
    // makes do with a bare number sign or "No." and asks for five. Either value must hold a
    // numeric character, or ordinary words after "policy" would pass.
    draft.policyNumber = capture(
        {R"((?i)\b(?:policy|certificate|member(?:ship)?|contract|полис|сертификат|договор)\s*(?:no\.?|number|num\.?|#|№|id)?\b\s*[:：]?\s*([A-Z0-9][A-Z0-9\-/]{3,}))",
         R"((?i)\b(?:no\.?|number|№|#)\s*[:：]?\s*([A-Z0-9][A-Z0-9\-/]{4,}))"},
        all, true);
    // The value may start on the line below the label, since white space after the colon can
    // include a line feed. It ends at the next colon or line end.
    draft.holderName = tidied(capture(
        {R"((?i)(?:insured(?: person)?|policy ?holder|member(?: name)?|name of (?:the )?(?:insured|member)|застрахованн\w+|фио|name)\s*[:：]\s*([A-ZА-ЯЁ][^\n:]{2,60}))"},
        all));
    // Without a labelled plan, a tier word opens the value, followed by up to 30 characters of its
    // line: "Your Gold cover 2024" gives "Gold cover 2024".
    draft.plan = capture(
        {R"((?i)(?:plan|program(?:me)?|cover(?:age)? (?:level|type)|тариф|программа)\s*[:：]\s*([^\n]{2,60}))",
         R"((?i)\b((?:enhanced|preferred|master|guardian|standard|basic|silver|gold|platinum|premium|pro|plus)\b[^\n]{0,30}))"},
        all);

    for (const auto& line : lines) {
        if (occurs(R"((?i)emergen|hotline|assistance|24/7|24 h|экстрен|горяч|помощ)", line)) {
            // A matching line without a telephone number does not stop the search; a later one may
            // still carry it.
            if (auto number = phone(line)) {
                draft.emergencyPhone = std::move(number);
                break;
            }
        }
    }
    if (!draft.emergencyPhone) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (occurs(R"((?i)emergen|hotline|assistance|экстрен|горяч)", lines[i])) {
                // Second pass, for a heading with the number beneath it. Only the first matching
                // heading and the one line after it are tried; if that line has no number, the
                // field stays absent.
                if (i + 1 < lines.size()) {
                    draft.emergencyPhone = phone(lines[i + 1]);
                }
                break;
            }
        }
    }

    const auto dated = datesWithContext(lines);
    draft.validFrom = firstDated(
        dated, R"((?i)from|effective|start|begin|issued|valid from|с\b|начал|действует с)");
    draft.validTo = firstDated(
        dated,
        R"((?i)until|expir|through|thru|\bto\b|end|valid (?:until|to|through)|до\b|истек|окончан|действует до)");
    // Fills only the missing ends and leaves a labelled date alone. With three dates and no
    // labels, the earliest becomes the start, the latest the end, and the middle one is ignored.
    if (!draft.validFrom || !draft.validTo) {
        std::vector<Date> sorted;
        for (const auto& entry : dated) {
            sorted.push_back(entry.date);
        }
        std::sort(sorted.begin(), sorted.end());
        if (sorted.size() >= 2) {
            if (!draft.validFrom) {
                draft.validFrom = sorted.front();
            }
            if (!draft.validTo) {
                draft.validTo = sorted.back();
            }
        } else if (sorted.size() == 1 && !draft.validFrom && !draft.validTo) {
            // A single unlabelled date is read as the end of cover. If it already serves as the
            // start, the end stays absent.
            draft.validTo = sorted.front();
        }
    }
    // Start and end are chosen independently, so they can come out reversed; after this step a
    // draft with both has `validFrom` no later than `validTo`.
    if (draft.validFrom && draft.validTo && *draft.validTo < *draft.validFrom) {
        std::swap(draft.validFrom, draft.validTo);
    }
    return draft;
}

CertificationDraft certification(std::string_view text) {
    return readCertification(text).draft;
}

// Labels are tried first, and weaker evidence is used only for what they leave open: the level,
// the holder and the issue date each have a fallback that sets its flag in `guessed`. A text that
// cannot be cleaned returns an empty draft with no flags.
CertificationReading readCertification(std::string_view text) {
    CertificationReading reading;
    CertificationDraft& draft = reading.draft;
    const auto clean = cleanText(text);
    if (!clean) {
        return reading;
    }
    const auto& lines = clean->lines;
    const std::string& all = clean->all;

    const std::string up = upperCased(all);
    constexpr std::array<std::pair<std::string_view, CertificationAgency>, 8> agencies{{
        {"IANTD", CertificationAgency::iantd},
        {"PADI", CertificationAgency::padi},
        {"SSI", CertificationAgency::ssi},
        {"TDI", CertificationAgency::tdi},
        {"SDI", CertificationAgency::sdi},
        {"CMAS", CertificationAgency::cmas},
        {"RAID", CertificationAgency::raid},
        {"NAUI", CertificationAgency::naui},
    }};
    // Table order decides when a card names several agencies, not position in the text: "SDI TDI"
    // gives `tdi`. The word boundaries keep "AFRAID" from matching RAID.
    for (const auto& [name, agency] : agencies) {
        if (occurs("\\b" + std::string(name) + "\\b", up)) {
            draft.agency = agency;
            break;
        }
    }

    // The instructor's lines hold the instructor's number, never the card's.
    std::vector<std::string> cardLines;
    // Only the card number is searched in this reduced text; the other fields still use all lines.
    for (const auto& line : lines) {
        if (!occurs(instructorLine, line)) {
            cardLines.push_back(line);
        }
    }
    // After a label the number needs four digits in a row, with at most one letter before them.
    // The second pattern accepts any code of four or more characters after "#", so the numeric
    // test is what turns down "#ABCD". Look-alikes are allowed in the match and turned into Latin
    // letters afterwards.
    draft.number = latinNumber(capture(
        {R"((?i)\b(?:diver|member(?:ship)?|cert(?:ificate|ification)?|card|student|номер|№|no\.?)\s*(?:no\.?|number|#|№|id)?\s*[:：#]?\s*([A-ZАВЕКМНОРСТУХ]?\d{4,}[A-Z0-9АВЕКМНОРСТУХ\-]*))",
         R"(#\s*([A-Z0-9\-]{4,}))"},
        joinText(cardLines, "\n"), true));

    // The label may stand above its value. In "Certification date: 5 May" the capture is "date",
    // which `notALevel` refuses, and the search moves on to a later "Level: Rescue Diver".
    draft.level = capture(
        {R"((?i)(?:qualified at the level of|level|course|certification|rating|уровень|курс)\s*[:：]?\s*\n?\s*([A-ZА-ЯЁ][A-Za-zА-Яа-яЁё /&\-]{3,60}))"},
        all, false, notALevel);
    if (!draft.level) {
        for (const auto& line : lines) {
            // "Instructor No. 76543" names a rating's word but is the instructor's number.
            if (!namesLevel(line) || occurs(otherFieldLine, line) ||
                occurs(instructorNumber, line)) {
                continue;
            }
            // A longer line is probably running text that mentions a level; it is skipped and the
            // following lines are still tried.
            if (graphemeCount(line) <= 60) {
                draft.level = line;
                reading.guessed.level = true;
                break;
            }
        }
    }

    draft.instructor = tidied(capture(
        {R"((?i)(?:trainer|instructor|инструктор)\s*[:：]\s*([A-ZА-ЯЁ][^\n]{2,60}))"}, all));
    // A number on an instructor line of its own joins the name, or stands for the instructor.
    if (const auto own = latinNumber(capture({instructorNumber}, all, true));
        own && (!draft.instructor || draft.instructor->find(*own) == std::string::npos)) {
        // "Instructor: J. Reef" with a separate "Instructor No. 5512" gives "J. Reef #5512";
        // without a name the result is "#5512". A name that already contains the number is left as
        // it is, so the number is not repeated.
        draft.instructor = draft.instructor ? *draft.instructor + " #" + *own : "#" + *own;
    }
    draft.diveCenter = capture(
        {R"((?i)(?:facility|dive ?cent(?:er|re)|store|school|дайв-?центр)\s*[:：]\s*([^\n]{2,60}))"},
        all);
    draft.holderName = tidied(
        capture({R"((?i)(?:name|diver name|holder|фио)\s*[:：]\s*([A-ZА-ЯЁ][^\n:]{2,60}))"}, all));
    // A first line naming a level is the card's title, not its holder.
    if (!draft.holderName && !lines.empty() && graphemeCount(lines.front()) <= 40 &&
        !namesLevel(lines.front()) &&
        occurs(R"(^[A-ZА-ЯЁ][a-zа-яё]+(?: [A-ZА-ЯЁ][a-zа-яё\-]+){1,2}$)", lines.front())) {
        // The pattern is case-sensitive and wants two or three words, each a capital followed by
        // small letters, so a heading in capitals is not taken for a person.
        draft.holderName = lines.front();
        reading.guessed.holderName = true;
    }

    const auto dated = datesWithContext(lines);
    draft.issueDate = firstDated(
        dated,
        R"((?i)cert(?:\.|ification)? date|certified|issued|issue|date of|complet|дата|выдан)");
    draft.expirationDate =
        firstDated(dated, R"((?i)expir|valid (?:until|to|through)|renew|до\b|истек)");
    // Several dates without a matching label are left unassigned here, unlike in `insurance`,
    // which sorts them into start and end. An expiry date is never guessed.
    if (!draft.issueDate && dated.size() == 1) {
        draft.issueDate = dated.front().date;
        reading.guessed.issueDate = true;
    }
    return reading;
}

} // namespace ostrakel::DocumentParser
