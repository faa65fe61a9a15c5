// The tabs of the technical planner's result pane, named by their Russian source words.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace trevanor {

enum class ResultTab { table, chart, gas, tissues, compare, contingency, bailout, notes, slate };

inline constexpr std::array<ResultTab, 9> allResultTabs = {
    ResultTab::table,   ResultTab::chart,   ResultTab::gas,
    ResultTab::tissues, ResultTab::compare, ResultTab::contingency,
    ResultTab::bailout, ResultTab::notes,   ResultTab::slate};

/// The raw value, also the tab's identifier.
std::string_view rawValue(ResultTab tab);
/// Exactly one of the nine raw values, character for character; nothing for any other text.
std::optional<ResultTab> resultTabFromRaw(std::string_view text);
/// The tab's name in the interface language.
QString label(ResultTab tab);
/// The tabs the picker offers: all but the bailout tab, in order.
bool offered(ResultTab tab);

} // namespace trevanor
