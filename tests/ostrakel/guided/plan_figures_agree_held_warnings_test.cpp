// Cave plans their time at the target turns short of the target: a warning whose figure is the
// plan as written's names that plan on every output; a plan that is not held keeps its words.
#include "tests/ostrakel/guided/plan_figures_held.hpp"

#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/help/help_why.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

namespace ostrakel_tests::plan_figures_agree_held_warnings_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

// Formatted with a depth, this gives the words that tie a figure to the plan as written. The first
// test expects them straight after the donor text; the second expects them nowhere.
constexpr TextId writtenLabel{31646};
constexpr TextId writtenTurn{31760};

struct Plan {
    const char* name;
    PlanInput input;
};

// Built once, on the first call, which happens inside the first variant's units and language
// scopes. Later variants reuse the same inputs, so a plan added here must not depend on those
// settings.
const std::vector<Plan>& heldPlans() {
    static const std::vector<Plan> plans{
        {"thirds", ostrakel::testing::heldAtTheTarget()},
        {"rock bottom", carriedStageHeld()},
        {"thirds on a scooter", ridden(ostrakel::testing::heldAtTheTarget(), 15, 30)}};
    return plans;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" in "aaa"
// gives 2. An empty part would match at every position, giving the length plus one.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

std::string helpText(const Vizu::VizuResult& result) {
    std::string out;
    for (const auto& item : HelpWhy::vizu(result).items) {
        out += item.text + "\n";
    }
    return out;
}

TEST(PlanFiguresAgree, AHeldPlansWrittenWarningsNameThePlanTheyAreOf) {
    // Beside "turn at 189 m at the latest" the verdict, the slate, the sheet and the wet notes
    // read "Problem at the target: the donor runs short by 4 bar" and the summary "Red zone
    // from 249 m": both the plan as written's, to 250 m, told as if of the dive turned at 189 m.
    std::size_t donors = 0;
    std::size_t reds = 0;
    for (const auto& variant : variants()) {
        // Both scopes must be open before the plan is checked and the expected label is built, so
        // that the two sides are worded in the same units and language.
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : heldPlans()) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto result = checked(plan.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto target = VizuWrittenPlan::target(result);
            // Both are dereferenced below, so a missing one has to end the test here.
            ASSERT_TRUE(target && result.outOfGas) << name;
            const std::string label = I18n::text(writtenLabel, "", *target);

            const auto worst = std::ranges::find_if(*result.outOfGas, &Vizu::ScenarioRow::worst);
            ASSERT_NE(worst, result.outOfGas->end()) << name;
            // A plan whose donor stays above the floor skips these checks; the tally after the
            // loops makes sure that enough plans get here.
            if (const auto donor = Vizu::donorBelowFloor(result.input, *plan.input.vizu, *worst)) {
                ++donors;
                const std::string named = donor->text + label;
                // One warning must match in full in both its raw and its rendered text, so a label
                // added in only one of them fails.
                EXPECT_TRUE(std::ranges::any_of(result.warnings, [&](const PlanWarning& w) {
                    return w.text == named && w.rendered() == named;
                })) << name;
                const auto sheet = VizuSheet::build(plan.input, result);
                const std::pair<const char*, std::string> outputs[] = {
                    {"slate", VizuSheet::slate(plan.input, result)},
                    {"inventory slate", VizuInventorySheet::slate(plan.input, result)},
                    {"sheet", VizuSheet::text(sheet)},
                    {"wet notes",
                     PlanFormatter::wetNotes(plan.input, result.plan, &result, plan.input.name)},
                    {"help", helpText(result)}};
                for (const auto& [output, text] : outputs) {
                    // The named text begins with the donor text, so equal counts mean that no
                    // mention lacks the label. Two mentions with one labelled give 2 against 1 and
                    // fail; an output without the warning gives 0 and 0 and passes.
                    EXPECT_EQ(count(text, donor->text), count(text, named))
                        << name << ", " << output << "\n"
                        << text;
                }
            }

            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            if (track->redFromM() && !VizuVerdict::redFromEntry(*track)) {
                ++reds;
                const std::string red = VizuFormat::metres(*track->redFromM());
                for (const auto& line : VizuTrackText::summary(*track)) {
                    // Depth and severity are tested together, so a line of another severity that
                    // shows the same depth needs no label.
                    if (contains(line.text, red) && line.sev == WarningSeverity::danger) {
                        EXPECT_TRUE(contains(line.text, label)) << name << ": " << line.text;
                    }
                }
            }

            // The buddy out-of-gas row is the scenario on the plan as written: its turn says so,
            // once, and its shortage is that scenario's donor.
            const auto table = VizuWhatIf::table(plan.input, &result, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto row = std::ranges::find_if(
                table.rows, [](const auto& r) { return r.kind == VizuWhatIf::Kind::outOfGas; });
            ASSERT_NE(row, table.rows.end()) << name;
            ASSERT_TRUE(row->turnAsWritten && row->turnM) << name;
            const std::string line = VizuWhatIf::label(*row) + " " + VizuWhatIf::turnText(*row) +
                                     " " + row->reason + " " +
                                     VizuWhatIf::backText(*row).value_or("");
            // The label, turn, reason and way back are joined first, so the turn wording may come
            // from one of them but must not be repeated by a second.
            EXPECT_EQ(count(line, I18n::text(writtenTurn, VizuFormat::metres(*row->turnM))), 1u)
                << name << ": " << line;
            EXPECT_FALSE(contains(line, label)) << name << ": " << line;
            EXPECT_EQ(row->backEndBar, worst->donorBar) << name;
        }
    }
    // Totals over all variants and plans: without them, fixtures that stopped producing a shortage
    // or red zone would let the conditional checks above pass unused.
    EXPECT_GE(donors, 4u) << "a fixture's donor must fall short";
    EXPECT_GE(reds, 4u) << "a fixture must have a red zone";
}

TEST(PlanFiguresAgree, APlanNotHeldKeepsItsWarningsPlain) {
    PlanInput plain = ostrakel::testing::heldAtTheTarget();
    // With no hold time at the target the same plan is no longer held, which the heldTurnM
    // assertion below confirms before any wording is checked.
    plain.vizu.mutate().targetHoldMin = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto result = checked(plain);
        ASSERT_FALSE(result.error) << variant.name << ": " << *result.error;
        ASSERT_FALSE(result.heldTurnM) << variant.name;
        const std::string label = I18n::text(writtenLabel, "", VizuFormat::metres(250));
        for (const auto& w : result.warnings) {
            EXPECT_FALSE(contains(w.text, label)) << variant.name << ": " << w.text;
        }
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track) << variant.name;
        // Lines of every severity are searched here, not just the danger ones.
        for (const auto& line : VizuTrackText::summary(*track)) {
            EXPECT_FALSE(contains(line.text, label)) << variant.name << ": " << line.text;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_held_warnings_test_cpp
