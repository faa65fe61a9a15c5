// The six numbered catalogues and the source map as read from a resource bundle.
#include "ostrakel/text/catalog_table.hpp"

#include "ostrakel/util/json_reader.hpp"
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

/// Takes the parser's events straight into the list: a catalogue is a flat array of texts, and
/// a tree of it would be built only to be copied out and thrown away.
class ListReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    ListReader(std::string_view code, std::vector<std::string>& list) : code_(code), list_(list) {}

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool string(string_t& text) override {
        if (depth_ != 1) {
            return value();
        }
        list_.push_back(std::move(text));
        return true;
    }
    bool start_object(std::size_t) override { return container(); }
    bool end_object() override { return true; }
    bool key(string_t&) override { return true; }
    bool start_array(std::size_t) override {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return container();
    }
    bool end_array() override {
        depth_ = 2; // past the list's end: anything more is not part of it
        return true;
    }
    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        throw CatalogError(fmt::format("text catalogue \"{}.json\" cannot be loaded: {}", code_,
                                       boundedParseMessage(e.what(), token)));
    }

private:
    bool value() { refuse(); }
    bool container() { refuse(); }
    [[noreturn]] void refuse() {
        if (depth_ == 1) {
            throw CatalogError(fmt::format(
                "text catalogue \"{}.json\" holds a value that is not a text at position {}", code_,
                list_.size()));
        }
        throw CatalogError(
            fmt::format("text catalogue \"{}.json\" is not a JSON array of texts", code_));
    }

    std::string_view code_;
    std::vector<std::string>& list_;
    int depth_ = 0;
};

std::vector<std::string> readList(const ResourceBundle& bundle, std::string_view code) {
    const std::optional<std::string> bytes = bundle.readBytes(code, "json");
    if (!bytes) {
        throw CatalogError(fmt::format(
            "text catalogue \"{}.json\" cannot be loaded: resource \"{}.json\" is missing or "
            "unreadable in {}",
            code, code, bundle.root().string()));
    }
    std::vector<std::string> list;
    // About one text per 45 bytes in the catalogues as written.
    list.reserve(bytes->size() / 45);
    ListReader reader(code, list);
    nlohmann::json::sax_parse(*bytes, &reader);
    return list;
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

std::vector<std::string> CatalogTable::loadLanguage(const ResourceBundle& bundle,
                                                    std::string_view code) {
    return readList(bundle, code);
}

CatalogTable CatalogTable::load(const ResourceBundle& bundle) {
    CatalogTable table;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        table.lists_[i] = readList(bundle, languages[i].code);
    }
    return table;
}

const CatalogTable& CatalogTable::shared() {
    static const CatalogTable table = [] {
        CatalogTable deferred;
        deferred.deferred_ = std::make_unique<Deferred>();
        deferred.deferred_->bundle = &ResourceBundle::shared();
        return deferred;
    }();
    return table;
}

const std::vector<std::string>& CatalogTable::list(std::size_t languageIndex) const {
    if (deferred_) {
        // A throwing reading leaves the flag unset, so the next use tries again.
        std::call_once(deferred_->read[languageIndex], [&] {
            lists_[languageIndex] = readList(*deferred_->bundle, languages[languageIndex].code);
        });
    }
    return lists_[languageIndex];
}

const std::vector<std::string>* CatalogTable::list(std::string_view code) const {
    const auto index = languageIndex(code);
    return index ? &list(*index) : nullptr;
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
    for (const std::size_t fallback : {std::size_t{1}, std::size_t{0}}) {
        const auto& texts = this->list(fallback);
        if (index < texts.size()) {
            return texts[index];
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
        const CatalogTable& table = CatalogTable::shared();
        static_cast<void>(table.list(language()));
        // The fallbacks of a missing position.
        static_cast<void>(table.list(std::size_t{1}));
        static_cast<void>(table.list(std::size_t{0}));
        static_cast<void>(sharedSourceMap());
    } catch (...) {
        // Each shared table tries again on its next use, which reports what went wrong.
    }
}

} // namespace ostrakel::I18n
