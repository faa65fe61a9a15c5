// Schedule note lines: which notes a row gives, in which order and language.
#include "ostrakel/guided/plan_texts.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel::tests::plan_texts_test_cpp {
namespace {

// Builds schedule rows, turns each into note lines and compares the whole list, so a missing line,
// an extra one or a changed order fails the case. row() supplies a fresh stop without marks, each
// case's mark function then sets the fields it is about, and PT::scheduleNotes reads the result.
// The language guard has to be in place before that call, since words and decimal sign both follow
// it.
ScheduleDisplay::Row row() {
    return ScheduleDisplay::Row(
        0, PlanStep(0, StepKind::stop, 21, 21, 1, 30, 0, "EAN50", 1.4, 0, 0, false));
}

TEST(PlanTexts, ScheduleNotes) {
    struct Case {
        const char* name;
        const char* language;
        // Lambdas without captures convert to this plain function pointer; one with a capture
        // would not compile here.
        void (*mark)(ScheduleDisplay::Row&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"plain row", "en", [](ScheduleDisplay::Row&) {}, {}},
        {"all marks in order",
         "en",
         [](ScheduleDisplay::Row& r) {
             // 1.26 is expected as "1.3", one decimal. It is set first yet its line comes last:
             // the order belongs to scheduleNotes, not to the marking.
             r.ascentMin = 1.26;
             r.firstStop = true;
             r.gfLow = 30;
             r.spFrom = 0.7;
             r.spTo = 1.3;
             r.switchTo = "EAN50";
         },
         {"gas switch: EAN50", "↑ SP 0.7 → 1.3", "first stop — ceiling at GF low 30%",
          "incl. ascent 1.3 min"}},
        {"setpoint down, whole bars",
         "en",
         [](ScheduleDisplay::Row& r) {
             r.spFrom = 1;
             r.spTo = 0.7;
             r.spDown = true;
         },
         {"↓ SP 1 → 0.7"}},
        {"setpoint needs both ends", "en", [](ScheduleDisplay::Row& r) { r.spFrom = 1; }, {}},
        {"first stop without GF",
         "ru",
         [](ScheduleDisplay::Row& r) { r.firstStop = true; },
         {"первая остановка"}},
        {"Russian GF has a space before %",
         "ru",
         [](ScheduleDisplay::Row& r) {
             r.firstStop = true;
             r.gfLow = 40;
         },
         {"первая остановка — потолок при GF low 40 %"}},
        {"German decimal mark",
         "de",
         [](ScheduleDisplay::Row& r) { r.ascentMin = 0.5; },
         {"inkl. Aufstieg 0,5 min"}},
        {"setpoint line with the German decimal sign",
         "de",
         [](ScheduleDisplay::Row& r) {
             r.spFrom = 0.7;
             r.spTo = 1.2;
         },
         {"↑ SP 0,7 → 1,2"}},
        {"Russian loop switch names the gas and setpoint in Russian",
         "ru",
         [](ScheduleDisplay::Row& r) {
             // The field holds the English form; the expected line has "Воздух" for "Air" and
             // "1,3" for "1.3".
             r.switchTo = "Air \u00b7 SP 1.3";
             r.spFrom = 0.7;
             r.spTo = 1.3;
         },
         {"смена газа: Воздух \u00b7 SP 1,3", "↑ SP 0,7 → 1,3"}},
    };
    for (const auto& c : cases) {
        const tests::ScopedLanguage scope(c.language);
        auto r = row();
        c.mark(r);
        EXPECT_EQ(PT::scheduleNotes(r), c.expected) << c.name;
    }
}

} // namespace
} // namespace ostrakel::tests::plan_texts_test_cpp
