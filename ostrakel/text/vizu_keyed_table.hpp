// A keyed text table together with the key list its resource declares.
#pragma once

#include "ostrakel/text/vizu_atlas_text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The form of every keyed text table an area of the system owns. An owner keeps one, made
/// once on first use:
///     const VizuKeyedTable& table() {
///         static const VizuKeyedTable t = VizuKeyedTable::load("gas-words-text");
///         return t;
///     }
/// and renders with `table()("KEY", args...)` in the current interface language.
struct VizuKeyedTable {
    VizuAtlasText text;
    /// The resource's "keys" member when it is an array of texts, else empty.
    std::vector<std::string> keys;

    /// The table of a table file's bytes; never fails (bad bytes give an empty table).
    static VizuKeyedTable fromData(std::string_view data);
    /// The table of resource `resourceName`.json of the process's bundle; a missing or
    /// unreadable resource gives an empty table.
    static VizuKeyedTable load(std::string_view resourceName);
    static VizuKeyedTable load(const ResourceBundle& bundle, std::string_view resourceName);

    /// The text of `key` in the current interface language, placeholders filled.
    std::string render(std::string_view key, TextArgs args) const;
    template <class... A> std::string operator()(std::string_view key, const A&... args) const {
        if constexpr (sizeof...(A) == 0) {
            return render(key, TextArgs{});
        } else {
            const TextArg list[] = {TextArg(args)...};
            return render(key, TextArgs(list));
        }
    }
    /// The same in the given language.
    template <class... A>
    std::string textIn(std::string_view language, std::string_view key, const A&... args) const {
        return text.renderIn(language, key, args...);
    }

    bool operator==(const VizuKeyedTable&) const = default;
};

} // namespace ostrakel
