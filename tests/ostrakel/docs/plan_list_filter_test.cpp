// The saved-plans filter, mode labels and damaged plan records.
#include "ostrakel/docs/plan_list_filter.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/damaged_plan_record.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::plan_list_filter_test_cpp {

using namespace ostrakel;

namespace {

// Checks which saved plans a filter number lets through, how a plan's mode is labelled, and how a
// damaged record gets its number, name and file name. withCave() works on its own copy, so one
// sample serves both as a plain plan and as a cave plan; an empty VizuPlan is enough to make the
// difference. The record tests start from raw text, since such a record may not even be JSON.
PlanInput withCave(PlanInput plan) {
    plan.vizu = VizuPlan{};
    return plan;
}

} // namespace

// Kind 1 takes open-circuit plans, 2 takes CCR plans and 3 takes cave plans of both modes. A cave
// plan no longer matches 1 or 2, whatever its mode. 0 lets all four plans through, and so do the
// unknown numbers 7 and -1.
TEST(PlanListFilter, MatchesPlansByKind) {
    const PlanInput oc = PlanInput::sampleTech();
    const PlanInput ccr = PlanInput::sampleCCR();
    const PlanInput caveOc = withCave(oc);
    const PlanInput caveCcr = withCave(ccr);
    struct Case {
        int kind;
        bool oc, ccr, caveOc, caveCcr;
    };
    const Case cases[] = {
        {0, true, true, true, true},    {1, true, false, false, false},
        {2, false, true, false, false}, {3, false, false, true, true},
        {7, true, true, true, true},    {-1, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(PlanListFilter::matches(oc, c.kind), c.oc);
        EXPECT_EQ(PlanListFilter::matches(ccr, c.kind), c.ccr);
        EXPECT_EQ(PlanListFilter::matches(caveOc, c.kind), c.caveOc);
        EXPECT_EQ(PlanListFilter::matches(caveCcr, c.kind), c.caveCcr);
    }
}

TEST(PlanListFilter, LabelsTheMode) {
    for (const char* language : {"en", "ru", "zh-Hant"}) {
        // Lives for one turn of the loop, so the label and the text it is compared with are looked
        // up in the same language.
        const tests::ScopedLanguage scoped(language);
        EXPECT_EQ(PlanListFilter::modeLabel(PlanInput::sampleCCR()), "CCR");
        EXPECT_EQ(PlanListFilter::modeLabel(PlanInput::sampleTech()), I18n::text(TextId{1026}));
        // For a cave plan the cave text takes the place of the open-circuit label, whereas CCR is
        // added behind it after a middle dot.
        EXPECT_EQ(PlanListFilter::modeLabel(withCave(PlanInput::sampleTech())),
                  I18n::text(TextId{2757}));
        EXPECT_EQ(PlanListFilter::modeLabel(withCave(PlanInput::sampleCCR())),
                  I18n::text(TextId{2757}) + " \u00b7 CCR");
        EXPECT_EQ(PlanListFilter::cavesLabel(), I18n::text(TextId{2617}));
        EXPECT_FALSE(PlanListFilter::cavesLabel().empty());
    }
}

// The id is the position in the list and the text is kept as it came, even when it is not JSON.
TEST(DamagedPlanRecord, NumbersTheHeldRecordsFromZero) {
    const std::vector<std::string> held = {"{", "[]", R"({"name": "x"})"};
    const auto records = DamagedPlanRecord::of(held);
    ASSERT_EQ(records.size(), 3u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].id(), i);
        EXPECT_EQ(records[i].json, held[i]);
    }
    // With the first record gone, "[]" moves from id 1 to id 0: an id holds just for the list it
    // was made from.
    const std::vector<std::string> fewer(held.begin() + 1, held.end());
    EXPECT_EQ(DamagedPlanRecord::of(fewer)[0], (DamagedPlanRecord{0, "[]"}));
    EXPECT_FALSE(records[0] == records[1]);
}

TEST(DamagedPlanRecord, NamesTheRecord) {
    const tests::ScopedLanguage english("en");
    const std::string unnamed = PlatformWording::text("PLAN_DAMAGED_UNNAMED");
    // Stops the test if the wording changes, because the rows below use this text as the fallback
    // name.
    ASSERT_EQ(unnamed, "Unnamed plan");
    struct Case {
        const char* name;
        std::string json;
        std::string expected;
    };
    // A doubled backslash in an ordinary literal leaves an escape for the JSON parser, so the
    // first name really ends in a line break. Trimming also covers the ideographic space, the
    // no-break space and the paragraph separator. The bad "levels" value in the first row does not
    // stop the name from being read. In the rows without a usable name, the fallback is returned
    // instead of an error.
    const Case cases[] = {
        {"trimmed", "{\"name\": \"  Wreck 40 m\\n\", \"levels\": 5}", "Wreck 40 m"},
        {"Unicode blanks", "{\"name\": \"\\u3000Höhle\\u00a0\\u2029\"}", "Höhle"},
        {"blanks only", R"({"name": "  \t "})", unnamed},
        {"a number", R"({"name": 5})", unnamed},
        {"no name", R"({"id": "x"})", unnamed},
        {"top-level array", R"([{"name": "x"}])", unnamed},
        {"a bare text", R"("name")", unnamed},
        {"not JSON", "{\"name\": \"cut", unnamed},
        {"empty bytes", "", unnamed},
        {"too deep", std::string(500, '[') + std::string(500, ']'), unnamed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((DamagedPlanRecord{0, c.json}.name()), c.expected) << c.name;
    }
}

// The file name is a fixed prefix, the cleaned record name and ".json".
TEST(DamagedPlanRecord, SuggestsASafeFileName) {
    const tests::ScopedLanguage english("en");
    struct Case {
        const char* name;
        std::string recordName;
        std::string expected;
    };
    const std::string eighty(80, 'x');
    // Visible characters that are refused become "-", while control and direction characters
    // vanish without a trace. With its slashes replaced, "../../etc" cannot name another folder.
    // The limit counts characters: 30 x, one "ü" and 29 y make 60 characters but 61 bytes.
    const Case cases[] = {
        {"slash and colon", "Reef/Wall: 24 m", "Trevanor-Reef-Wall- 24 m.json"},
        {"every refused character", R"(a/b:c\\d?e*f\"g<h>i|j)",
         "Trevanor-a-b-c-d-e-f-g-h-i-j.json"},
        {"cut to 60 characters", eighty, "Trevanor-" + eighty.substr(0, 60) + ".json"},
        {"60 characters, not bytes", std::string(30, 'x') + "ü" + std::string(40, 'y'),
         "Trevanor-" + std::string(30, 'x') + "ü" + std::string(29, 'y') + ".json"},
        {"direction override dropped", "plan\u202Enosj.exe", "Trevanor-plannosj.exe.json"},
        {"isolates and marks dropped", "a\u2066b\u2069c\u200fd", "Trevanor-abcd.json"},
        {"control characters dropped", "a\\u0000b\\u0007c\\u009fd\\te", "Trevanor-abcde.json"},
        {"path climbing stays a name", "../../etc", "Trevanor-..-..-etc.json"},
        {"unnamed", "", "Trevanor-Unnamed plan.json"},
    };
    for (const auto& c : cases) {
        // The name is pasted into the JSON unescaped, so the rows write quotes, backslashes and
        // control characters as JSON escapes.
        const DamagedPlanRecord record{0, R"({"name": ")" + c.recordName + "\"}"};
        EXPECT_EQ(record.fileName(), c.expected) << c.name;
    }
}

} // namespace ostrakel_tests::plan_list_filter_test_cpp
