// The walked cave line with its stage at T1: the count of stages needed is one figure on the
// stage advice, its cap note and the cave sheet, a moved stage of the plan's own is named as
// such, a deco gas carried is never called a stage, and each warning carries the one mark of
// its grade on the slate, its pages and the notes.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/store/plan_record_codec.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ostrakel_tests::plan_figures_agree_stage_count_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 300 m at 20 m by thirds on Tx25/28, the EAN50 stage S1 left at T1 (100 m).
PlanInput walkedLine(double targetM) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/walked_cave_stage.json");
    PlanInput input = planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
    input.vizu.mutate().points.back().distanceM = targetM;
    return input;
}

std::string sheetText(const PlanInput& input, const Vizu::VizuResult& result,
                      const VizuStageAdvisor::StageAdvice& advice) {
    return VizuSheet::text(VizuSheet::build(input, result, &advice));
}

/// The slate's pages as their lines of text.
std::string pagesText(const PlanInput& input, const Vizu::VizuResult& result,
                      const std::string& slate) {
    std::string pages;
    for (const auto& page : VizuMaxSlate::pages(input, result, std::nullopt, slate, true)) {
        for (const auto& item : page.items) {
            if (item.kind == VizuDraw::Kind::text) {
                pages += item.text + "\n";
            }
        }
    }
    return pages;
}

/// The whole number that follows the first `prefix` in `text`.
std::optional<std::int64_t> countAfter(const std::string& text, const std::string& prefix) {
    const auto at = text.find(prefix);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::size_t i = at + prefix.size();
    std::string digits;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        digits += text[i++];
    }
    return digits.empty() ? std::nullopt : std::optional(std::stoll(digits));
}

/// The text of `id` up to its first argument.
std::string stem(TextId id, int arguments) {
    std::vector<std::string> marks(static_cast<std::size_t>(arguments), "\x01");
    std::string text;
    switch (arguments) {
    case 1:
        text = I18n::text(id, marks[0]);
        break;
    case 2:
        text = I18n::text(id, marks[0], marks[1]);
        break;
    default:
        text = I18n::text(id, marks[0], marks[1], marks[2]);
        break;
    }
    return text.substr(0, text.find('\x01'));
}

TEST(PlanFiguresAgree, TheStagesNeededAreOneCountOnTheAdviceTheCapNoteAndTheSheet) {
    // Beside "Stages in the plan: 1" the sheet read "Stages needed: > 0; your cards allow none."
    // A count of stages needed is a figure: the count the advice lays out, which the cap note
    // and the sheet repeat; when even the most stages the advice tries fall short, the sentence
    // says so with that figure, never a bound in place of the count.
    struct Case {
        const char* name;
        double targetM;
        bool reachable;
    } const cases[] = {{"900 m: four stages reach", 900, true},
                       {"3 000 m: no set of stages reaches", 3000, false}};
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            const std::string name = std::string(variant.name) + " · " + c.name;
            const PlanInput input = walkedLine(c.targetM);
            const auto result = checked(input);
            ASSERT_FALSE(result.error) << name;
            const auto open = VizuStageAdvisor::advise(input);
            ASSERT_FALSE(open.error) << name;
            ASSERT_EQ(open.reachesTarget, c.reachable) << name;
            const auto laidOut = static_cast<std::int64_t>(open.proposals.size());
            const std::string openSheet = sheetText(input, result, open);
            if (c.reachable) {
                ASSERT_GE(laidOut, 2) << name;
                EXPECT_EQ(countAfter(openSheet, stem(VizuProfileText::stagesNeed, 2)), laidOut)
                    << name << "\n"
                    << openSheet;
            } else {
                const std::string beyond =
                    I18n::text(VizuText::advNeedBeyond,
                               VizuFormat::metres(input.vizu->points.back().distanceM),
                               VizuStageAdvisor::mostStages);
                ASSERT_EQ(open.notes.size(), 1u) << name;
                EXPECT_EQ(open.notes.front().text, beyond) << name;
                EXPECT_TRUE(contains(openSheet, beyond)) << name << "\n" << openSheet;
            }
            for (const std::int64_t cap : {0, 1}) {
                const std::string capped = name + " · cap " + std::to_string(cap);
                const auto advice =
                    VizuStageAdvisor::advise(input, std::nullopt, std::nullopt, cap);
                ASSERT_EQ(advice.notes.size(), 1u) << capped;
                const std::string note = advice.notes.front().text;
                if (c.reachable) {
                    EXPECT_EQ(advice.needed, laidOut) << capped;
                    EXPECT_EQ(note, VizuStageAdvisor::capNote(laidOut, cap).text) << capped;
                } else {
                    EXPECT_EQ(advice.needed, std::nullopt) << capped;
                    EXPECT_TRUE(contains(note, std::to_string(VizuStageAdvisor::mostStages)))
                        << capped << ": " << note;
                }
                EXPECT_FALSE(contains(note, ">")) << capped << ": " << note;
                const std::string sheet = sheetText(input, result, advice);
                EXPECT_TRUE(contains(sheet, note)) << capped << "\n" << sheet;
                EXPECT_FALSE(contains(sheet, ": >")) << capped << "\n" << sheet;
            }
        }
    }
}

