// The guided planner file: its records and text form, loading and saving through the file
// store, the takeover of the older plan files, reconciliation, the stale repair and versions.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_store.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

namespace ostrakel_tests::duzedurid_store_test_cpp {

namespace {

using namespace ostrakel;
using tests::TempDir;
namespace DS = DuzeduridStore;

// Checks the guided planner file from the inside out: decoding and encoding its records, saving
// through a JSON file store in a temporary directory, taking over older plans, and the version
// chains. The helpers build one-level plans with chosen depth, time and saving moment, and trees
// with all their steps filled. Migration turns plans and drafts into mode trees, and
// reconciliation gives saved plans a record; the two meet in loadMigrating, which also writes the
// result. Records refer to plans by a lowercase id key, so tests go through DS::key to match them.
// Reading a file back as raw bytes lets a test prove that it was left untouched.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

PlanInput plan(double depth, double time, double savedAt, bool ccr = false, bool cave = false) {
    auto p = ccr ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    // Each call gets a new id, so two plans with equal depth and time still count as different
    // plans. Keep the returned object when its record has to be looked up later.
    p.id = Uuid::random();
    // Cuts the sample down to its first level, which relies on the sample having at least one.
    p.levels.erase(p.levels.begin() + 1, p.levels.end());
    p.levels[0].depthM = depth;
    p.levels[0].durationMin = time;
    p.savedAt = Date::fromSecondsSince1970(savedAt);
    // The presence of this member is what makes modeOf report a cave plan, even when the plan is
    // also a rebreather one.
    if (cave) {
        p.vizu.emplace();
    }
    return p;
}

ModeTree builtTree(ProvMode mode) {
    auto tree = Duzedurid::newTree(mode);
    for (auto n : Duzedurid::nodes(tree)) {
        tree.filled.insert(n);
    }
    tree.current = ProvNode::plan;
    // The sacRule field keeps its default here. The stale repair takes that as a summary made
    // without the rule, so tests set it to 1 where a tree must be left alone.
    tree.summary = PlanSummary{40, 10, 5, 20};
    return tree;
}

TEST(DuzeduridStore, RecordsDecodeWithTheirDefaults) {
    // A null schema counts as absent and takes the default. This leniency does not extend to
    // planMode, where null is an error in the list below.
    for (const char* text : {"{}", R"({"schema":null})"}) {
        const auto f = DS::decode(text);
        EXPECT_EQ(f, DuzeduridFile{}) << text;
    }
    const auto f = DS::decode(R"({"plans":[{"planId":"AB","planMode":"vizu"}],"schema":7})");
    ASSERT_EQ(f.plans.size(), 1u);
    // Missing fields fall back to version 1, the plan's own id as the root of its chain, no source
    // and a saving time of 0. The schema number 7 is kept as read, not reset to 1.
    EXPECT_EQ(f.plans[0], PlanMeta("AB", ProvMode::vizu, 1, "AB", std::nullopt, 0));
    EXPECT_EQ(f.schema, 7);
    EXPECT_EQ(DS::decode(DS::encode(f)), f);

    // A missing or null required field, an unknown mode and a value of the wrong type all fail the
    // whole decode; none of them is replaced by a default.
    const char* bad[] = {
        R"({"plans":[{"planId":"a","planMode":"cave"}]})",
        R"({"plans":[{"planMode":"rec"}]})",
        R"({"plans":[{"planId":"a","planMode":null}]})",
        R"({"schema":"1"})",
        R"({"migrated164":1})",
        R"({"plans":{}})",
        "[]",
    };
    for (const char* text : bad) {
        EXPECT_THROW(DS::decode(text), DecodingError) << text;
    }
    // Text that is not JSON at all raises a different exception from valid JSON of the wrong
    // shape.
    EXPECT_THROW(DS::decode("{"), JsonReadError);
}

TEST(DuzeduridStore, EncodeSortsKeysWritesNullFromIdAndEscapesSlashes) {
    // The exact text pins the format: keys in alphabetical order, no spaces, and null written for
    // a missing activeMode, while an empty lastGf is left out.
    EXPECT_EQ(
        DS::encode(DuzeduridFile{}),
        R"({"migrated164":false,"plans":[],"schema":1,"state":{"activeMode":null,"modes":{},"onboardingDone":false}})");
    DuzeduridFile f;
    f.plans.emplace_back("a", ProvMode::rec);
    f.state.lastGf[ProvMode::ocTech] = "30/70";
    const auto text = DS::encode(f);
    EXPECT_NE(text.find(R"("fromId":null)"), std::string::npos);
    EXPECT_NE(text.find(R"("30\/70")"), std::string::npos);
    EXPECT_EQ(text.find("30/70"), std::string::npos);
    EXPECT_EQ(DS::decode(text), f);

    auto tree = Duzedurid::newTree(ProvMode::ocTech);
    // JSON has no number for infinity, so encoding must throw and not write something that reads
    // back differently.
    tree.answers.depth = std::numeric_limits<double>::infinity();
    f.state.modes.emplace(ProvMode::ocTech, tree);
    EXPECT_THROW(DS::encode(f), EncodingError);
}

TEST(DuzeduridStore, KeyAndMillis) {
    const auto id = *Uuid::parse("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D");
    EXPECT_EQ(DS::key(id), "0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d");
    struct Case {
        double seconds;
        // These seconds are exact binary fractions, so the ties are real: 0.0625 s is 62.5 ms and
        // rounds away from zero to 63, or to -63 when negative. 0.03125 s is 31.25 ms and rounds
        // to 31.
        std::int64_t ms;
    } cases[] = {{0.0625, 63}, {-0.0625, -63}, {0.03125, 31}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DS::millis(Date::fromSecondsSince1970(c.seconds)), c.ms) << c.seconds;
    }
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so millis has
    // to handle these first: NaN becomes 0 and huge values stop at the 64-bit limits.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DS::millis(Date::fromSecondsSince1970(nan)), 0);
    EXPECT_EQ(DS::millis(Date::fromSecondsSince1970(1e300)),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(DS::millis(Date::fromSecondsSince1970(-1e300)),
              std::numeric_limits<std::int64_t>::min());
}

TEST(DuzeduridStore, SaveKeepsUnknownTopLevelKeysAndRefusesNonFinite) {
    TempDir dir;
    // The key "extra" is not part of the decoded records. It has to survive a load and save, so
    // that a file holding additional data does not lose it.
    dir.write("duzedurid.json",
              R"({"extra":{"x":1},"migrated164":true,"plans":[],"schema":7,)"
              R"("state":{"lastGf":{"rec":"30/70"},"modes":{},"onboardingDone":false}})");
    JSONFileStore store(dir.path());
    auto f = DS::load(store);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->schema, 7);
    f->state.onboardingDone = true;
    DS::save(*f, store);
    const auto written = nlohmann::json::parse(readText(dir.path() / "duzedurid.json"));
    EXPECT_EQ(written["extra"], nlohmann::json({{"x", 1}}));
    EXPECT_EQ(written["schema"], 7);
    EXPECT_EQ(written["state"]["lastGf"]["rec"], "30/70");
    EXPECT_EQ(DS::load(store), f);

