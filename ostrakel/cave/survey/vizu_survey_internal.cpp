// Pieces the survey readers share: line splitting, the number rule and the import budget.
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"

#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::detail {

std::optional<double> surveyNumber(std::string_view text) {
    const std::string_view trimmed = trimWhitespace(text);
    std::string decimal(trimmed);
    // Commas are decimal separators here, never thousands separators: "1,5" reads as 1.5 and
    // "1,234" as 1.234.
    for (auto& c : decimal) {
        if (c == ',') {
            c = '.';
        }
    }
    const auto value = parseDouble(decimal);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

void refuseFormat() {
    throw VizuSurvey::SurveyError(WarningArg::nested(VizuProfileText::errFormat));
}

// Sizes are bytes, not characters, and a name exactly at the limit passes. The total never
// shrinks, and a name charged twice counts twice.
void NameBudget::charge(std::string_view name) {
    if (name.size() > VizuSurvey::maxNameBytes) {
        refuseFormat();
    }
    total_ += name.size();
    if (total_ > VizuSurvey::maxTotalNameBytes) {
        refuseFormat();
    }
}

// Keeps no depth of its own; the caller tracks its blocks and passes the depth reached.
void NameBudget::nest(std::size_t depth) const {
    if (depth > VizuSurvey::maxPrefixDepth) {
        refuseFormat();
    }
}

std::string joinedName(NameBudget& budget, const std::vector<std::string>& prefix,
                       std::string_view tail, char separator) {
    std::size_t size = tail.size();
    for (const auto& part : prefix) {
        // One extra byte for the separator: parts "a" and "b" with tail "1" make "a.b.1", 2 + 2 +
        // 1 = 5 bytes.
        size += part.size() + 1;
    }
    // Measured before the name is built, so a refused name never takes its memory.
    if (size > VizuSurvey::maxNameBytes) {
        refuseFormat();
    }
    std::string name;
    name.reserve(size);
    for (const auto& part : prefix) {
        name += part;
        name += separator;
    }
    name += tail;
    // The name is charged here, so a caller that charged the result again would use up the total
    // twice as fast.
    budget.charge(name);
    return name;
}

} // namespace ostrakel::detail
