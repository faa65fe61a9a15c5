// The short name of a turn rule on the cave screens' choosers.
#include "trevanor/cave/vizu_turn_rule_name.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor {

QString turnRuleName(ostrakel::TurnRule rule) {
    using ostrakel::TurnRule;
    namespace T = ostrakel::VizuText;
    const auto text = [](ostrakel::TextId id) {
        return QString::fromStdString(ostrakel::I18n::text(id));
    };
    switch (rule) {
    case TurnRule::thirds:
        return text(T::ruleThirds);
    case TurnRule::quarter:
        return text(T::ruleQuarter);
    case TurnRule::sixth:
        return text(T::ruleSixth);
    case TurnRule::halfPlus15:
        return text(T::ruleHalf15);
    case TurnRule::custom:
        return text(T::ruleCustom);
    case TurnRule::fifth:
        return QString::fromStdString(ostrakel::VizuExtraText::text("RULE_FIFTH"));
    }
    return {};
}

} // namespace trevanor
