// The numbered text catalogue, the interface language and localised numbers.
#include "ostrakel/text/i18n.hpp"

#include "ostrakel/model/units.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

namespace ostrakel::I18n {

namespace {

std::mutex& languageMutex() {
    static std::mutex m;
    return m;
}
std::string& currentLanguage() {
    static std::string code = "ru";
    return code;
}

struct Catalogs {
    std::map<std::string, std::vector<std::string>, std::less<>> lists;
};

const Catalogs& catalogs() {
    static const Catalogs table = [] {
        Catalogs c;
        const auto& bundle = ResourceBundle::shared();
        for (const auto& lang : languages) {
            nlohmann::json doc;
            try {
                doc = bundle.readJson(lang.code);
            } catch (const ResourceError& e) {
                throw CatalogError(e.what());
            }
            if (!doc.is_array()) {
                throw CatalogError(std::string("catalogue ") + std::string(lang.code) +
                                   ".json is not an array of texts");
            }
            std::vector<std::string> list;
            list.reserve(doc.size());
            for (const auto& entry : doc) {
                if (!entry.is_string()) {
                    throw CatalogError(std::string("catalogue ") + std::string(lang.code) +
                                       ".json holds a value that is not a text");
                }
                list.push_back(entry.get<std::string>());
            }
            c.lists.emplace(std::string(lang.code), std::move(list));
        }
        return c;
    }();
    return table;
}

const std::vector<std::string>* listFor(std::string_view code) {
    const auto& lists = catalogs().lists;
    auto it = lists.find(code);
    return it == lists.end() ? nullptr : &it->second;
}

} // namespace

bool isLanguage(std::string_view code) {
    for (const auto& lang : languages) {
        if (lang.code == code) {
            return true;
        }
    }
    return false;
}

std::string language() {
    std::lock_guard lock(languageMutex());
    return currentLanguage();
}

void setLanguage(std::string_view code) {
    std::string next = isLanguage(code) ? std::string(code) : std::string("ru");
    std::lock_guard lock(languageMutex());
    currentLanguage() = std::move(next);
}

const std::vector<std::string>& catalog(std::string_view code) {
    if (const auto* list = listFor(code)) {
        return *list;
    }
    return *listFor("ru");
}

std::string templateText(const std::vector<std::string>* list, int id) {
    if (id < 0) {
        return {};
    }
    const auto index = static_cast<std::size_t>(id);
    if (list && index < list->size()) {
        return (*list)[index];
    }
    for (const char* fallback : {"en", "ru"}) {
        const auto* l = listFor(fallback);
        if (l && index < l->size()) {
            return (*l)[index];
        }
    }
    return {};
}

std::string substitute(std::string_view templ, TextArgs args) {
    std::string out;
    out.reserve(templ.size() + 16);
    std::size_t i = 0;
    while (i < templ.size()) {
        if (templ[i] == '{') {
            std::size_t j = i + 1;
            std::size_t n = 0;
            bool overflow = false;
            while (j < templ.size() && templ[j] >= '0' && templ[j] <= '9') {
                if (n > 100000) {
                    overflow = true;
                }
                n = n * 10 + static_cast<std::size_t>(templ[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < templ.size() && templ[j] == '}') {
                if (!overflow && n < args.size()) {
                    out += args[n].plain();
                }
                i = j + 1;
                continue;
            }
        }
        out += templ[i];
        ++i;
    }
    return out;
}

std::string render(std::string_view lang, int id, TextArgs args, std::optional<UnitSystem> units) {
    const std::string templ = templateText(listFor(lang), id);
    const UnitSystem system = units ? *units : Units::system();
    if (system == UnitSystem::imperial) {
        return Units::renderImperial(lang, id, templ, args);
    }
    return substitute(templ, args);
}

std::string textArgs(int id, TextArgs args) {
    return render(language(), id, args);
}

std::string localizeDecimal(std::string_view text) {
    const std::string lang = language();
    std::string out(text);
    if (lang == "ru" || lang == "de" || lang == "es") {
        for (char& c : out) {
            if (c == '.') {
                c = ',';
            }
        }
    }
    return out;
}

} // namespace ostrakel::I18n
