// Emergency checklist texts in order and the paragraphs that explain the extended limits.
#include "ostrakel/cave/team/vizu_emergency.hpp"

#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <initializer_list>

namespace ostrakel {

namespace VizuEmergency {

namespace {

Checklist make(TextId title, std::initializer_list<TextId> steps) {
    Checklist list{I18n::text(title), {}};
    for (const TextId step : steps) {
        list.steps.push_back(I18n::text(step));
    }
    return list;
}

} // namespace

std::vector<Checklist> checklists() {
    namespace T = VizuMaxText;
    return {make(T::emLostLine, {T::emLl1, T::emLl2, T::emLl3, T::emLl4, T::emLl5}),
            make(T::emLostBuddy, {T::emLb1, T::emLb2, T::emLb3, T::emLb4}),
            make(T::emLight, {T::emLf1, T::emLf2, T::emLf3, T::emLf4}),
            make(T::emSilt, {T::emSo1, T::emSo2, T::emSo3, T::emSo4})};
}

std::vector<std::string> lines() {
    std::vector<std::string> out{I18n::text(VizuMaxText::emTitle), I18n::text(VizuMaxText::emNote)};
    for (const auto& list : checklists()) {
        out.push_back(list.title);
        for (std::size_t i = 0; i < list.steps.size(); ++i) {
            out.push_back(std::to_string(i + 1) + ". " + list.steps[i]);
        }
    }
    out.push_back(I18n::text(VizuMaxText::emSource));
    return out;
}

} // namespace VizuEmergency

namespace VizuMaxExplain {

std::vector<std::string> paragraphs(const PlanInput& input) {
    if (!input.vizu) {
        return {};
    }
    const VizuPlan& plan = *input.vizu;
    std::vector<std::string> out{
        I18n::text(VizuMaxText::exLegs, VizuFormat::speed(plan.swimSpeedMpm))};
    if (plan.dpv) {
        out.push_back(I18n::text(VizuMaxText::exDpv, VizuFormat::speed(plan.dpv->speedMpm),
                                 VizuMax::detail::whole(plan.dpv->burnMin),
                                 VizuMax::shareText(plan.dpv->batteryShare)));
    }
    if (input.isCCR()) {
        out.push_back(I18n::text(VizuMaxText::exCcr,
                                 VizuMax::detail::whole(VizuMax::scrubberMinutes(input))));
    }
    if (plan.team && plan.team->size() > 1) {
        out.push_back(I18n::text(VizuMaxText::exTeam));
    }
    out.push_back(I18n::text(VizuMaxText::exCompare));
    out.push_back(I18n::text(VizuMaxText::exSlate));
    return out;
}

} // namespace VizuMaxExplain

} // namespace ostrakel
