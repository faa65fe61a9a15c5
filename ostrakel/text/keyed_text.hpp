// A keyed text table: texts by language and key, with numbered placeholders.
#pragma once

#include "ostrakel/text/text_arg.hpp"

#include <map>
#include <string>
#include <string_view>

namespace ostrakel {

/// Texts by language code and key. Lookups never fail: a key the language lacks falls back to
/// English, then Russian, then the key itself.
class KeyedText {
public:
    using Texts = std::map<std::string, std::string, std::less<>>;
    using Table = std::map<std::string, Texts, std::less<>>;

    KeyedText() = default;
    KeyedText(Table table, std::string language)
        : table_(std::move(table)), language_(std::move(language)) {}

    /// Every top-level member of a JSON object whose value is an object becomes a language
    /// holding that object's text members; other members (a schema, a key list) are skipped.
    /// Text that is not a JSON object gives an empty table. Never throws.
    static KeyedText fromJson(std::string_view json, std::string language);

    const Table& table() const { return table_; }
    /// The language `pick` and `render` use.
    const std::string& language() const { return language_; }

    bool has(std::string_view language, std::string_view key) const;

    std::string pick(std::string_view key) const { return pickIn(language_, key); }
    std::string pickIn(std::string_view language, std::string_view key) const;

    /// `pick` with every {n} replaced by argument n; a placeholder without an argument is left
    /// out.
    std::string render(std::string_view key, TextArgs args) const {
        return renderIn(language_, key, args);
    }
    std::string renderIn(std::string_view language, std::string_view key, TextArgs args) const;

private:
    const std::string* find(std::string_view language, std::string_view key) const;

    Table table_;
    std::string language_;
};

} // namespace ostrakel
