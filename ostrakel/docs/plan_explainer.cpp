// The paragraphs that explain in words how a plan was made.
#include "ostrakel/docs/plan_explainer.hpp"

#include "ostrakel/deco/ccr_descent.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

namespace ostrakel::PlanExplainer {

namespace {

std::string descentSentence(const PlanInput& input) {
    if (input.levels.empty()) {
        return {};
    }
    const DiveLevel& first = input.levels.front();
    const double rate = input.settings.descentRate;
    return I18n::text(CcrText::exDescentCalc, Units::format(first.depthM, UnitQuantity::depth),
                      Units::format(rate, UnitQuantity::speed),
                      PlanFormatter::clock(first.depthM / rate));
}

std::string diluentName(const PlanInput& input) {
    if (input.levels.empty()) {
        return "—";
    }
    const std::int64_t index = input.levels.front().cylinderIndex;
    if (index < 0 || static_cast<std::uint64_t>(index) >= input.cylinders.size()) {
        return "—";
    }
    return PlanFormatter::gasFullName(input.cylinders[static_cast<std::size_t>(index)].gas);
}

} // namespace

std::vector<std::string> paragraphs(const PlanInput& input,
                                    std::span<const std::string> caveParagraphs) {
    const PlanSettings& s = input.settings;
    const PlanSettings planning = Units::planningSettings(s);
    const bool ccr = s.mode == BreathingMode::ccr;
    std::vector<std::string> out;
    out.push_back(I18n::text(CcrText::exDescent, descentSentence(input)));
    if (ccr) {
        // Prose names each setpoint in full: the short "SP" belongs to the input fields.
        out.push_back(I18n::text(CcrText::exCcrSetpoints,
                                 I18n::decimal(s.bottomSetpoint, Digits(1)),
                                 I18n::decimal(s.decoSetpoint, Digits(1)), diluentName(input)));
        if (const auto assumption = CcrDescent::of(s, input.env)) {
            for (std::string& sentence : CcrDescent::words(*assumption)) {
                out.push_back(std::move(sentence));
            }
            if (assumption->byDepth) {
                out.push_back(CcrDescent::shortText(*assumption));
            }
        }
    }
    out.push_back(I18n::text(CcrText::exTissues));
    if (const auto* vpm = s.model.vpm()) {
        out.push_back(I18n::text(CcrText::exVpm, vpm->conservatism));
    } else if (const auto* gf = s.model.buhlmann()) {
        out.push_back(I18n::text(CcrText::exGf, gf->low, gf->high));
    }
    out.push_back(I18n::text(CcrText::exAscent, Units::format(s.ascentRate, UnitQuantity::speed),
                             Units::format(planning.stopIncrement, UnitQuantity::depth)));
    if (ccr) {
        out.push_back(
            I18n::text(CcrText::exAscentCcr, Units::format(s.ccrStopsRate(), UnitQuantity::speed)));
    }
    out.push_back(I18n::text(CcrText::exPadding));
    if (ccr) {
        out.push_back(I18n::text(CcrText::exManual));
    }
    for (std::string& paragraph : GasSetExplainer::paragraphs(input)) {
        out.push_back(std::move(paragraph));
    }
    out.push_back(I18n::text(CcrText::exChecks));
    out.insert(out.end(), caveParagraphs.begin(), caveParagraphs.end());
    out.push_back(I18n::text(CcrText::exClosing));
    return out;
}

} // namespace ostrakel::PlanExplainer
