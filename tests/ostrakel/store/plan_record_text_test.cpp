// A plan list's elements written as text without their trees: byte for byte the canonical form of
// the record tree, the cave plan's text kept between saves but never once its plan changed, and
// members this build does not know carried as before.
#include "ostrakel/store/record_coding.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_file_store_retention_internal.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/any_json.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/caveplan/vizu_plan_fixture.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel::tests {

namespace {

using nlohmann::json;

std::string canonical(const PlanInput& plan) {
    return *detail::canonicalForm(toJson(plan, DateCoding::store));
}

/// The bytes a list of plans had as trees: each element's canonical form, in an array.
std::string listBytes(const std::vector<PlanInput>& plans) {
    std::string text = "[";
    for (const auto& plan : plans) {
        text += text.size() > 1 ? "," : "";
        text += canonical(plan);
    }
    return text + "]";
}

/// A cave plan whose texts need escaping and whose numbers take every form the writer has.
PlanInput awkwardCavePlan() {
    PlanInput plan = PlanInput::sampleTech();
    plan.name = "Quote \" back\\slash \x01 tab\t Öse ✓ /slash";
    VizuPlan vizu = testing::fullVizuPlan();
    // Its own line, not one compiled from an atlas route, which writing would compile again.
    vizu.atlasRoute.reset();
    vizu.points[0].depthM = -0.0;
    vizu.points[1].distanceM = 1e-7;
    vizu.points[1].depthM = 123456789012345680000.0;
    vizu.points[1].note = std::string("line\nbreak \x1f end");
    vizu.swimSpeedMpm = 0.1 + 0.2;
    vizu.lineMarks = {0.0, -0.0, 5e-324, std::numeric_limits<double>::max(), 1.0 / 3.0};
    plan.vizu = std::move(vizu);
    return plan;
}

PlanInput everyField() {
    PlanInput plan = PlanInput::sampleTech().switchingEquipment(EquipmentConfiguration::sidemount);
    plan.savedAt = Date::fromMillisecondsSince1970(1'700'000'123'456.0);
    plan.previous = PreviousDive(TissueState{}, 12.5, 30, 90);
    plan.siteId = "site-42";
    plan.certAck = std::vector<std::string>{"deco", "trimix"};
    plan.rebreather = Rebreather{.model = "JJ", .name = "mine", .scrubberMinutes = 180.0};
    plan.equipmentChoice = std::string(PlanInput::equipmentOwn);
    plan.vizu = testing::fullVizuPlan();
    return plan;
}

/// A plan whose cave plan is out of step with its atlas route, so that writing it seals it.
PlanInput unsealedAtlasPlan() {
    using namespace ostrakel::testing;
    const PlanInput applied = VizuAtlasRoutes::applyTo(
        PlanInput::sampleTech(),
        atlasRoute(5.0, {atlasSection("s1", 100.0, 12.0), atlasSection("s2", 50.0, 15.0)}));
    PlanInput cut = applied;
    cut.vizu.mutate().points.resize(2);
    return cut;
}

PlanInput androidPlan() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/android_cave_plan.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return planInputFromJson(json::parse(text), DateCoding::store);
}

} // namespace

TEST(PlanRecordText, IsTheCanonicalFormOfTheRecordTree) {
    ASSERT_TRUE(VizuAtlasRoutes::sealed(unsealedAtlasPlan()));
    const struct {
        const char* name;
        PlanInput plan;
    } cases[] = {
        {"technical sample", PlanInput::sampleTech()},
        {"rebreather sample", PlanInput::sampleCCR()},
        {"recreational sample", PlanInput::sampleRec()},
        {"every field", everyField()},
        {"awkward cave plan", awkwardCavePlan()},
        {"atlas route to seal", unsealedAtlasPlan()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json tree = toJson(c.plan, DateCoding::store);
        PartTexts parts;
        for (int round = 0; round < 2; ++round) {
            // The second round takes the cave plan's text from what the first kept.
            SCOPED_TRACE(round);
            const auto text = RecordCoding<PlanInput>::text(c.plan, parts);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text, *detail::canonicalForm(tree));
            EXPECT_EQ(text->id, detail::recordID(tree));
        }
    }
    PartTexts parts;
    EXPECT_FALSE(RecordCoding<PlanInput>::text(androidPlan(), parts))
        << "the other record style is merged onto its kept record as a tree";
}

