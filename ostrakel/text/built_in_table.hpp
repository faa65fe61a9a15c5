// Text tables written into the program: one text per language for each identifier.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace ostrakel {

/// Languages in the order of `I18n::languages`; every identifier has a text in each.
class BuiltInTable {
public:
    using Texts = std::map<std::string, std::string, std::less<>>;
    using Table = std::map<std::string, Texts, std::less<>>;

    struct Row {
        std::string_view id;
        std::array<std::string_view, 6> texts; ///< ru, en, de, es, zh, zh-Hant
    };

    explicit BuiltInTable(std::initializer_list<Row> rows);

    /// Language code → identifier → text.
    const Table& table() const { return table_; }
    /// The text of `id` in `language`, else in English, else `id` itself.
    std::string text(std::string_view id, std::string_view language) const;

private:
    Table table_;
};

} // namespace ostrakel
