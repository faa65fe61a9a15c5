// The texts of a guided plan's result screen, built without widgets: the gas shortage split,
// the headline tiles, the stops table, the quick edit steps and the screen's own words.
#pragma once

#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/tree_answers.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {
struct DuzeduridRun;
struct ModeTree;
struct PlanInput;
struct PlanResult;
} // namespace ostrakel

namespace trevanor::PlanSummaryText {

/// The screen's own words in the interface language.
enum class Word {
    quickCaption = 17000,
    staleNote = 17001,
    minutes = 17002,
    runtime = 17003,
    /// The run time as the stops table's column and the profile's time axis name it.
    runtimeHeader = 30551,
    stops = 17004,
    legend = 17005,
    stop = 17006,
    gas = 17007,
    noDeco = 17008,
    editStep = 17009,
    whatToChange = 17010,
    save = 17011,
    saved = 17012,
    slate = 17013,
    share = 17014,
    dived = 17015,
    savedToast = 17016,
    outOfDate = 17018,
    staleAsk = 17019,
    go = 17020,
    cancel = 17021,
    recalcAsk = 17022,
    recalc = 17023,
    allParams = 17024,
    apply = 17025,
    keepMine = 17026,
    switchWord = 17027,
    done = 17028,
    todayHeading = 17029,
    todayDived = 17030,
    noRun = 17031,
    notBuiltSave = 30070,
    notBuiltSlate = 30071,
    recalcFailed = 17032,
    litre = 17033,
    ndlGone = 14600,
    /// The note of a hold shorter than a minute that only brings the run time to a whole one.
    wholeMinute = 27402,
};
std::string word(Word word);
std::string word(Word word, std::string_view argument);

struct Split {
    std::vector<std::string> need;   ///< one red banner each
    std::vector<std::string> danger; ///< one red banner each: a CNS past its limit, stops on the
                                     ///< low setpoint
    std::vector<std::string> tight;  ///< one orange banner, joined by " · "
    std::vector<std::string> rest;   ///< ordinary warning lines
    /// One per line of `rest`: the planner grades it a danger, as the slate marks it.
    std::vector<bool> restDanger;
    /// One per line of `rest`: the planner grades it a note.
    std::vector<bool> restNote;
    friend bool operator==(const Split&, const Split&) = default;
};

/// The summary's warnings split into shortage lines, tight reserve lines and the others. A
/// planner warning is dropped only when it is, word for word, the reserve warning the planner
/// wrote for a cylinder that a shortage line already names; every other warning stays.
Split shortageSplit(const ostrakel::PlanSummary& summary, const ostrakel::DuzeduridRun* run,
                    const ostrakel::PlanCodes::Names& names);
/// A recreational plan past its no-stop limit, said for the answers of `shown` it was computed
/// for, not those typed since; none for a plan within its limit or of another mode.
std::optional<std::string> ndlOverLine(const ostrakel::PlanSummary& summary,
                                       const ostrakel::ModeTree& shown);
/// The tight reserve lines as the one orange banner reads them; empty for none.
std::string tightLine(const Split& split);
/// The warnings in the order the result screen shows them (a no-stop limit passed, shortages,
/// dangers, the tight line, then the rest), each marked by its grade as the slate marks one.
std::vector<std::string> slateWarnings(const Split& split,
                                       const std::optional<std::string>& ndlOver = std::nullopt);
/// The slate of the computed `run` of the tree `shown` under `plan` (the run's plan named): for a
/// cave plan the cave slate; otherwise with `notes` and the result screen's own warnings.
std::string slate(const ostrakel::DuzeduridRun& run, const ostrakel::ModeTree& shown,
                  const ostrakel::PlanInput& plan, const std::vector<std::string>& notes);
/// Cylinders beyond those carried that the cylinder `code` (in `run`) needs, ending at `margin`
/// (bar, negative) after a use of `usedBar` (the fill less the margin when absent): the count
/// of the gas-left line, each cylinder keeping its reserve; at least 1, also whenever the
/// cylinder or its fill cannot be known.
std::int64_t cylindersNeeded(std::string_view code, double margin,
                             const ostrakel::DuzeduridRun* run,
                             std::optional<double> usedBar = std::nullopt);

struct Tile {
    std::string title;
    std::string value;
    std::string unit; ///< empty: no unit line
    bool warn = false;
    friend bool operator==(const Tile&, const Tile&) = default;
};
/// Run time, TTS (NDL in the recreational mode), CNS (orange above 40 %) and OTU.
/// A through-trip's (`through`) time to surface is named as counted from the exit.
std::array<Tile, 4> tiles(const ostrakel::PlanSummary& summary, ostrakel::ProvMode mode,
                          bool through = false);
/// A time of the tiles: a cave dive's (`cave`) in minutes and seconds, as its time lines give
/// it, any other's in whole minutes taken up to the minute.
std::string tileTime(double minutes, bool cave);
/// The unit under a time `tileTime` shows: minutes, or a cave dive's minutes and seconds.
std::string tileTimeUnit(bool cave);

/// A cave plan's turn line and the line naming the limit that sets it (rock bottom or the
/// turn rule), in the words and figures of its slate; empty for a plan of another mode or a
/// cave result in error.
std::vector<std::string> caveTurnLines(const ostrakel::DuzeduridRun& run);
/// A cave plan's time line as its slate gives it: the way in and out, after the exit, the whole
/// dive and the bottom time its name counts; none for a plan of another mode or a cave result
/// in error.
std::optional<std::string> caveTimeLine(const ostrakel::DuzeduridRun& run);

struct StopLine {
    std::string depth;
    std::string time;
    std::string runtime;
    std::string gas;
    std::vector<std::string> notes{};
    friend bool operator==(const StopLine&, const StopLine&) = default;
};
struct StopsTable {
    std::string title;
    std::optional<std::string> legend;
    StopLine header;
    std::vector<StopLine> rows;
    std::optional<std::string> closing; ///< "No deco stops" when the plan has none
};
StopsTable stopsTable(const ostrakel::PlanResult& result, const ostrakel::PlanInput* input);

/// One press of the quick edit: the depth moves by 3 m (10 ft in imperial units) within 3 to
/// 150 m, the time by 5 minutes within 1 to 300, never snapped to whole display units.
double depthStepM();
ostrakel::TreeAnswers depthDown(ostrakel::TreeAnswers answers);
ostrakel::TreeAnswers depthUp(ostrakel::TreeAnswers answers);
ostrakel::TreeAnswers timeDown(ostrakel::TreeAnswers answers);
ostrakel::TreeAnswers timeUp(ostrakel::TreeAnswers answers);
/// Minutes to one decimal (halves away from zero), a space and the minute word.
std::string minutesText(double minutes);

/// The today card's plan line: the mode, " · " and the plan's name; without a site answer the
/// name opens with the mode's title, which is left out so the line names the mode once.
std::string todayLine(ostrakel::ProvMode mode, const std::string& planName, bool hasSite);

} // namespace trevanor::PlanSummaryText
