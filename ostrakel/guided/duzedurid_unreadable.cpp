// The answers of a guided tree the planner cannot read: a tree with any is not planned.
#include "ostrakel/guided/duzedurid_mapper.hpp"

#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/manual_row_bounds.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DuzeduridMapper {

namespace {

// Turns answers that cannot be used into codes made of a name and the offending text, such as
// "UnreadableAlgorithm(abc)", and maps such codes back to the steps of the tree. The answers
// common to the modes are tested first, then those of the recreational mode, or the rebreather's
// and the manual rows. The mapping runs the same tests again and reads just the name before the
// parenthesis, so a code name added to the tests needs a home there too. Absent or blank gas and
// water texts count as unanswered, not as unreadable.
bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool unreadableGas(const std::optional<std::string>& text) {
    return text && !blank(*text) && !GasInput::parse(*text);
}

// The finite test is there for infinity, which would pass `> 0`.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

/// A number as the recreational cylinder step stores it: a decimal comma or point, litres.
bool readableLitres(std::string text) {
    // Works on a by-value copy: "11,1" parses as 11.1, while the code still shows the comma as it
    // was typed.
    std::replace(text.begin(), text.end(), ',', '.');
    const auto volume = parseDouble(text);
    return volume && positive(*volume);
}

std::string argument(const std::string& text) {
    // Codes split their arguments on commas; the text is shown whole.
    return "(" + text + ")";
}

} // namespace

std::vector<std::string> unreadableAnswers(const ModeTree& tree, std::optional<double> recFillBar) {
    const auto& a = tree.answers;
    std::vector<std::string> codes;
    if (!positive(a.depth)) {
        codes.push_back("UnreadableDepth" + argument(ProvChange::fmt(a.depth)));
    }
    // A time of 0 passes, unlike a depth of 0. NaN needs the finite test, because `NaN < 0` is
    // false.
    if (!std::isfinite(a.time) || a.time < 0) {
        codes.push_back("UnreadableTime" + argument(ProvChange::fmt(a.time)));
    }
    if (a.water && !blank(*a.water) && !waterTypeFromString(*a.water)) {
        codes.push_back("UnreadableWater" + argument(*a.water));
    }
    // The match is exact, so an empty text or "ZHL" is refused too.
    if (a.algorithm != "vpm" && a.algorithm != "zhl") {
        codes.push_back("UnreadableAlgorithm" + argument(a.algorithm));
    }
    if (tree.mode == ProvMode::rec) {
        if (unreadableGas(a.recGas)) {
            codes.push_back("UnreadableGas" + argument(*a.recGas));
        }
        // Text that is no positive number gets the general code; a number, or a blank text, goes
        // on to the bounds check. One cylinder answer thus yields at most one code.
        if (a.recCylinder && !blank(*a.recCylinder) && !readableLitres(*a.recCylinder)) {
            codes.push_back("UnreadableCylinder" + argument(*a.recCylinder));
        } else if (a.recCylinder) {
            // The same cylinders as a row takes: a 40 L answer is no cylinder of any step.
            if (auto refused = ManualRowBounds::refusedRecCylinder(*a.recCylinder, recFillBar)) {
                codes.push_back(std::move(*refused));
            }
        }
        // Ends here for the recreational mode, so manual rows or setpoints left among its answers
        // cannot stop the plan.
        return codes;
    }
    if (Duzedurid::isCcr(tree.mode, a)) {
        if (unreadableGas(a.diluent)) {
            codes.push_back("UnreadableDiluent" + argument(*a.diluent));
        }
        if (a.setpointHigh && !positive(*a.setpointHigh)) {
            codes.push_back("UnreadableSetpoint" + argument(ProvChange::fmt(*a.setpointHigh)));
        }
        if (a.setpointLow && !positive(*a.setpointLow)) {
            codes.push_back("UnreadableSetpoint" + argument(ProvChange::fmt(*a.setpointLow)));
        }
    }
    // No chosen branch counts as manual. With another branch chosen, the remembered manual rows
    // are passed over and cannot stop the plan.
    if (a.branch.value_or(GasBranch::manual) == GasBranch::manual) {
        if (const auto rows = a.memory(GasBranch::manual).manual) {
            for (const auto& row : *rows) {
                if (unreadableGas(row.gas)) {
                    codes.push_back("UnreadableGas" + argument(row.gas));
                }
                // A volume its field shows red stops the plan too, named as it was typed.
                if (!row.volumeFits()) {
                    codes.push_back("UnreadableCylinder" +
                                    argument(ProvChange::fmt(row.shownVolume(*row.volumeL))));
                }
                for (auto& refused : ManualRowBounds::refusedFields(row)) {
                    codes.push_back(std::move(refused));
                }
            }
        }
    }
    return codes;
}

// The set merges several codes of one step into one entry. A code with no home among the tree's
// listed steps adds nothing.
std::set<ProvNode> unreadableSteps(const ModeTree& tree) {
    const auto steps = Duzedurid::nodes(tree.mode, tree.answers);
    const auto listed = [&steps](ProvNode node) {
        return std::find(steps.begin(), steps.end(), node) != steps.end();
    };
    std::set<ProvNode> out;
    for (const auto& code : unreadableAnswers(tree)) {
        const std::string_view name = std::string_view(code).substr(0, code.find('('));
        std::vector<ProvNode> homes;
        if (name == "UnreadableDepth" || name == "UnreadableTime") {
            homes = {ProvNode::dt};
        } else if (name == "UnreadableWater") {
            homes = {ProvNode::env, ProvNode::opts};
        } else if (name == "UnreadableAlgorithm") {
            homes = {ProvNode::opts, ProvNode::gf};
        } else if (name == "UnreadableDiluent" || name == "UnreadableSetpoint") {
            homes = {ProvNode::dil};
        } else {
            // Gas and cylinder codes land here, and so does a name not matched above.
            homes = {ProvNode::rgas, ProvNode::gas};
        }
        // The first of its homes the tree lists is the step where it was typed.
        const auto home = std::ranges::find_if(homes, listed);
        if (home != homes.end()) {
            out.insert(*home);
        }
    }
    return out;
}

} // namespace ostrakel::DuzeduridMapper
