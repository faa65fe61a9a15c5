// Advice on a built guided plan.
#include "ostrakel/guided/duzedurid_advice.hpp"

#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::DuzeduridAdvice {

namespace {

// Turns what a finished run revealed into suggestions that each change one answer, and carries
// them back into the tree. `all` gathers row and cylinder advice when the gases are entered by
// hand, and setpoint and oxygen advice when the dive is on a rebreather. A suggestion is then
// either applied as an ordinary edit or kept, which stores its id in `keptAdvice`. The id holds
// the present value, so a kept entry stops matching once that value changes. Kept suggestions are
// not filtered out by `all`; `isKept` tells them apart.
std::optional<double> sizeFor(double needed, double current) {
    // The sizes ascend, so the first match is the smallest that will do: with 11.1 L now and 11.5
    // L needed it is 12. A need above 24 L finds none, and no advice is given.
    for (const double size : sizes) {
        if (size >= needed && size > current) {
            return size;
        }
    }
    return std::nullopt;
}

// Row i is read beside check i, so both lists must keep the same order. A row gets at most one
// suggestion: a shallower switch, or a leaner mix for an open-circuit bottom row without helium.
void rowAdvice(const ModeTree& tree, const DuzeduridRun& run, const DuzeduridContext& context,
               const std::vector<ManualGas>& rows, bool ccr, std::vector<Suggestion>& out) {
    const auto& a = tree.answers;
    const auto& env = run.input.env;
    const auto checks = DuzeduridGasFork::checks(tree, rows, context);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& check = checks[i];
        if (!check.gas || !check.modExceeded) {
            continue;
        }
        const auto row64 = static_cast<std::int64_t>(i);
        if (!row.isBottom() && row.switchDepth) {
            // Rounds down to the 3 m grid, so a limit of 22.4 m gives 21. The small addition keeps
            // 20.9999999 from falling to 18.
            const double m = std::floor(check.mod / 3 + 0.000001) * 3;
            if (m > 0 && *row.switchDepth > m) {
                out.push_back({"SwitchDepth", row64, check.gas->name(), *row.switchDepth, m});
            }
        } else if (row.isBottom() && !ccr && check.gas->fHe < 0.000001) {
            const double p = env.pressureAtDepth(a.depth);
            // The highest whole percent of oxygen within the limit at this depth: 1.4 bar at 4.1
            // bar ambient gives 0.34.
            const double best = std::floor(check.limit / p * 100) / 100;
            // Below 0.21 the mix would need helium or be leaner than air, which a plain oxygen
            // share cannot offer.
            if (std::isfinite(best) && best >= 0.21 && check.gas->fO2 > best) {
                // Multiplying back can miss the whole number (0.29 * 100 falls just short of 29),
                // so the percent is rounded before the gas is named.
                const double percent = roundHalfAway(best * 100);
                Suggestion s{"BottomMix", row64, check.gas->name(), check.gas->fO2 * 100, percent};
                s.toGas = Gas(percent / 100, 0).name();
                out.push_back(std::move(s));
            }
        }
    }
}

// Without the run's map from rows to cylinders nothing can be sized. Suggestions come out bottom
// rows first, but each still carries the row's entered position, which `applyTo` indexes by.
void volumeAdvice(const DuzeduridRun& run, const std::vector<ManualGas>& rows,
                  std::vector<Suggestion>& out) {
    if (!run.rowCylinders) {
        return;
    }
    const double reserve = run.input.settings.reserveBar;
    // Bottom rows first, then the others, as the cylinders were made.
    std::vector<std::size_t> order;
    for (const bool bottom : {true, false}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].isBottom() == bottom) {
                order.push_back(i);
            }
        }
    }
    for (const auto i : order) {
        const auto& row = rows[i];
        // An empty fill is planned at the fill it shows, and advised on the same.
        if (i >= run.rowCylinders->size() || !row.volumeL) {
            continue;
        }
        const auto& positions = (*run.rowCylinders)[i];
        double litres = 0;
        bool used = false;
        bool short_ = false;
        // A cylinder is sized by what the plan breathes from it: on a cave line that is the run's
        // own booking, before the back gas carries what a stage lacks beyond its fill.
        const auto& booked = run.vizu && run.vizu->mainRun ? run.vizu->mainRun->result.gasUsage
                                                           : run.result.gasUsage;
        // A row may own several cylinders: their litres are summed, and one that is short makes
        // the whole row short.
        for (const auto& usage : booked) {
            if (std::find(positions.begin(), positions.end(), usage.cylinderIndex) !=
                positions.end()) {
                used = true;
                short_ = short_ || !usage.sufficient;
                litres += usage.litres;
            }
        }
        const double usable = row.fillBar() - reserve;
        // Written as `!(x > 0)` so that a NaN is turned away together with zero and negative
        // values before the division.
        if (!used || !short_ || !(usable > 0) || !(*row.volumeL > 0)) {
            continue;
        }
        // How many of the row's volumes the row's cylinders hold: a twin set is one cylinder
        // of two volumes.
        double volumes = 0;
        for (const auto at : positions) {
            if (at >= 0 && at < static_cast<std::int64_t>(run.input.cylinders.size())) {
                volumes += run.input.cylinders[static_cast<std::size_t>(at)].volumeL / *row.volumeL;
            }
        }
        if (!(volumes > 0)) {
            continue;
        }
        // For 3600 litres from two volumes with 150 bar usable each volume must be 12 L. The tiny
        // subtraction keeps a rounding error above 12 from choosing 15.
        const double needed = litres / volumes / usable - 0.000000001;
        if (const auto size = sizeFor(needed, *row.volumeL)) {
            out.push_back({"Volume", static_cast<std::int64_t>(i),
                           GasInput::parse(row.gas).value_or(Gas::air).name(), *row.volumeL, *size,
                           std::nullopt, row.fillBar()});
        }
    }
}

} // namespace