    // The bytes are kept to show that a failed save leaves the previous file as it was. The
    // failure surfaces as FileStoreError here, not as the EncodingError that encode itself throws.
    const auto before = readText(dir.path() / "duzedurid.json");
    auto tree = Duzedurid::newTree(ProvMode::rec);
    tree.answers.time = std::numeric_limits<double>::quiet_NaN();
    f->state.modes.emplace(ProvMode::rec, tree);
    EXPECT_THROW(DS::save(*f, store), FileStoreError);
    EXPECT_EQ(readText(dir.path() / "duzedurid.json"), before);
}

TEST(DuzeduridStore, DepthTimeAndModeOf) {
    auto cave = plan(30, 30, 0, false, true);
    // The new levels are copies of the first one. A cave plan adds up the time of all its levels,
    // 30 + 20 + 10 = 60 minutes.
    cave.levels.resize(3, cave.levels[0]);
    cave.levels[1].durationMin = 20;
    cave.levels[1].depthM = 20;
    cave.levels[2].durationMin = 10;
    cave.levels[2].depthM = 30;
    EXPECT_EQ(DS::depthTime(cave), (std::pair{30.0, 60.0}));
    EXPECT_EQ(DS::modeOf(cave), ProvMode::vizu);

    // Outside cave mode the time is that of the deepest level alone: 40 m for 20 minutes, not the
    // 35 minutes of both levels. When the second level is also 40 m, the first one still wins and
    // the result stays 20, not 15.
    auto oc = plan(40, 20, 0);
    oc.levels.push_back(oc.levels[0]);
    oc.levels[1].depthM = 30;
    oc.levels[1].durationMin = 15;
    EXPECT_EQ(DS::depthTime(oc), (std::pair{40.0, 20.0}));
    oc.levels[1].depthM = 40;
    EXPECT_EQ(DS::depthTime(oc), (std::pair{40.0, 20.0})) << "the first of equal depths";
    EXPECT_EQ(DS::modeOf(oc), ProvMode::ocTech);
    EXPECT_EQ(DS::modeOf(plan(40, 20, 0, true)), ProvMode::ccrTech);

    // No levels, a depth of zero or a time that is not finite yields no value, so such a plan
    // cannot seed a mode.
    auto empty = plan(40, 20, 0);
    empty.levels.clear();
    EXPECT_FALSE(DS::depthTime(empty));
    EXPECT_FALSE(DS::depthTime(plan(0, 20, 0)));
    EXPECT_FALSE(DS::depthTime(plan(40, std::numeric_limits<double>::infinity(), 0)));
}

TEST(DuzeduridStore, MigrateSeedsModesOnceAndReconciles) {
    // The saving times are chosen to separate the rules. The newest draft has no levels and must
    // be passed over, so open circuit takes 45 m from the next draft. The cave depth of 25 m comes
    // from a draft older than the saved cave plan, so drafts win regardless of age, while the
    // circuit follows the newest cave plan.
    const auto saved = plan(35, 25, 100);
    auto emptyDraft = plan(50, 30, 300);
    emptyDraft.levels.clear();
    const auto draft = plan(45, 22, 200);
    const auto caveOld = plan(25, 40, 50, false, true);
    const auto caveNewCcr = plan(20, 30, 400, true, true);
    const auto f = DS::migrate(std::nullopt, {saved, caveNewCcr}, {emptyDraft, draft, caveOld},
                               RecSeed{18, 45});
    EXPECT_TRUE(f.migrated164);
    const auto& modes = f.state.modes;
    ASSERT_TRUE(modes.contains(ProvMode::rec));
    EXPECT_EQ(modes.at(ProvMode::rec).answers.depth, 18);
    EXPECT_EQ(modes.at(ProvMode::rec).answers.time, 45);
    EXPECT_EQ(modes.at(ProvMode::ocTech).answers.depth, 45) << "a draft before the saved plans";
    EXPECT_EQ(modes.at(ProvMode::vizu).answers.depth, 25);
    EXPECT_EQ(modes.at(ProvMode::vizu).answers.circuit, ProvCircuit::ccr) << "newest cave plan";
    // The rebreather plan among the inputs is a cave plan, so it counts for cave mode and does not
    // seed this one.
    EXPECT_FALSE(modes.contains(ProvMode::ccrTech));
    // The two saved plans get records and the drafts get none. The saving time goes from 100
    // seconds to 100000 milliseconds.
    ASSERT_EQ(f.plans.size(), 2u);
    EXPECT_EQ(f.plans[0].planId, DS::key(saved.id));
    EXPECT_EQ(f.plans[1].planMode, ProvMode::vizu);
    EXPECT_EQ(f.plans[0].savedAt, 100000);

    // A seed needs both a depth above zero and a finite time; if either is unusable, no
    // recreational tree is made.
    for (const auto& seed :
         {RecSeed{0, 45}, RecSeed{18, std::numeric_limits<double>::quiet_NaN()}}) {
        EXPECT_FALSE(DS::migrate(std::nullopt, {}, {}, seed).state.modes.contains(ProvMode::rec));
    }
    // Once taken over, drafts change nothing; an existing tree is kept.
    DuzeduridFile done;
    done.migrated164 = true;
    EXPECT_EQ(DS::migrate(done, {}, {draft}, RecSeed{18, 45}), done);
    // Here the takeover has not been done yet, but a tree already in the state still wins over the
    // draft.
    DuzeduridFile withTree;
    withTree.state.modes.emplace(ProvMode::ocTech, Duzedurid::newTree(ProvMode::ocTech));
    EXPECT_EQ(DS::migrate(withTree, {}, {draft}, std::nullopt).state.modes.at(ProvMode::ocTech),
              Duzedurid::newTree(ProvMode::ocTech));
}

TEST(DuzeduridStore, ReconcileIgnoresCaseAndKeepsDeletedRecords) {
    const auto p = plan(30, 20, 10);
    DuzeduridFile f;
    auto upper = DS::key(p.id);
    for (auto& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    f.plans.emplace_back(upper, ProvMode::ocTech);
    f.plans.emplace_back("deleted", ProvMode::rec);
    // Nothing may change: the uppercase id already covers the plan, and a record whose plan no
    // longer exists is kept.
    EXPECT_EQ(DS::reconcile(f, {p}), f);
    const auto twice = DS::reconcile(DuzeduridFile{}, {p, p});
    EXPECT_EQ(twice.plans.size(), 2u) << "the known ids do not grow during the walk";
}

TEST(DuzeduridStore, SacRuleStaleMarksOnlyBuiltTreesWithoutTheRule) {
    DuzeduridFile f;
    f.state.modes.emplace(ProvMode::ocTech, builtTree(ProvMode::ocTech));
    auto ruled = builtTree(ProvMode::rec);
    ruled.summary->sacRule = 1;
    f.state.modes.emplace(ProvMode::rec, ruled);
    auto sample = builtTree(ProvMode::ccrTech);
    sample.demo = true;
    f.state.modes.emplace(ProvMode::ccrTech, sample);
    auto withUndo = builtTree(ProvMode::vizu);
    // The snapshot's summary differs from the tree's own, so an undo that got overwritten would
    // show up in the comparison below.
    withUndo.undo = EditSnapshot{withUndo.answers, withUndo.filled, PlanSummary{1, 2, 3, 4}};
    withUndo.prev = withUndo.undo;
    f.state.modes.emplace(ProvMode::vizu, withUndo);

    const auto r = DS::sacRuleStale(f);
    // A built tree without the rule becomes stale from env and, having no undo yet, gets one
    // holding its old summary. An existing undo is kept, while prev is cleared.
    const auto& oc = r.state.modes.at(ProvMode::ocTech);
    EXPECT_EQ(oc.stale, ProvNode::env);
    ASSERT_TRUE(oc.undo);
    EXPECT_EQ(oc.undo->summary, f.state.modes.at(ProvMode::ocTech).summary);
    EXPECT_EQ(r.state.modes.at(ProvMode::rec), ruled);
    EXPECT_EQ(r.state.modes.at(ProvMode::ccrTech), sample);
    EXPECT_EQ(r.state.modes.at(ProvMode::vizu).undo, withUndo.undo);
    EXPECT_FALSE(r.state.modes.at(ProvMode::vizu).prev);
    // Running the repair on its own result must change nothing, so it can be repeated on every
    // load.
    EXPECT_EQ(DS::sacRuleStale(r), r);
}

TEST(DuzeduridStore, LoadMigratingWritesOnceAndFallsBackToTheLastGoodCopy) {
    TempDir dir;
    const auto saved = plan(35, 25, 100);
    {
        JSONFileStore store(dir.path());
        store.save(std::vector<PlanInput>{saved}, "plans.json");
        // The draft's 45 m is expected in the tree, not the saved plan's 35 m, and the draft adds
        // no plan record.
        store.save(plan(45, 22, 200), "current.json");
        const auto f = DS::loadMigrating(store, std::nullopt);
        EXPECT_TRUE(f.migrated164);
        EXPECT_EQ(f.state.modes.at(ProvMode::ocTech).answers.depth, 45);
        EXPECT_EQ(f.plans.size(), 1u);
    }
    const auto path = dir.path() / "duzedurid.json";
    const auto first = readText(path);
    const auto stamp = std::filesystem::last_write_time(path);
    {
        // A new store object reads the file afresh, so the result does not depend on anything the
        // first store held in memory.
        JSONFileStore store(dir.path());
        const auto again = DS::loadMigrating(store, std::nullopt);
        EXPECT_EQ(again, DS::decode(first));
        // Equal content alone would not reveal a needless rewrite, so the modification time is
        // compared as well.
        EXPECT_EQ(std::filesystem::last_write_time(path), stamp) << "nothing to change";
        // A later save makes the last good copy; damage then falls back to it.
        auto changed = again;
        changed.state.onboardingDone = true;
        DS::save(changed, store);
    }
    // Loading must not fail on the damaged file: it returns the earlier good copy and leaves an
    // entry in the store's issues.
    dir.write("duzedurid.json", "{not json");
    JSONFileStore store(dir.path());
    const auto restored = DS::loadMigrating(store, std::nullopt);
    EXPECT_TRUE(restored.migrated164);
    EXPECT_FALSE(store.issues().empty());
}

TEST(DuzeduridStore, VersionsNumberAboveTheChainAndKeepTheSourceMode) {
    EXPECT_EQ(DS::versionName("Dive", 1), "Dive");
    EXPECT_EQ(DS::versionName("Dive", 0), "Dive");
    EXPECT_EQ(DS::versionName("Dive", 2), "Dive \u00b7 v2");

    auto v2 = plan(40, 20, 10);
    v2.name = "Reef \u00b7 v2";
    DuzeduridFile f;
    f.plans.emplace_back("root", ProvMode::ocTech, 1, "root");
    // The root is written in capitals to show that chain members are matched regardless of case.
    // The new version becomes 5, one above the highest in the chain, although its source is
    // version 2.
    f.plans.emplace_back(DS::key(v2.id), ProvMode::ocTech, 2, "ROOT", "root");
    f.plans.emplace_back("v4", ProvMode::ocTech, 4, "root", "root");
    // The recalculated plan is a rebreather one, yet the new record keeps open circuit, because
    // the mode comes from the source's record and not from the plan.
    const auto recalculated = plan(40, 20, 10, true);
    const auto id = Uuid::random();
    const auto now = Date::fromSecondsSince1970(1000);
    const auto [p, g] = DS::newVersion(f, v2, recalculated, now, id);
    // The old version mark at the end of the name is replaced, not extended.
    EXPECT_EQ(p.name, "Reef \u00b7 v5");
    EXPECT_EQ(p.id, id);
    EXPECT_EQ(p.savedAt, now);
    ASSERT_EQ(g.plans.size(), 4u);
    EXPECT_EQ(g.plans[3],
              PlanMeta(DS::key(id), ProvMode::ocTech, 5, "ROOT", DS::key(v2.id), 1000000));
    // The chain now reaches 5, so a second version from the same source becomes 6 and still names
    // version 2 as its origin.
    const auto [p2, g2] = DS::newVersion(g, v2, recalculated, now, Uuid::random());
    EXPECT_EQ(g2.plans.back().version, 6);
    EXPECT_EQ(g2.plans.back().fromId, DS::key(v2.id));
    // A chain can be looked up through any of its members, in either case: three original records
    // plus the two added make five.
    EXPECT_EQ(DS::versions(g2, "V4").size(), 5u);
    EXPECT_EQ(DS::versions(g2, "V4").front().planId, "root");
    EXPECT_TRUE(DS::versions(g2, "nothing").empty());

    // A plan without a record gets one before its new version.
    auto lone = plan(30, 20, 5);
    // Just the last mark is stripped, so the name keeps its first "v2" and gets a new one. The
    // name "Wreck v3" below lacks the middle dot, so its ending belongs to the name and stays.
    lone.name = "Wreck \u00b7 v2 \u00b7 v3";
    const auto [p3, g3] = DS::newVersion(DuzeduridFile{}, lone, lone, now, Uuid::random());
    ASSERT_EQ(g3.plans.size(), 2u);
    EXPECT_EQ(g3.plans[0].version, 1);
    EXPECT_EQ(g3.plans[0].savedAt, 5000);
    EXPECT_EQ(g3.plans[1].version, 2);
    EXPECT_EQ(p3.name, "Wreck \u00b7 v2 \u00b7 v2");
    lone.name = "Wreck v3";
    EXPECT_EQ(DS::newVersion(DuzeduridFile{}, lone, lone, now, Uuid::random()).first.name,
              "Wreck v3 \u00b7 v2");

    // One above the largest 64-bit number would overflow, which is undefined for signed integers,
    // so the version stays at the maximum.
    DuzeduridFile top;
    top.plans.emplace_back(DS::key(lone.id), ProvMode::rec,
                           std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(DS::newVersion(top, lone, lone, now, Uuid::random()).second.plans.back().version,
              std::numeric_limits<std::int64_t>::max());
}

TEST(DuzeduridStore, PlansOfModeLastPlanAndRecordSaved) {
    auto a = plan(30, 20, 100);
    auto b = plan(30, 20, 100);
    auto c = plan(30, 20, 50);
    const auto unrecorded = plan(30, 20, 900);
    DuzeduridFile f;
    f = DS::recordSaved(f, c, ProvMode::ocTech);
    f = DS::recordSaved(f, a, ProvMode::ocTech);
    f = DS::recordSaved(f, b, ProvMode::ocTech);
    // This record has no plan, and the plan saved at 900 has no record; neither may appear in the
    // result. The rest come newest first, and a stays ahead of b at the same time because the list
    // has them in that order.
    f.plans.emplace_back("gone", ProvMode::ocTech);
    const std::vector<PlanInput> list{c, a, b, unrecorded};
    const auto of = DS::plansOf(f, ProvMode::ocTech, list);
    ASSERT_EQ(of.size(), 3u);
    EXPECT_EQ(of[0].id, a.id);
    EXPECT_EQ(of[1].id, b.id);
    EXPECT_EQ(of[2].id, c.id);
    EXPECT_EQ(DS::lastPlan(f, ProvMode::ocTech, list)->id, a.id);
    EXPECT_FALSE(DS::lastPlan(f, ProvMode::rec, list));
    EXPECT_TRUE(DS::plansOf(DuzeduridFile{}, ProvMode::ocTech, list).empty());

    // A later version saved again starts a chain of its own, at the end.
    f.plans.emplace_back(DS::key(unrecorded.id), ProvMode::ocTech, 3, "root", "root");
    f = DS::recordSaved(f, a, ProvMode::vizu);
    const auto again = DS::recordSaved(f, unrecorded, ProvMode::ocTech);
    EXPECT_EQ(again.plans.back(), PlanMeta(DS::key(unrecorded.id), ProvMode::ocTech, 1,
                                           std::nullopt, std::nullopt, 900000));
    EXPECT_EQ(std::count_if(again.plans.begin(), again.plans.end(),
                            [&](const PlanMeta& m) { return m.planId == DS::key(unrecorded.id); }),
              1);
}

} // namespace

} // namespace ostrakel_tests::duzedurid_store_test_cpp