TEST(PlanRecordText, ACavePlanChangedSinceItsTextWasKeptIsWrittenAnew) {
    PlanInput plan = awkwardCavePlan();
    PartTexts parts;
    const std::string before = RecordCoding<PlanInput>::text(plan, parts)->text;
    ASSERT_EQ(parts.size(), 1u);

    // A copy changed on its own, by a sign only: equal values, other bytes.
    PlanInput copy = plan;
    copy.vizu.mutate().points[1].distanceM = 0.0;
    copy.vizu.mutate().points[0].depthM = 0.0;
    EXPECT_EQ(RecordCoding<PlanInput>::text(copy, parts)->text, canonical(copy));
    EXPECT_EQ(RecordCoding<PlanInput>::text(plan, parts)->text, before);

    // The plan itself changed in place: the kept text holds a copy, so the change copies first.
    plan.vizu.mutate().points[0].depthM = 7.5;
    const std::string after = RecordCoding<PlanInput>::text(plan, parts)->text;
    EXPECT_NE(after, before);
    EXPECT_EQ(after, canonical(plan));

    // Texts not asked for since the last sweep go with the next.
    parts.sweep();
    EXPECT_EQ(parts.size(), 3u);
    (void)RecordCoding<PlanInput>::text(plan, parts);
    parts.sweep();
    EXPECT_EQ(parts.size(), 1u);
}

TEST_F(StoreTest, PlanListsAreWrittenAsTheirRecordTreesWrote) {
    std::vector<PlanInput> plans{everyField(), awkwardCavePlan(), PlanInput::sampleRec(),
                                 unsealedAtlasPlan(), androidPlan()};
    {
        JSONFileStore store(dir.path(), clock);
        store.save(plans, "plans.json");
        EXPECT_EQ(readText(at("plans.json")), listBytes(plans));
    }
    JSONFileStore store(dir.path(), clock);
    auto loaded = store.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(loaded);
    const std::string stored = readText(at("plans.json"));
    store.save(*loaded, "plans.json");
    EXPECT_EQ(readText(at("plans.json")), stored);

    // Changed in place after a save kept its cave plan's text, in the store's own list.
    loaded->at(1).vizu.mutate().points[0].depthM = 9.0;
    store.save(*loaded, "plans.json");
    EXPECT_EQ(readText(at("plans.json")), listBytes(*loaded));
    loaded->at(1).vizu.mutate().points[0].depthM = -0.0;
    store.save(*loaded, "plans.json");
    EXPECT_EQ(readText(at("plans.json")), listBytes(*loaded));
    auto again = JSONFileStore(dir.path(), clock).load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(again);
    EXPECT_TRUE(std::signbit(again->at(1).vizu->points[0].depthM));
}

TEST_F(StoreTest, PlanListsWrittenAsTextKeepMembersThisBuildDoesNotKnow) {
    const PlanInput plan = awkwardCavePlan();
    json stored = toJson(plan, DateCoding::store);
    // After every key of the record, the cave plan's included.
    stored["zzLater"] = json{{"kept", true}};
    const std::string storedText = "[" + *detail::canonicalForm(stored) + "]";
    writeText(at("plans.json"), storedText);

    JSONFileStore store(dir.path(), clock);
    auto loaded = store.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    store.save(*loaded, "plans.json");
    EXPECT_EQ(readText(at("plans.json")), storedText);

    loaded->at(0).name = "Renamed";
    loaded->at(0).vizu.mutate().points[0].depthM = 4.0;
    store.save(*loaded, "plans.json");
    json expected = toJson(loaded->at(0), DateCoding::store);
    expected["zzLater"] = json{{"kept", true}};
    EXPECT_EQ(readText(at("plans.json")), "[" + *detail::canonicalForm(expected) + "]");
}

} // namespace ostrakel::tests
