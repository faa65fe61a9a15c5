// The numbered text catalogue, the interface language and localised numbers.
#include "ostrakel/text/i18n.hpp"

#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/settings.hpp"

#include <atomic>
#include <cmath>

namespace ostrakel::I18n {

namespace {

// The language is one index into `languages`; an atomic is its lock, so a read never blocks
// and never nests with the unit system's.
std::atomic<std::size_t>& currentIndex() {
    static std::atomic<std::size_t> index{0};
    return index;
}

std::string_view currentCode() {
    return languages[currentIndex().load(std::memory_order_relaxed)].code;
}

bool usesDecimalComma(std::string_view code) {
    return code == "ru" || code == "de" || code == "es";
}

} // namespace

bool isLanguage(std::string_view code) {
    return languageIndex(code).has_value();
}

std::string language() {
    return std::string(currentCode());
}

void setLanguage(std::string_view code) {
    currentIndex().store(languageIndex(code).value_or(0), std::memory_order_relaxed);
}

const std::vector<std::string>& catalog(std::string_view code) {
    const auto& table = CatalogTable::shared();
    return table.list(languageIndex(code).value_or(0));
}

std::string templateText(const std::vector<std::string>* list, int id) {
    return std::string(CatalogTable::shared().templateText(list, id));
}

std::string substitute(std::string_view templ, TextArgs args) {
    std::string out;
    out.reserve(templ.size() + 16);
    std::size_t i = 0;
    while (i < templ.size()) {
        const std::size_t brace = templ.find('{', i);
        if (brace == std::string_view::npos) {
            break;
        }
        std::size_t j = brace + 1;
        std::size_t number = 0;
        bool tooLarge = false;
        while (j < templ.size() && templ[j] >= '0' && templ[j] <= '9') {
            if (number > args.size()) {
                tooLarge = true; // already beyond every argument; keep scanning the digits
            } else {
                number = number * 10 + static_cast<std::size_t>(templ[j] - '0');
            }
            ++j;
        }
        if (j > brace + 1 && j < templ.size() && templ[j] == '}') {
            out.append(templ, i, brace - i);
            // A placeholder without its argument is left out.
            if (!tooLarge && number < args.size()) {
                out += args[number].plain();
            }
            i = j + 1;
        } else {
            out.append(templ, i, brace + 1 - i);
            i = brace + 1;
        }
    }
    out.append(templ, i, std::string_view::npos);
    return out;
}

std::string render(std::string_view lang, int id, TextArgs args, std::optional<UnitSystem> units) {
    const auto& table = CatalogTable::shared();
    const std::string_view templ = table.templateText(table.list(lang), id);
    // The language has been read already; the unit system is read on its own.
    const UnitSystem system = units ? *units : Units::system();
    switch (system) {
    case UnitSystem::metric:
        return substitute(templ, args);
    case UnitSystem::imperial:
        return Units::renderImperial(lang, id, templ, args);
    }
    return substitute(templ, args);
}

std::string textArgs(int id, TextArgs args) {
    return render(currentCode(), id, args);
}

std::string source(std::string_view sourceText) {
    const auto& map = sharedSourceMap();
    const auto it = map.find(sourceText);
    if (it == map.end()) {
        return std::string(sourceText);
    }
    return textArgs(it->second, {});
}

void applyToSystemLanguages(Settings& settings) {
    settings.setTextList("AppleLanguages", {language()});
}

std::string localizeDecimal(std::string_view text) {
    return localizeDecimalIn(currentCode(), text);
}

std::string localizeDecimalIn(std::string_view language, std::string_view text) {
    std::string out(text);
    if (usesDecimalComma(language)) {
        for (char& c : out) {
            if (c == '.') {
                c = ',';
            }
        }
    }
    return out;
}

std::string number(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        // Whole numbers print without decimals; adding 0.0 turns −0 into 0.
        return fixedText(value + 0.0, 0);
    }
    return localizeDecimal(shortestText(value));
}

std::string decimal(double value, Digits digits) {
    return localizeDecimal(writtenFixedText(value, digits.value));
}

} // namespace ostrakel::I18n
