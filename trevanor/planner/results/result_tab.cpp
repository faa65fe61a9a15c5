// The tabs of the technical planner's result pane.
#include "trevanor/planner/results/result_tab.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

namespace trevanor {

// Ties each result tab to a fixed Russian word and back. The word is the tab's identifier and, for
// all but the table and the slate, also the key its shown name is looked up by, so changing a word
// here affects both uses. A value outside the enumeration gets the table's word.
std::string_view rawValue(ResultTab tab) {
    switch (tab) {
    case ResultTab::table:
        return "Схема";
    case ResultTab::chart:
        return "График";
    case ResultTab::gas:
        return "Газ";
    case ResultTab::tissues:
        return "Ткани";
    case ResultTab::compare:
        return "Модели";
    case ResultTab::contingency:
        return "Резерв";
    case ResultTab::bailout:
        return "Bailout";
    case ResultTab::notes:
        return "Текст";
    case ResultTab::slate:
        return "Слейт";
    }
    return "Схема";
}

// Searches allResultTabs through rawValue, so a tab left out of that array could not be read back;
// "Bailout" is found although offered refuses it.
std::optional<ResultTab> resultTabFromRaw(std::string_view text) {
    for (auto tab : allResultTabs) {
        if (rawValue(tab) == text) {
            return tab;
        }
    }
    return std::nullopt;
}

QString label(ResultTab tab) {
    if (tab == ResultTab::table) {
        return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{953}));
    }
    // The slate's raw value is a stored word, not the Russian name it is shown under.
    if (tab == ResultTab::slate) {
        return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{820}));
    }
    return QString::fromStdString(ostrakel::I18n::source(rawValue(tab)));
}

bool offered(ResultTab tab) {
    return tab != ResultTab::bailout;
}

} // namespace trevanor
