// The text page of a cave plan's print: its opening lines, source lines with their hash and
// crop, the reference note under an uncalibrated photo plan, cylinder numbering that keeps the
// positions of disabled cylinders, and no atlas line for an empty reference.
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/output/vizu_plan_text.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QtTest>

#include <algorithm>

namespace trevanor::tests::vizu_plan_text_test {

using namespace trevanor;

namespace {

// Checks the text PlanPrint builds for a cave plan, comparing whole lines where the wording is
// settled and beginnings or fragments elsewhere. Each test starts from cavePlan(), runs Vizu::plan
// on it, takes the track from the result and hands input, result and track to the printing
// functions. Edits made to the input after planning reach the page without changing the result or
// the track. Language and units are process-wide settings, so what one test sets is still in force
// for the next.
ostrakel::PlanInput cavePlan() {
    auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
    input = ostrakel::VizuHit::addAtDistance(input, 100, std::nullopt);
    input = ostrakel::VizuHit::addAtDistance(input, 200, std::nullopt);
    input = ostrakel::VizuFree::start(input);
    input.name = "Main line";
    return input;
}

// Empty pieces are kept, so an index here is the line's place on the page: "a\n\nb" gives "a", "",
// "b". Empty text gives one empty string, which makes element 0 valid for any page.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n');; at = text.find('\n', from)) {
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) {
            break;
        }
        // After a closing newline this equals the text's size, which substr accepts, so the last
        // piece is an empty string.
        from = at + 1;
    }
    return out;
}

