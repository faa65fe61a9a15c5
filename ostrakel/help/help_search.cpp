// Glossary search: terms found by their names in three languages and by their definitions.
#include "ostrakel/help/help_text.hpp"

#include "ostrakel/util/text_case.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace ostrakel::HelpText {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, i)) {
        out.append(text, i, at - i);
        out.append(to);
        i = at + from.size();
    }
    out.append(text, i);
    text = std::move(out);
}

bool kept(UChar32 c) {
    if (c == 0x20) {
        return true;
    }
    switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
        return true;
    default:
        return false;
    }
}

/// The folded, non-empty pieces of a name text split at commas, slashes and parentheses.
void addNames(std::vector<std::string>& names, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',' || text[i] == '/' || text[i] == '(' ||
            text[i] == ')') {
            if (auto piece = fold(text.substr(start, i - start)); !piece.empty()) {
                names.push_back(std::move(piece));
            }
            start = i + 1;
        }
    }
}

} // namespace

std::string fold(std::string_view text) {
    std::string lower = lowerCased(text);
    replaceAll(lower, "ё", "е");
    replaceAll(lower, "₂", "2");
    replaceAll(lower, "₀", "0");

    std::string out;
    out.reserve(lower.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lower.data());
    const auto length = static_cast<std::int64_t>(lower.size());
    std::int64_t i = 0;
    while (i < length) {
        const std::int64_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !kept(c)) {
            continue;
        }
        if (c == 0x20 && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

std::vector<Term> Catalog::search(std::string_view query, std::string_view language) const {
    const std::string q = fold(query);
    std::vector<Term> all;
    all.reserve(glossary_.size());
    for (const auto& entry : glossary_) {
        all.push_back(*term(entry.first, language));
    }
    if (q.empty()) {
        return all;
    }

    std::vector<std::vector<std::string>> names(all.size());
    std::vector<bool> first(all.size(), false);
    std::set<std::string, std::less<>> firstIds;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Term& t = all[i];
        const std::string prefix = "g." + t.id;
        addNames(names[i], t.term);
        addNames(names[i], t.aliases);
        for (const std::string_view code : {std::string_view("ru"), std::string_view("en")}) {
            addNames(names[i], render(code, prefix + ".term", {}));
            addNames(names[i], render(code, prefix + ".aliases", {}));
        }
        for (const auto& name : names[i]) {
            if (name.starts_with(q)) {
                first[i] = true;
                firstIds.insert(t.id);
                break;
            }
        }
    }

    std::vector<Term> result;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (first[i]) {
            result.push_back(all[i]);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (firstIds.contains(all[i].id)) {
            continue;
        }
        bool match = fold(all[i].definition).find(q) != std::string::npos;
        for (std::size_t n = 0; !match && n < names[i].size(); ++n) {
            match = names[i][n].find(q) != std::string::npos;
        }
        if (match) {
            result.push_back(all[i]);
        }
    }
    return result;
}

} // namespace ostrakel::HelpText
