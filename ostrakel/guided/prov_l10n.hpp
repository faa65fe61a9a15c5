// Inline Russian and English text pairs of the screens, the English one translated into the
// other interface languages through a table in the resource bundle ("duzedurid.json").
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// A text with numbered placeholders "{0}", "{1}"… and the texts that fill them.
struct ProvTemplate {
    std::string key;
    std::vector<std::string> args;

    ProvTemplate(const char* literal) : key(literal) {}
    ProvTemplate(std::string_view literal) : key(literal) {}
    ProvTemplate(const std::string& literal) : key(literal) {}
    ProvTemplate(std::string keyText, std::vector<std::string> values)
        : key(std::move(keyText)), args(std::move(values)) {}

    /// `key` with the arguments filled in; no translation.
    std::string text() const;
};

namespace ProvL10n {

/// English template key → language code → text.
using Table = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

/// Reads the table's resource form; anything malformed gives an empty table.
Table parse(std::string_view json);

/// The process's table, read from the resource bundle once on first use.
const Table& entries();

/// The template in `language`: the table's non-empty translation of its key with its
/// arguments, else its English text. "en" never consults the table.
std::string localized(const ProvTemplate& english, std::string_view language, const Table& table);
std::string localized(const ProvTemplate& english, std::string_view language);

/// The Russian template for "ru", else the English one in `language`.
std::string s(const ProvTemplate& ru, const ProvTemplate& en, std::string_view language);

} // namespace ProvL10n
} // namespace ostrakel