TEST(PlanFiguresAgree, AProposedStageThatMovesThePlansOwnNamesIt) {
    // The advice's first stage took over the plan's S1 but read as one more stage beside it:
    // on the advice and on the sheet, a proposal that replaces a stage names the stage it
    // replaces, also when the cylinder stays the same.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const bool sameCylinder : {false, true}) {
            const std::string name =
                std::string(variant.name) + (sameCylinder ? " · S1 moved" : " · S1 replaced");
            PlanInput input = walkedLine(900);
            if (sameCylinder) {
                input.vizu.mutate().stageSizes = std::vector<StageSize>{{11.1, 200}};
            }
            const auto result = checked(input);
            const auto advice = VizuStageAdvisor::advise(input);
            ASSERT_GE(advice.proposals.size(), 2u) << name;
            const auto& first = advice.proposals.front();
            ASSERT_TRUE(first.replacesCylinderId) << name;
            const Cylinder& s1 = input.cylinders[1];
            ASSERT_TRUE(VizuRoute::sameId(s1.id, *first.replacesCylinderId)) << name;
            // Replaced: another size or fill on offer; moved: the very cylinder.
            ASSERT_EQ(first.size.volumeL == s1.volumeL && first.size.fillBar == s1.startPressureBar,
                      sameCylinder)
                << name;
            const std::string instead =
                I18n::text(VizuText::proposalInstead, Vizu::stageLabel(input, *input.vizu, 0),
                           SetName::of(s1));
            EXPECT_TRUE(contains(VizuFormatter::proposalText(input, first), instead))
                << name << ": " << VizuFormatter::proposalText(input, first);
            const std::string sheet = sheetText(input, result, advice);
            EXPECT_TRUE(contains(sheet, instead)) << name << "\n" << sheet;
            // Only the plan's own stage is named: the stages added are new.
            for (std::size_t i = 1; i < advice.proposals.size(); ++i) {
                EXPECT_FALSE(advice.proposals[i].replacesCylinderId) << name << " · " << i;
                EXPECT_FALSE(contains(VizuFormatter::proposalText(input, advice.proposals[i]),
                                      stem(VizuText::proposalInstead, 2)))
                    << name << " · " << i;
            }
        }
    }
}

