// The first-run questionnaire's tables: training rows, main-cylinder choices and the row of the
// standard breathing rates.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ostrakel::PT {

struct TrainingItem {
    std::string key;
    std::string title;
    std::string subtitle; ///< empty: none shown
};

/// In the current language: Russian names the generic levels in Russian, other languages as
/// English does.
std::vector<TrainingItem> trainingItems();
/// (key, title) in the current language and unit system: "single12", "single15", "twin",
/// "sm", "ccr".
std::vector<std::pair<std::string, std::string>> mainItems();
/// The title of `key` in `mainItems`; empty for an unknown key.
std::string mainTitle(const std::string& key);
/// A breathing rate (L/min) in the current unit system, without its unit.
std::string sacNumber(double litresPerMinute);
/// "Not sure — use 20 / 15 L/min" in the current language and unit system.
std::string sacDef();

} // namespace ostrakel::PT
