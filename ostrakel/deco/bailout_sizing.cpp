// The loop failures bailout gas is sized over: their plan inputs, depths, names and the
// sentence on which one fixed the amount.
#include "ostrakel/deco/bailout_advisor.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/model/vizu_release.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::BailoutAdvisor {

namespace {

// Metres by which the deepest level must exceed the last one to count as deeper.
constexpr double sizingEps = 1e-9;

// Each scenario starts from the same plan but drops the chosen minute and the lost cylinder, so
// sizing looks at whole levels with no cylinder taken away. The exit mode stays in the copy, and
// an unset `turnPoint` leaves it in force where true or false overrides it.
PlanInput withScenario(const PlanInput& input, std::optional<bool> turnPoint, std::int64_t level) {
    PlanInput copy = input;
    copy.settings.bailoutTurnPoint = turnPoint;
    copy.settings.bailoutLevel = level;
    copy.settings.bailoutAfterMinutes.reset();
    copy.settings.bailoutLostCylinderId.reset();
    return copy;
}

// Accepts the ASCII and the full-width form, so texts that use either are handled; an opening
// bracket of one form may pair with a closing one of the other.
bool isOpenBracket(std::int32_t c) {
    return c == '(' || c == 0xFF08;
}

bool isCloseBracket(std::int32_t c) {
    return c == ')' || c == 0xFF09;
}

/// The text without empty bracket pairs and the white space before and inside them.
std::string withoutEmptyBrackets(std::string_view text) {
    // One pass over code points: "900 l ()." becomes "900 l.". Brackets that hold anything but
    // white space are copied unchanged.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const std::int32_t c = detail::nextCodePoint(text, i);
        if (isOpenBracket(c)) {
            std::size_t j = i;
            // Stays -1 when the text ends right after the bracket, so an unclosed one is not
            // mistaken for a pair.
            std::int32_t next = -1;
            while (j < text.size()) {
                const std::size_t before = j;
                next = detail::nextCodePoint(text, j);
                if (!detail::isWhiteSpace(next)) {
                    if (!isCloseBracket(next)) {
                        j = before;
                    }
                    break;
                }
            }
            if (isCloseBracket(next)) {
                // Drop the white space already copied in front of the pair.
                while (!out.empty()) {
                    std::size_t k = out.size() - 1;
                    // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping back over
                    // them finds where the last character starts, so a multi-byte space is removed
                    // whole.
                    while (k > 0 && (static_cast<unsigned char>(out[k]) & 0xC0) == 0x80) {
                        --k;
                    }
                    std::size_t at = k;
                    if (!detail::isWhiteSpace(detail::nextCodePoint(out, at))) {
                        break;
                    }
                    out.resize(k);
                }
                i = j;
                continue;
            }
        }
        out.append(text.substr(start, i - start));
    }
    return out;
}

} // namespace

// Without levels the list is empty. An exit mode yields exactly one scenario, and only while turn
// point, level and minute are unset; otherwise the end is always there, with the turn and the
// deepest level added when they apply.
std::vector<SizingScenario> sizingScenarios(const PlanInput& input) {
    std::vector<SizingScenario> scenarios;
    const auto& levels = input.levels;
    if (levels.empty()) {
        return scenarios;
    }
    const auto& s = input.settings;
    if (!s.bailoutTurnPoint && s.bailoutLevel < 0 && !s.bailoutAfterMinutes && s.bailoutExitMode) {
        if (*s.bailoutExitMode == "free") {
            scenarios.push_back({BailoutSizing::end, withScenario(input, false, -1)});
            return scenarios;
        }
        if (*s.bailoutExitMode == "retrace") {
            // The turn point stays unset here, as the exit mode counts only without an explicit
            // choice; false would turn the retrace into a plain bailout at the end.
            scenarios.push_back({BailoutSizing::retrace, withScenario(input, std::nullopt, -1)});
            return scenarios;
        }
    }
    // An unset optional also differs from false, so the turn is left out only when it was
    // explicitly declined.
    if (s.bailoutTurnPoint != false) {
        scenarios.push_back({BailoutSizing::turn, withScenario(input, true, -1)});
    }
    scenarios.push_back({BailoutSizing::end, withScenario(input, false, -1)});
    std::size_t deepest = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // The strict comparison keeps the first of several equally deep levels.
        if (levels[i].depthM > levels[deepest].depthM) {
            deepest = i;
        }
    }
    // Skipped when the last level is just as deep, since the end scenario already covers that
    // depth. Levels of 30, 60 and 40 m add the 60 m one; 30, 60 and 60 m add nothing.
    if (deepest + 1 < levels.size() && levels[deepest].depthM - levels.back().depthM > sizingEps) {
        scenarios.push_back({BailoutSizing::deepest,
                             withScenario(input, false, static_cast<std::int64_t>(deepest))});
    }
    return scenarios;
}