// Searching backwards from position 0 can match only at the start of a line, so "1. " does not
// match inside "11. ".
bool hasLine(const std::vector<std::string>& lines, std::string_view start) {
    for (const auto& line : lines) {
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

class VizuPlanTextTest : public QObject {
    Q_OBJECT

private slots:
    void thePageSumsThePlanUp() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        auto input = cavePlan();
        // Planned while the first cylinder is still enabled; the change below can therefore show
        // only in the lines the page builds from the input.
        const auto result = ostrakel::Vizu::plan(input, {.checks = true, .ndl = true});
        const auto track = ostrakel::VizuTrack::of(result);
        QVERIFY(track);
        // The page reads the cylinders of the input it is given.
        input.cylinders.front().enabled = false;
        const auto lines = split(PlanPrint::vizuPlanText(input, result, *track, false));
        // QVERIFY leaves the test on failure, so the fixed indexes below, up to 6, are not read
        // from a shorter page.
        QVERIFY(lines.size() > 8);
        QCOMPARE(lines[0], std::string("Vizu plan: Main line"));
        QCOMPARE(lines[1], std::string());
        QCOMPARE(lines[2], std::string("Map and profile"));
        QVERIFY(!hasLine(lines, "source is not calibrated"));
        // Numbering only the printed cylinders would start at "1. " and break both checks.
        QVERIFY(hasLine(lines, "2. "));
        QVERIFY(!hasLine(lines, "1. "));
        // The time and the target distance, then the verdict with its mark.
        const std::string distance = ostrakel::VizuFormat::metres(input.vizu->target().distanceM);
        // Built with the same formatters as the plan, so this pins the order and the separator,
        // not how a number is written.
        QCOMPARE(lines[4],
                 ostrakel::PlanFormatter::clock(track->totalMin()) + " \u00B7 " + distance);
        const auto& verdict = lines[6];
        QVERIFY2(verdict.rfind("\u2713 ", 0) == 0 || verdict.rfind("! ", 0) == 0 ||
                     verdict.rfind("\u203C ", 0) == 0,
                 verdict.c_str());
        ostrakel::I18n::setLanguage("ru");
        QVERIFY(split(PlanPrint::vizuPlanText(input, result, *track, false))[0].rfind(
                    "Пещерный план: ", 0) == 0);
        ostrakel::I18n::setLanguage("en");
    }

    // Each cylinder is named as the stage table and the slate name it: cubic feet of gas each
    // holds in imperial units, litres of water in metric, never its water read as gas.
    void cylindersReadAsTheirSetName() {
        ostrakel::I18n::setLanguage("en");
        auto input = cavePlan();
        auto& twin = input.cylinders.front();
        // Together with the pressure below this gives both expected sizes. 24 L is two cylinders
        // of 12 L; 3000 psi is about 206.8 bar, shown as 207. Each holds 12 × 206.8, about 2482 L
        // of gas, or 88 cu ft.
        twin.volumeL = 24;
        twin.startPressureBar = 3000 / ostrakel::Units::psiPerBar;
        twin.workingPressureBar.reset();
        twin.body.reset();
        const auto result = ostrakel::Vizu::plan(input, {.checks = true, .ndl = true});
        const auto track = ostrakel::VizuTrack::of(result);
        QVERIFY(track);
        const struct {
            ostrakel::UnitSystem units;
            const char* size;
        } cases[] = {{ostrakel::UnitSystem::imperial, "): 2 \u00d7 88 cu ft \u00b7 3"},
                     {ostrakel::UnitSystem::metric, "): 2 \u00d7 12 L \u00b7 207 bar"}};
        for (const auto& c : cases) {
            // Result and track are shared by both passes, so the conversion has to happen while
            // the page is built.
            ostrakel::Units::set(c.units);
            const auto lines = split(PlanPrint::vizuPlanText(input, result, *track, false));
            const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.rfind("1. ", 0) == 0;
            });
            QVERIFY(line != lines.end());
            QVERIFY2(line->find(c.size) != std::string::npos, line->c_str());
        }
        // The next test sets only the language, so imperial units would carry over into it.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void sourcesNameTheirSheetAndRoute() {
        ostrakel::I18n::setLanguage("en");
        QVERIFY(PlanPrint::citationLines(nullptr).empty());
        auto input = cavePlan();
        const auto result = ostrakel::Vizu::plan(input, {.checks = true, .ndl = true});
        const auto track = ostrakel::VizuTrack::of(result);
        QVERIFY(track);
        // The reference writes into the input itself, so the same changes reach citationLines
        // through the pointer and vizuPlanText through the input.
        auto& cave = input.vizu.mutate();
        ostrakel::VizuPhotoPlan::Draft draft;
        ostrakel::VizuAtlasMap::SourceRef source;
        source.planId = "p1";
        source.title = "Survey";
        source.sha256 = "abc123";
        source.crop = ostrakel::VizuAtlasMap::Crop{0.1, 0.2, 0.9, 0.8};
        source.publisher = "Club";
        draft.source = source;
        cave.photoPlan = draft;
        cave.atlasRoute = ostrakel::VizuAtlasRoute{};
        const auto lines = PlanPrint::citationLines(&cave);
        // An atlas reference of empty texts gives no line; the photo source always does.
        QCOMPARE(lines.size(), std::size_t(1));
        const auto& photo = lines[0];
        QVERIFY2(photo.rfind("Photo plan source: ", 0) == 0, photo.c_str());
        // Parts are looked up one by one, leaving their order open. No rights are set above, so
        // "link-only" is what the line says for a source without them.
        for (const char* part : {"hash: abc123", "rights: link-only", "crop: 0.1,0.2\u20130.9,0.8",
                                 "publisher: Club"}) {
            QVERIFY2(photo.find(part) != std::string::npos, part);
        }
        // Two filled texts are enough for a line, and the exact comparison below shows that the
        // fields still empty leave no trace in it.
        cave.atlasRoute->source.planTitle = "Downstream";
        cave.atlasRoute->source.recordId = "r9";
        const auto both = PlanPrint::citationLines(&cave);
        QCOMPARE(both.size(), std::size_t(2));
        QCOMPARE(both[1], std::string("Atlas route source: Downstream \u00B7 record: r9"));

        const auto reference = split(PlanPrint::vizuPlanText(input, result, *track, false));
        // The citation comes straight after the "Map and profile" heading at index 2.
        QCOMPARE(reference[3], photo);
        QVERIFY(hasLine(reference, "source is not calibrated"));
        // Only the last argument differs from the page above, so it alone decides whether the
        // calibration note is printed.
        const auto placed = split(PlanPrint::vizuPlanText(input, result, *track, true));
        QVERIFY(!hasLine(placed, "source is not calibrated"));
    }
};

TREVANOR_QT_MAIN(VizuPlanTextTest)
} // namespace trevanor::tests::vizu_plan_text_test
#include "vizu_plan_text_test.moc"