// With the proposal left out, a kept suggestion stays kept even if a later run proposes another
// size for the same value.
std::string Suggestion::id() const {
    return kind + ":" + std::to_string(row) + ":" + gas + ":" + ProvChange::fmt(from);
}

std::vector<Suggestion> all(const ModeTree& tree, const DuzeduridRun& run,
                            const DuzeduridContext& context) {
    std::vector<Suggestion> out;
    const auto& a = tree.answers;
    const bool ccr = Duzedurid::isCcr(tree.mode, a);
    if (a.branch == GasBranch::manual) {
        const auto rows = a.memory(GasBranch::manual).manual.value_or(std::vector<ManualGas>{});
        rowAdvice(tree, run, context, rows, ccr, out);
        volumeAdvice(run, rows, out);
    }
    if (!ccr) {
        return out;
    }
    for (const auto& finding : DuzeduridCcr::setpointFindings(a, run.input.env)) {
        if (!finding.high || !a.setpointHigh) {
            continue;
        }
        // Rounds up to a tenth of a bar, so 1.32 becomes 1.4, while the subtraction stops a value
        // a hair above 1.3 from doing the same.
        const double t = std::ceil(finding.ppO2 * 10 - 0.000000001) / 10;
        // Only a raise of the setpoint cures a diluent that breathes above it.
        if (t <= 1.6 + 0.000000001 && t > *a.setpointHigh + 0.000000001) {
            out.push_back({"SpHigh", -1, a.diluent.value_or(""), *a.setpointHigh, t});
        }
    }
    const double reserve = run.input.settings.reserveBar;
    const auto loop = std::find_if(run.result.gasUsage.begin(), run.result.gasUsage.end(),
                                   [](const GasUsage& u) { return u.cylinderIndex == -1; });
    // The fill must exceed the reserve, or the division below would be by zero or a negative
    // pressure.
    if (loop != run.result.gasUsage.end() && !loop->sufficient && a.o2VolumeL && a.o2Bar &&
        *a.o2Bar > reserve) {
        const double needed = loop->litres / (*a.o2Bar - reserve) - 0.000000001;
        if (const auto size = sizeFor(needed, *a.o2VolumeL)) {
            out.push_back({"O2Cylinder", -1, "O2", *a.o2VolumeL, *size, std::nullopt, *a.o2Bar});
        }
    }
    return out;
}

bool isKept(const ModeTree& tree, const Suggestion& s) {
    const auto& kept = tree.answers.keptAdvice;
    return std::find(kept.begin(), kept.end(), s.id()) != kept.end();
}

// An id already present is not added twice. The tree is not marked stale, and `sig` drops the
// list, so keeping advice never counts as a changed answer.
ModeTree keep(const ModeTree& tree, const Suggestion& s) {
    if (isKept(tree, s)) {
        return tree;
    }
    auto result = tree;
    result.answers.keptAdvice.push_back(s.id());
    return result;
}

// Hand-entered rows count from 0 and the rebreather step uses -1, so the sign alone picks the step
// to mark as edited.
ProvNode node(const Suggestion& s) {
    return s.row < 0 ? ProvNode::dil : ProvNode::gas;
}

TreeAnswers applyTo(const TreeAnswers& answers, const Suggestion& s) {
    auto a = answers;
    if (s.kind == "SwitchDepth" || s.kind == "BottomMix" || s.kind == "Volume") {
        // A local copy is changed, and only the write back below brings it into the answers.
        auto memory = a.memory(GasBranch::manual);
        // A suggestion can outlive the rows it was made from, so its index is checked before use;
        // one out of range alters no row.
        if (memory.manual && s.row >= 0 &&
            s.row < static_cast<std::int64_t>(memory.manual->size())) {
            auto& row = (*memory.manual)[static_cast<std::size_t>(s.row)];
            if (s.kind == "SwitchDepth") {
                row.switchDepth = s.to;
            } else if (s.kind == "BottomMix") {
                if (s.toGas) {
                    row.gas = *s.toGas;
                }
            } else {
                row.volumeL = s.to;
            }
        }
        a.branches[GasBranch::manual] = std::move(memory);
    } else if (s.kind == "SpHigh") {
        a.setpointHigh = s.to;
    } else if (s.kind == "O2Cylinder") {
        a.o2VolumeL = s.to;
    }
    // The id uses the old value, so this forgets the kept mark of this very suggestion. Should the
    // old value return, the advice is open again.
    const auto id = s.id();
    std::erase(a.keptAdvice, id);
    return a;
}

ModeTree apply(const ModeTree& tree, const Suggestion& s) {
    return DuzeduridEdit::edit(tree, node(s), [s](TreeAnswers a) { return applyTo(a, s); });
}

} // namespace ostrakel::DuzeduridAdvice