double scenarioDepth(const PlanInput& input, BailoutSizing kind) {
    switch (kind) {
    case BailoutSizing::turn: {
        const auto turn = turnPointBailout(input);
        const auto& levels = turn.input.levels;
        // Without levels `ocFrom` is 0 and there is no level before it, so the depth falls back to
        // 0.
        if (turn.ocFrom >= 1 && static_cast<std::size_t>(turn.ocFrom) <= levels.size()) {
            return levels[static_cast<std::size_t>(turn.ocFrom) - 1].depthM;
        }
        return 0;
    }
    case BailoutSizing::end:
    case BailoutSizing::retrace:
        return input.levels.empty() ? 0 : input.levels.back().depthM;
    case BailoutSizing::deepest:
        return detail::deepestLevelDepth(input);
    case BailoutSizing::vizu:
        // The line's own points decide when there are any; otherwise the deepest level stands in.
        if (input.vizu && !input.vizu->points.empty()) {
            double deepest = input.vizu->points.front().depthM;
            for (const auto& point : input.vizu->points) {
                deepest = std::max(deepest, point.depthM);
            }
            return deepest;
        }
        return detail::deepestLevelDepth(input);
    }
    return 0;
}

std::string scenarioName(BailoutSizing kind) {
    switch (kind) {
    case BailoutSizing::turn:
        return I18n::text(CcrText::nameTurn);
    case BailoutSizing::end:
        return I18n::text(CcrText::nameEnd);
    case BailoutSizing::deepest:
        return I18n::text(GasSetText::nameDeepest);
    case BailoutSizing::vizu:
        return I18n::text(VizuRelease::modeVizuText) + " · " +
               I18n::text(BailoutAdviceText::worstPoint);
    case BailoutSizing::retrace:
        return detail::owFixText()("EXIT_RETRACE_NAME");
    }
    return {};
}

// Scenarios are matched by value, not by position, so one with the same figures as `worst` is left
// out of the others too.
std::string sizingText(const BailoutAdvice::Scenario& worst,
                       const std::vector<BailoutAdvice::Scenario>& all) {
    std::string others;
    for (const auto& scenario : all) {
        // Not-a-number figures compare unequal, so such a scenario always counts as another.
        if (scenario == worst) {
            continue;
        }
        others += others.empty() ? "" : ", ";
        // The same volume form as the worst scenario's, so both read with one grouping.
        others += scenarioName(scenario.kind) + " — " + detail::volumeText(scenario.litres);
    }
    const std::string sentence =
        I18n::text(GasSetText::sizingWorst, scenarioName(worst.kind),
                   detail::depthText(worst.depthM), detail::volumeText(worst.litres), others);
    // With no others to name, the last argument is empty and can leave a bare pair of brackets in
    // the sentence, so the clean-up runs only then.
    return others.empty() ? withoutEmptyBrackets(sentence) : sentence;
}

} // namespace ostrakel::BailoutAdvisor
