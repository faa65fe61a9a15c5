// What the help content says about screens: parameters shown, editor screens, impact, headings.
#include "trevanor/help/help_ui.hpp"

#include "ostrakel/help/help_impact.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <utility>

namespace trevanor {

namespace HelpUI {

std::set<std::string> params(const std::vector<std::string>& screenIds) {
    std::set<std::string> out;
    const auto& catalog = ostrakel::HelpText::Catalog::shared();
    for (const auto& id : screenIds) {
        for (auto& param : catalog.paramsOn(id, platform)) {
            out.insert(std::move(param));
        }
    }
    return out;
}

std::vector<std::string> editorScreens(const ostrakel::PlanInput& plan) {
    if (plan.vizu) {
        return {"vizu.vizu", "vizu.gear.edit"};
    }
    return {plan.isCCR() ? "tech.ccr" : "tech.oc"};
}

std::optional<ostrakel::VizuSteps::Step> vizuStepOf(const std::string& id) {
    using ostrakel::VizuSteps::Step;
    static constexpr std::pair<std::string_view, Step> screens[] = {
        {"vizu.vizu", Step::vizu},
        {"vizu.path", Step::path},
        {"vizu.gear", Step::gear},
        {"vizu.gear.edit", Step::gear},
    };
    const auto& catalog = ostrakel::HelpText::Catalog::shared();
    for (const auto& [screen, step] : screens) {
        const auto params = catalog.paramsOn(screen, platform);
        if (std::find(params.begin(), params.end(), id) != params.end()) {
            return step;
        }
    }
    return std::nullopt;
}

bool hasImpact(const std::string& id, ostrakel::HelpText::Mode mode) {
    if (!ostrakel::HelpImpact::ids().contains(id)) {
        return false;
    }
    const auto* param = ostrakel::HelpText::Catalog::shared().param(id);
    return param && param->modes.contains(mode) && param->impact.has_value();
}

} // namespace HelpUI

HelpHeading::HelpHeading(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setContentsMargins(0, 4, 0, 0);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setForegroundRole(QPalette::Highlight);
    setAccessibleDescription(QStringLiteral("header"));
}

} // namespace trevanor
