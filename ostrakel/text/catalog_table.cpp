// The six numbered catalogues and the source map as read from a resource bundle.
#include "ostrakel/text/catalog_table.hpp"

#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cstdint>
#include <limits>

namespace ostrakel::I18n {

namespace {

nlohmann::json readCatalogJson(const ResourceBundle& bundle, std::string_view name) {
    try {
        return bundle.readJson(name);
    } catch (const ResourceError& e) {
        throw CatalogError(
            fmt::format("text catalogue \"{}.json\" cannot be loaded: {}", name, e.what()));
    }
}

} // namespace

std::optional<std::size_t> languageIndex(std::string_view code) {
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].code == code) {
            return i;
        }
    }
    return std::nullopt;
}

CatalogTable CatalogTable::load(const ResourceBundle& bundle) {
    CatalogTable table;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const auto code = languages[i].code;
        const nlohmann::json doc = readCatalogJson(bundle, code);
        if (!doc.is_array()) {
            throw CatalogError(
                fmt::format("text catalogue \"{}.json\" is not a JSON array of texts", code));
        }
        auto& list = table.lists_[i];
        list.reserve(doc.size());
        for (const auto& entry : doc) {
            if (!entry.is_string()) {
                throw CatalogError(fmt::format(
                    "text catalogue \"{}.json\" holds a value that is not a text at position {}",
                    code, list.size()));
            }
            list.push_back(entry.get<std::string>());
        }
    }
    return table;
}

const CatalogTable& CatalogTable::shared() {
    // A throwing initialiser leaves the static uninitialised, so the next call tries again.
    static const CatalogTable table = load(ResourceBundle::shared());
    return table;
}

const std::vector<std::string>* CatalogTable::list(std::string_view code) const {
    const auto index = languageIndex(code);
    return index ? &lists_[*index] : nullptr;
}

std::string_view CatalogTable::templateText(const std::vector<std::string>* list, int id) const {
    if (id < 0) {
        return {};
    }
    const auto index = static_cast<std::size_t>(id);
    if (list && index < list->size()) {
        return (*list)[index];
    }
    // English is the second language of the table, Russian the first.
    for (const auto* fallback : {&lists_[1], &lists_[0]}) {
        if (index < fallback->size()) {
            return (*fallback)[index];
        }
    }
    return {};
}

SourceMap loadSourceMap(const ResourceBundle& bundle) {
    const nlohmann::json doc = readCatalogJson(bundle, "source-ids");
    if (!doc.is_object()) {
        throw CatalogError("text catalogue \"source-ids.json\" is not a JSON object");
    }
    SourceMap map;
    for (const auto& [text, id] : doc.items()) {
        // Non-negative JSON integers are read as unsigned; anything else is refused.
        if (!id.is_number_unsigned() ||
            id.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) {
            throw CatalogError(fmt::format(
                "text catalogue \"source-ids.json\" maps a text to an invalid identifier {}",
                excerpt(id.dump())));
        }
        map.emplace(text, static_cast<int>(id.get<std::uint64_t>()));
    }
    return map;
}

const SourceMap& sharedSourceMap() {
    static const SourceMap map = loadSourceMap(ResourceBundle::shared());
    return map;
}

void preload() noexcept {
    try {
        static_cast<void>(CatalogTable::shared());
        static_cast<void>(sharedSourceMap());
    } catch (...) {
        // Each shared table tries again on its next use, which reports what went wrong.
    }
}

} // namespace ostrakel::I18n
