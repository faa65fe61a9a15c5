// Gas phrases shared by the gas use, remaining-gas texts and plan issues.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct Cylinder;
struct PlanInput;
struct VizuKeyedTable;

/// Phrases in the current interface language and unit system at the moment of the call. Most
/// come from the keyed table "gas-words-text"; a missing resource renders keys as themselves.
/// Pressures are in bar, volumes in litres. Shortfalls and counts are rounded up after taking
/// off 1e-9, and a pressure is more than a fill only beyond 0.5 bar. Counts are clamped to a
/// range any text can show, so a pressure that is not finite never fails.
namespace GasWords {

/// What a need is counted against: one cylinder entry's fill and, when the entry is a set of
/// several cylinders ("2 × 12 L"), how many it holds and the size of one, so that every phrase
/// counts cylinders the diver carries rather than fills of the set. A bare pressure is one
/// cylinder; an entry's own is made where its sets are known (`fillOf`). With a reserve, every
/// cylinder counted keeps it: two 200 bar cylinders do not hold 351 bar and a 50 bar reserve.
struct Fill {
    double bar = 0;
    std::int64_t perSet = 1;
    double eachL = 0;       ///< one cylinder's water volume; 0 for a bare pressure
    double eachSizeBar = 0; ///< the pressure its size is stated at
    double reserveBar = 0;  ///< kept in each cylinder counted; ignored unless below the fill
    Fill(double bar_) : bar(bar_) {}
    Fill(double bar_, std::int64_t perSet_, double eachL_, double eachSizeBar_)
        : bar(bar_), perSet(perSet_), eachL(eachL_), eachSizeBar(eachSizeBar_) {}
    bool isSet() const { return perSet >= 2; }
    /// A count of cylinders to add names the size of one: always for a set, and for one
    /// cylinder whose size is known.
    bool namesSize() const { return isSet() || eachL > 1e-9; }
    Fill keeping(double reserve) const {
        Fill kept = *this;
        kept.reserveBar = reserve;
        return kept;
    }

    friend bool operator==(const Fill&, const Fill&) = default;
};

/// {0} gas name; {1} pressure needed; {2} fill; {3} reserve: each a kept figure with its unit,
/// as the gas-left lines write it.
inline constexpr TextId reserveShort{23100};
/// {0} the planned amount, which is not short.
inline constexpr TextId planAmount{1713};
/// {0} the shortfall as a pressure.
inline constexpr TextId shortByText{1747};
/// {0} the gas's name.
inline constexpr TextId diluentName{336};
/// {0} gas name; {1} pressure needed; {2} fill; {3} cylinders at that fill, 2 or more; {4}
/// reserve; pressures as `reserveShort` takes them.
inline constexpr TextId overFillReserve{23101};
/// The earlier wordings that named bar after whole figures, still read in warnings kept by
/// older versions.
inline constexpr TextId reserveShortInBar{337};
inline constexpr TextId overFillReserveInBar{21050};
/// `overFillReserve` for an entry that is a set: {5} the size of one of its cylinders.
inline constexpr TextId overFillReserveSet{24350};
/// The keyed texts "MORE_CYL" and "OVER_FILL" for a set: {3} the size of one of its cylinders.
/// Cylinders to add read the first for every fill that `namesSize`.
inline constexpr TextId moreCylSet{24351};
inline constexpr TextId overFillSet{24352};

/// The table's resource, by which a kept warning names it.
inline constexpr std::string_view tableName = "gas-words-text";

/// The "gas-words-text" table, read once on first use.
const VizuKeyedTable& table();
/// The keys the table's resource declares.
const std::vector<std::string>& keys();

/// The key's text with its placeholders filled.
std::string textArgs(std::string_view key, TextArgs args);
template <class... A> std::string text(std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return textArgs(key, {});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return textArgs(key, list);
    }
}
/// The key's raw text: placeholders {0} to {5} stay as they are.
std::string templateText(std::string_view key);