TEST(PlanFiguresAgree, AWarningCarriesTheMarkOfItsGradeOnTheSlateItsPagesAndTheNotes) {
    // A density warning read "‼" on the slate and "!" in the wet notes: one grade, one mark.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        PlanInput input = walkedLine(300);
        // On air at 45 m the gas is too dense, beside the line's own cautions and notes.
        input.cylinders[0].gas = Gas::air;
        for (auto& point : input.vizu.mutate().points) {
            point.depthM = std::max(point.depthM, 45.0);
        }
        const auto result = checked(input);
        ASSERT_FALSE(result.error) << variant.name;
        std::set<WarningSeverity> grades;
        bool dense = false;
        for (const auto& warning : result.warnings) {
            grades.insert(warning.severity);
            dense = dense || (warning.textId == PlannerText::densityHigh.value ||
                              warning.textId == PlannerText::bottomDensityLimit.value);
        }
        ASSERT_TRUE(dense) << variant.name << ": the case no longer warns of the density";
        ASSERT_GE(grades.size(), 2u) << variant.name;

        const std::string notes = PlanFormatter::wetNotes(input, result.plan, &result, input.name);
        const std::string slate = VizuInventorySheet::slate(input, result);
        const std::string pages = pagesText(input, result, slate);
        // One limit is said once on every output.
        for (const auto& warning : ShownWarnings::once(result.warnings)) {
            const std::string line =
                PlanFormatter::severityMark(warning.severity) + " " + warning.text;
            EXPECT_TRUE(contains(notes, "\n" + line)) << variant.name << ": " << line;
            EXPECT_TRUE(contains(slate, "\n" + line)) << variant.name << ": " << line;
            // The pages wrap long lines and hold figures to their units: the mark and the first
            // word stay together.
            const std::string opening = line.substr(0, line.find(' ', line.find(' ') + 1));
            EXPECT_TRUE(contains(pages, "\n" + opening + " ")) << variant.name << ": " << opening;
            for (const WarningSeverity other :
                 {WarningSeverity::danger, WarningSeverity::warning, WarningSeverity::info}) {
                if (other == warning.severity) {
                    continue;
                }
                const std::string wrong = PlanFormatter::severityMark(other) + " " + warning.text;
                EXPECT_FALSE(contains(notes, wrong)) << variant.name << ": " << wrong;
                EXPECT_FALSE(contains(slate, wrong)) << variant.name << ": " << wrong;
            }
        }
    }
}

TEST(PlanFiguresAgree, ADecoGasCarriedIsNeverCalledAStage) {
    // The slate read "Problem at the target: stage EAN50 does not last for two divers" while
    // the stages card listed no stage: EAN50 is the deco gas carried, and every output names
    // it as the deco card does.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        auto tree = caveLine(300, 35);
        tree = Duzedurid::setManual(
            tree, {row("Air", {}, 12.0, 2, "bottom"), row("EAN50", 21.0, 7.0, 1, "deco")});
        const auto run = DuzeduridMapper::run(tree, context(variant.units));
        ASSERT_TRUE(run.vizu && !run.vizu->error) << variant.name;
        ASSERT_TRUE(run.vizu->stages.empty()) << variant.name << ": the deco gas is no stage";
        const auto deco = std::find_if(
            run.vizu->warnings.begin(), run.vizu->warnings.end(),
            [](const PlanWarning& w) { return w.textId == VizuText::r3DecoMissing.value; });
        ASSERT_NE(deco, run.vizu->warnings.end()) << variant.name << ": the case no longer shows "
                                                  << "the deco gas short for two divers";
        EXPECT_TRUE(contains(deco->text, GasWords::shown("EAN50"))) << deco->text;
        const std::string asStage =
            PlanWarning(WarningSeverity::danger, VizuText::r3StageMissing.value, deco->textArgs)
                .text;
        ASSERT_NE(asStage, deco->text) << variant.name;
        // The stage word of the wording, as it stands before the gas's name.
        const std::string stageWord = asStage.substr(0, asStage.find(GasWords::shown("EAN50")));
        const std::string placeName = deco->text.substr(0, deco->text.find(": ") + 2);
        const std::string stageNamed =
            stageWord.substr(placeName.size()) + GasWords::shown("EAN50");

        const auto advice = VizuStageAdvisor::advise(run.input);
        const std::string slate = VizuInventorySheet::slate(run.input, *run.vizu);
        const std::vector<std::pair<std::string, std::string>> outputs{
            {"text slate", slate},
            {"slate pages", pagesText(run.input, *run.vizu, slate)},
            {"wet notes",
             PlanFormatter::wetNotes(run.input, run.vizu->plan, &*run.vizu, run.input.name)},
            {"cave sheet", VizuInventorySheet::sheetText(
                               run.input, VizuSheet::build(run.input, *run.vizu, &advice))},
        };
        for (const auto& [output, text] : outputs) {
            EXPECT_FALSE(contains(text, stageNamed))
                << variant.name << " · " << output << ": " << stageNamed << "\n"
                << text;
        }
        EXPECT_TRUE(contains(outputs[0].second, deco->text)) << variant.name;
        EXPECT_TRUE(contains(outputs[2].second, deco->text)) << variant.name;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_stage_count_test_cpp
