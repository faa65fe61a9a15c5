// The six numbered catalogues and the source map as read from a resource bundle.
#pragma once

#include "ostrakel/text/i18n.hpp"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class ResourceBundle;

namespace I18n {

/// Position of `code` in `languages`, or nothing for a code that is not one of the six.
std::optional<std::size_t> languageIndex(std::string_view code);

/// The catalogues of the six languages; read-only once loaded.
class CatalogTable {
public:
    /// Reads "ru.json" ... "zh-Hant.json" of `bundle`; throws `CatalogError` naming the
    /// resource when one is missing, unreadable or not a JSON array of texts.
    static CatalogTable load(const ResourceBundle& bundle);

    /// Reads the one catalogue of `code` as `load` does, as the shared table does on that
    /// language's first use.
    static std::vector<std::string> loadLanguage(const ResourceBundle& bundle,
                                                 std::string_view code);

    /// The table of the process's bundle. Each language is read on its first use, so the first
    /// text waits for one catalogue, not six; while a language cannot be read every use of it
    /// throws `CatalogError` (and tries again); nothing stops the process.
    static const CatalogTable& shared();

    /// The list of one of the six languages; nullptr for any other code.
    const std::vector<std::string>* list(std::string_view code) const;
    const std::vector<std::string>& list(std::size_t languageIndex) const;

    /// Entry `id` of `list`, else of English, else of Russian, else empty. Only a missing
    /// position falls back; an empty entry is returned as it is.
    std::string_view templateText(const std::vector<std::string>* list, int id) const;

private:
    /// The reading left for first use: the bundle and one flag per language.
    struct Deferred {
        const ResourceBundle* bundle;
        std::array<std::once_flag, languages.size()> read;
    };
    std::unique_ptr<Deferred> deferred_;
    mutable std::array<std::vector<std::string>, languages.size()> lists_;
};

/// Russian source text → identifier.
using SourceMap = std::map<std::string, int, std::less<>>;

/// Reads "source-ids.json" of `bundle`; throws `CatalogError` when it is missing, unreadable or
/// not an object of texts to identifiers.
SourceMap loadSourceMap(const ResourceBundle& bundle);

/// The source map of the process's bundle, read once on first use of `I18n::source`.
const SourceMap& sharedSourceMap();

/// Reads the current language's catalogue, the fallback ones and the source map now rather than
/// at the first text, so a start-up can read them beside other work and the first plan never
/// waits for them. A failure is left for the first text to report.
void preload() noexcept;

} // namespace I18n

} // namespace ostrakel
