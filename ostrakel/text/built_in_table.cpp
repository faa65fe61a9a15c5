// Text tables written into the program: one text per language for each identifier.
#include "ostrakel/text/built_in_table.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel {

// Spreads each row over one map per language, pairing texts with `I18n::languages` by position, so
// both must keep the same order. A repeated identifier keeps the text of its first row, because
// `emplace` does not overwrite.
BuiltInTable::BuiltInTable(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < I18n::languages.size(); ++i) {
            table_[std::string(I18n::languages[i].code)].emplace(row.id, row.texts[i]);
        }
    }
}

std::string BuiltInTable::text(std::string_view id, std::string_view language) const {
    for (const std::string_view code : {language, std::string_view("en")}) {
        const auto texts = table_.find(code);
        // An unknown language code is no error: the loop goes on to English.
        if (texts == table_.end()) {
            continue;
        }
        const auto it = texts->second.find(id);
        if (it != texts->second.end()) {
            return it->second;
        }
    }
    return std::string(id);
}

} // namespace ostrakel
