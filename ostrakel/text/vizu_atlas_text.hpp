// Keyed text tables: for each language, text key → text with numbered placeholders.
#pragma once

#include "ostrakel/text/text_arg.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ostrakel {

class ResourceBundle;

/// One keyed text table and the language its lookups use first. Immutable: copies share the
/// table, so `with` is cheap. Lookups never fail; a key no language holds renders as itself.
class VizuAtlasText {
public:
    using LanguageTable = std::map<std::string, std::string, std::less<>>;
    using Table = std::map<std::string, LanguageTable, std::less<>>;

    /// An empty table with the language "ru".
    VizuAtlasText();
    VizuAtlasText(Table table, std::string language);

    /// Every language of a table file: each top-level member whose value is an object of texts.
    /// Any other member ("keys", "schema", a language with one value that is not a text) is
    /// skipped; bytes that are not a JSON object give an empty table.
    static VizuAtlasText fromData(std::string_view data, std::string language);
    /// The table of resource `resourceName`.json of the process's bundle with the language "ru";
    /// a missing or unreadable resource gives an empty table.
    static VizuAtlasText load(std::string_view resourceName);
    static VizuAtlasText load(const ResourceBundle& bundle, std::string_view resourceName);

    const Table& table() const { return *table_; }
    const std::string& language() const { return language_; }
    /// The same table with another language.
    VizuAtlasText with(std::string language) const;

    /// The raw text of `key`: in `language()`, else "en", else "ru", else the key itself. An
    /// empty text is a text: it does not fall back.
    std::string pick(std::string_view key) const;
    /// `pick` with its placeholders "{n}" filled; a placeholder without its argument (or with
    /// digits beyond a 64-bit integer) is removed.
    std::string render(std::string_view key, TextArgs args) const;
    template <class... A> std::string operator()(std::string_view key, const A&... args) const {
        return renderIn(language_, key, args...);
    }

    /// `pick` and `render` in the given language instead of `language()`.
    std::string pickIn(std::string_view language, std::string_view key) const;
    std::string renderIn(std::string_view language, std::string_view key, TextArgs args) const;
    template <class... A>
    std::string renderIn(std::string_view language, std::string_view key, const A&... args) const {
        if constexpr (sizeof...(A) == 0) {
            return renderIn(language, key, TextArgs{});
        } else {
            const TextArg list[] = {TextArg(args)...};
            return renderIn(language, key, TextArgs(list));
        }
    }

    friend bool operator==(const VizuAtlasText& a, const VizuAtlasText& b) {
        return a.language_ == b.language_ && (a.table_ == b.table_ || *a.table_ == *b.table_);
    }

private:
    std::string_view pickView(std::string_view language, std::string_view key) const;

    std::shared_ptr<const Table> table_;
    std::string language_;
};

} // namespace ostrakel
