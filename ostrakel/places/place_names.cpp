// Place names made comparable across scripts and romanisations.
#include "ostrakel/places/place_names.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <utility>

namespace ostrakel::PlaceNames {

namespace {

// Cyrillic lower-case letters а…я in order, then ё.
constexpr std::array<std::string_view, 32> cyrillic{
    "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "i",   "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "sch", "",  "y", "",  "e", "yu", "ya"};

const std::string_view* latinOf(UChar32 c) {
    static constexpr std::string_view yo = "e";
    if (c >= 0x430 && c <= 0x44F) {
        return &cyrillic[static_cast<std::size_t>(c - 0x430)];
    }
    return c == 0x451 ? &yo : nullptr;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i) {
        out += parts[i];
    }
    return out;
}

std::vector<std::string> looseTokens(std::string_view text) {
    std::vector<std::string> out;
    for (auto& token : tokens(text)) {
        std::string folded = loose(std::move(token));
        if (!folded.empty()) {
            out.push_back(std::move(folded));
        }
    }
    return out;
}

} // namespace

std::vector<std::string> tokens(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return {};
    }
    icu::UnicodeString decomposed =
        nfd->normalize(icu::UnicodeString::fromUTF8(
                           icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()))),
                       status);
    if (U_FAILURE(status)) {
        return {};
    }
    decomposed.toLower(icu::Locale::getRoot());
    std::vector<std::string> out;
    std::string current;
    const auto end = [&] {
        if (!current.empty()) {
            out.push_back(std::move(current));
            current.clear();
        }
    };
    for (std::int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (const std::string_view* latin = latinOf(c)) {
            current += *latin;
            continue;
        }
        switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER: {
            icu::UnicodeString one(c);
            one.toUTF8String(current);
            break;
        }
        case U_NON_SPACING_MARK:
            break;
        default:
            end();
        }
    }
    end();
    return out;
}

std::string loose(std::string token) {
    static constexpr std::pair<std::string_view, std::string_view> steps[] = {
        {"sch", "s"}, {"sh", "s"}, {"ch", "c"}, {"zh", "z"}, {"kh", "h"}, {"ts", "c"}, {"ya", "a"},
        {"ia", "a"},  {"yu", "u"}, {"iu", "u"}, {"yo", "o"}, {"ye", "e"}, {"iy", "ii"}};
    for (const auto& [from, to] : steps) {
        std::string out;
        for (std::size_t at = 0; at < token.size();) {
            if (token.compare(at, from.size(), from) == 0) {
                out += to;
                at += from.size();
            } else {
                out += token[at++];
            }
        }
        token = std::move(out);
    }
    return token;
}

bool matches(const std::vector<std::string>& names, std::string_view query) {
    const std::vector<std::string> queryTokens = looseTokens(query);
    const std::string compact = joined(queryTokens, 0);
    if (icu::UnicodeString::fromUTF8(compact).countChar32() < 2) {
        return false;
    }
    for (const auto& name : names) {
        const std::vector<std::string> nameTokens = looseTokens(name);
        if (nameTokens.empty()) {
            continue;
        }
        const bool everyPrefix =
            std::all_of(queryTokens.begin(), queryTokens.end(), [&](const std::string& q) {
                return std::any_of(nameTokens.begin(), nameTokens.end(),
                                   [&](const std::string& t) { return t.starts_with(q); });
            });
        if (everyPrefix) {
            return true;
        }
        for (std::size_t from = 0; from < nameTokens.size(); ++from) {
            if (joined(nameTokens, from).starts_with(compact)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace ostrakel::PlaceNames