/// "Air" in the interface language; every other name unchanged.
std::string shown(std::string_view gasName);
/// A schedule row's gas as kept ("Air · SP 1.2", "EAN32 · SCR 28%", "O2") in the interface
/// language: the name as `shown` gives it and the loop's figures after " · " with the
/// language's decimal sign. A label without the separator is a name alone, or on the loop
/// (`loop`) a name and setpoint written without it, its decimal sign the language's.
std::string label(std::string_view kept, bool loop);
/// Cylinders that hold `needBar`: the fills of the entry it takes times the cylinders in it, each
/// fill less its reserve when one is kept (a reserve within 0.5 bar of the fill is not); 0 for a
/// fill of 0.5 bar or less.
std::int64_t count(double needBar, const Fill& fill);
/// Cylinders to add to an entry of `fill` that a use of `usedBar` overdraws: those the whole use
/// takes, each keeping the fill's reserve, less the entry's own; never below 0. Every count
/// of more cylinders (sentences, banners, cards, gas-left lines) is this one, so a larger
/// shortfall of the same entry never names fewer cylinders.
std::int64_t moreCount(double usedBar, const Fill& fill);
/// " " and the more-cylinders phrase of `moreCount` when the use is beyond the fill by more than
/// 0.5 bar; otherwise empty.
WarningArg moreForUseArg(double usedBar, const Fill& fill);
std::string moreForUse(double usedBar, const Fill& fill);
/// The same for `alike` entries of that fill, each with that use (a sidemount pair read as one
/// line): the cylinders all of them take, so that the count is never read as one entry's.
WarningArg moreForUseArg(double usedBar, const Fill& fill, std::int64_t alike);
std::string moreForUse(double usedBar, const Fill& fill, std::int64_t alike);
/// The same for `sharing` cylinders of `fill` that draw one supply, each `usedBar` of it: the
/// cylinders the whole use takes less those carried, as the rebreather's bailout check counts.
WarningArg moreForSharedUseArg(double usedBar, const Fill& fill, std::int64_t sharing);
std::string moreForSharedUse(double usedBar, const Fill& fill, std::int64_t sharing);
/// The word for `count` cylinders in the right grammatical number.
std::string cylWord(std::int64_t count);
/// " " and how many cylinders at the fill the need takes, when it is more than one fill;
/// otherwise empty (also for a fill of 0.5 bar or less). With a reserve, `needBar` is a
/// shortfall below nothing and the count the cylinders to add, each keeping the reserve.
std::string more(double needBar, const Fill& fill);
/// `more` kept as its figures, so that it reads in the language and units it is shown in.
WarningArg moreArg(double needBar, const Fill& fill);
/// `sentence` with `more` put before its final full stop (or appended without one).
std::string withMore(std::string_view sentence, double needBar, const Fill& fill);
WarningArg withMoreArg(WarningArg sentence, double needBar, const Fill& fill);
/// The phrase that a use of `needBar` exceeds the fill: how many cylinders at that
/// fill it takes (0 for a fill of 0.5 bar or less). No leading blank.
std::string overFill(double needBar, const Fill& fill);
WarningArg overFillArg(double needBar, const Fill& fill);
/// A plan's amount: how much it is short when `leftBar` is below −0.5, else `amount` as it is.
std::string planBar(double leftBar, std::string_view amount, const Fill& fill);
/// The shortfall phrase, with the more-cylinders phrase when it takes more than one fill.
std::string shortBy(double shortfallBar, const Fill& fill);
WarningArg shortByArg(double shortfallBar, const Fill& fill);
/// The pressure left (0 when slightly negative), never above the fill's own figure, or the
/// shortfall phrase below −0.5 bar.
std::string left(double leftBar, const Fill& fill);
WarningArg leftArg(double leftBar, const Fill& fill);
/// The pressure text of a shortfall (0 when negative). The second pressure is not read.
std::string shortBar(double shortfallBar, double unused);
WarningArg shortBarArg(double shortfallBar);
/// Gas a cylinder of `volumeL` lacks, `shortfallBar` below empty, as the gas-left rows say it:
/// within one fill the pressure and the gas it stands for; beyond it the gas alone, since no
/// cylinder holds a pressure beyond its fill. Both rounded up; without a volume, the pressure.
WarningArg missingArg(double shortfallBar, double volumeL, const Fill& fill);
/// A use or need of `fill`, as every output writes it: taken up (beyond the fill it is the
/// fill and the shortfall); a use of exactly the fill reads as the fill.
WarningArg useArg(double usedBar, const Fill& fill);
std::string use(double usedBar, const Fill& fill);
/// Litres as the pressure they take in a cylinder of `volumeL`, rounded up (needs) or down
/// (what is available); a volume of 1e-9 L or less gives the litres as a volume.
std::string litresAsBar(double litres, double volumeL, bool up);
WarningArg litresAsBarArg(double litres, double volumeL, bool up);
/// The highest fill of the plan's enabled cylinders; 0 without one.
double capBar(const PlanInput& plan);
/// The used pressure and the cylinder's fill, the fill followed by the over-fill phrase when
/// the use exceeds it.
std::vector<std::string> usedOf(double usedBar, const Fill& fill);
std::vector<WarningArg> usedOfArgs(double usedBar, const Fill& fill);
/// The shortage sentence of one cylinder: when the need exceeds the fill by more than 0.5 bar,
/// how many such cylinders it would take; otherwise the need against the fill and reserve.
std::string reserveText(std::string_view gasName, double needBar, const Fill& fill,
                        double reserveBar);
/// The name a cylinder's gas use and its shortage read with: its gas, as the diluent when a
/// rebreather dive breathes it on the loop.
WarningArg usageGas(const Cylinder& cylinder, bool rebreather);
/// The rule a cave plan keeps a cylinder's reserve by, so that its warning names that reserve as
/// the cylinder's gas-left row does; `plan` is the plan's one reserve, named plainly.
enum class ReserveRule { plan, backGas, stage, decoGas };
/// The planner's warning of that shortage, the same sentence kept by catalogue id and
/// arguments (`gas` a `WarningArg::gas`) so that it reads in the language and units of the
/// moment when shown again.
PlanWarning reserveWarning(WarningSeverity severity, const WarningArg& gas, double needBar,
                           const Fill& fill, double reserveBar,
                           ReserveRule rule = ReserveRule::plan);
/// That warning said once of `sharing` cylinders of one supply, each needing `needBar`: named
/// "n × gas" and beyond the fill counting the cylinders the whole need takes. One cylinder's
/// warning for a `sharing` below 2.
PlanWarning sharedReserveWarning(WarningSeverity severity, const WarningArg& gas, double needBar,
                                 const Fill& fill, double reserveBar, std::int64_t sharing,
                                 ReserveRule rule = ReserveRule::plan);

} // namespace GasWords

} // namespace ostrakel
