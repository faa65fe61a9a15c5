// Merges the authored catalogue files into the per-language text arrays the core reads.
#include "catalog_merge.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace catalog_gen {

namespace {

struct DuplicateKey {
    std::string message;
};

[[noreturn]] void fail(const std::string& file, const std::string& what) {
    throw MergeError(file + ": " + what);
}

/// A plain decimal identifier: digits only, no sign, no leading zero, at most `maxId`.
bool parseId(std::string_view key, int& id) {
    if (key.empty() || key.size() > 5 || (key.size() > 1 && key.front() == '0')) {
        return false;
    }
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value > maxId) {
        return false;
    }
    id = value;
    return true;
}

bool isBlank(const std::string& text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

/// Parse events that refuse duplicate member names at any level (the JSON library would
/// silently keep the last one). A pass of its own keeps the parse that builds the document
/// plain: the library's callback parser is quadratic in the width of a container.
class DuplicateCheck {
public:
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(nlohmann::json::number_integer_t) { return true; }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return true; }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(nlohmann::json::binary_t&) { return true; }
    bool start_object(std::size_t) {
        open_.emplace_back();
        return true;
    }
    bool key(std::string& name) {
        if (open_.size() == 1) {
            currentId_ = name;
        }
        if (!open_.back().insert(name).second) {
            throw DuplicateKey{open_.size() == 1 ? "duplicate id \"" + name + "\""
                                                 : "id \"" + currentId_ +
                                                       "\": duplicate member \"" + name + "\""};
        }
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    std::vector<std::set<std::string>> open_;
    std::string currentId_;
};

nlohmann::json parseStrict(const SourceFile& file) {
    try {
        DuplicateCheck check;
        nlohmann::json::sax_parse(file.text, &check);
        return nlohmann::json::parse(file.text);
    } catch (const DuplicateKey& d) {
        fail(file.name, d.message);
    } catch (const nlohmann::json::exception& e) {
        fail(file.name, std::string("malformed JSON: ") + e.what());
    }
}

} // namespace

Merged merge(const std::vector<SourceFile>& files) {
    struct Entry {
        std::array<std::string, languageCodes.size()> texts;
        const std::string* file;
    };
    std::map<int, Entry> entries;

    for (const auto& file : files) {
        const nlohmann::json doc = parseStrict(file);
        if (!doc.is_object()) {
            fail(file.name, "the top level must be an object of identifiers");
        }
        for (const auto& [key, value] : doc.items()) {
            int id = 0;
            if (!parseId(key, id)) {
                fail(file.name, "id \"" + key + "\" is not a plain decimal identifier from 0 to " +
                                    std::to_string(maxId));
            }
            const std::string where = "id " + key;
            if (!value.is_object()) {
                fail(file.name, where + ": the value must be an object of the six languages");
            }
            Entry entry{{}, &file.name};
            for (const auto& [lang, text] : value.items()) {
                bool known = false;
                for (std::size_t i = 0; i < languageCodes.size(); ++i) {
                    if (languageCodes[i] == lang) {
                        known = true;
                        if (!text.is_string()) {
                            fail(file.name, where + ": language \"" + lang + "\" is not a text");
                        }
                        entry.texts[i] = text.get<std::string>();
                    }
                }
                if (!known) {
                    fail(file.name, where + ": unknown language \"" + lang + "\"");
                }
            }
            for (std::size_t i = 0; i < languageCodes.size(); ++i) {
                const std::string lang(languageCodes[i]);
                if (!value.contains(lang)) {
                    fail(file.name, where + ": language \"" + lang + "\" is missing");
                }
                if (isBlank(entry.texts[i])) {
                    fail(file.name, where + ": language \"" + lang + "\" is empty");
                }
            }
            auto [it, inserted] = entries.emplace(id, std::move(entry));
            if (!inserted) {
                fail(file.name, where + " is already defined in " + *it->second.file);
            }
        }
    }

    Merged merged;
    const std::size_t size = entries.empty() ? 0 : std::size_t(entries.rbegin()->first) + 1;
    for (auto& list : merged.lists) {
        list.assign(size, std::string());
    }
    for (auto& [id, entry] : entries) {
        for (std::size_t i = 0; i < languageCodes.size(); ++i) {
            merged.lists[i][std::size_t(id)] = entry.texts[i];
        }
        // Ascending ids: the first identifier of a Russian text is kept.
        merged.sourceIds.emplace(entry.texts[0], id);
    }
    return merged;
}

std::string arrayJson(const std::vector<std::string>& list) {
    return nlohmann::json(list).dump(1) + "\n";
}

std::string sourceIdsJson(const std::map<std::string, int>& sourceIds) {
    return nlohmann::json(sourceIds).dump(1) + "\n";
}

} // namespace catalog_gen
