// Stored forms of the guided planner's records: defaults, keys written, strict reading with
// paths, tolerated faults of the state, round trips and hashing.
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::guided_records_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Takes guided planner records to JSON and back and pins which keys are written, which faults are
// tolerated and which are refused. Single records go through toJson and read, which picks the
// fromJson overload by its type tag, while whole states go through Duzedurid::encode and decode as
// text. Most refusals start from a valid record with one part changed, so the exception can be put
// down to that part. Equality and hashing are checked beside the stored form, because some members
// count in them without being written.
template <class T> T read(const json& j) {
    return fromJson(j, std::type_identity<T>{});
}

// Collects the member names of an object. nlohmann::json keeps object members sorted by key, so
// the result is alphabetical whatever order toJson writes in, and the expected lists have to be
// alphabetical too.
std::vector<std::string> keys(const json& j) {
    std::vector<std::string> out;
    for (const auto& [k, v] : j.items()) {
        out.push_back(k);
    }
    return out;
}

TEST(TreeAnswersJson, DepthAndTimeAloneReadAsTheConstructorsAnswers) {
    const auto a = read<TreeAnswers>(json{{"depth", 30}, {"time", 20}});
    EXPECT_EQ(a, TreeAnswers(30, 20));
    const auto written = toJson(TreeAnswers(30, 20));
    EXPECT_EQ(keys(written),
              (std::vector<std::string>{"algorithm", "branch", "branches", "circuit", "depth",
                                        "diluent", "diveDate", "gasRule", "gfHigh", "gfLow",
                                        "lastStop", "recCylinder", "recGas", "repetitive",
                                        "setpointHigh", "setpointLow", "site", "teamOn", "time"}));
    // Unset answers have two stored forms. Some, such as diluent and branch, are written as null;
    // others, such as water and turnFraction, are left out, which is why the key list above does
    // not name them. Moving an answer from one form to the other changes the stored text.
    EXPECT_TRUE(written["diluent"].is_null());
    EXPECT_TRUE(written["branch"].is_null());
    EXPECT_EQ(written["branches"]["calc"], (json{{"seen", false},
                                                 {"calcPick", "optimal"},
                                                 {"manual", nullptr},
                                                 {"lastPlanId", nullptr}}));
}

TEST(TreeAnswersJson, DiluentAnalysisIsNeverStored) {
    // The two analysis values live in memory alone. Writing drops them without an error, so the
    // record read back differs from the one written, and a round trip can be compared for equality
    // only while both are unset.
    TreeAnswers a(40, 20);
    a.diluentO2 = 21;
    a.diluentHe = 35;
    const auto j = toJson(a);
    EXPECT_FALSE(j.contains("diluentO2"));
    const auto back = read<TreeAnswers>(j);
    EXPECT_FALSE(back.diluentO2);
    EXPECT_NE(back, a);
}

TEST(TreeAnswersJson, BranchesKeepOnlyKnownMembersAndEmptyStaysEmpty) {
    auto j = toJson(TreeAnswers(30, 20));
    // One known branch and one unknown name. The unknown one is dropped without an error, and the
    // branches not mentioned are not filled in: memory() answers for a missing branch with a
    // default record instead.
    j["branches"] = json{{"manual", {{"seen", true}}}, {"auto", {{"seen", true}}}};
    const auto a = read<TreeAnswers>(j);
    ASSERT_EQ(a.branches.size(), 1u);
    EXPECT_TRUE(a.branches.at(GasBranch::manual).seen);
    EXPECT_EQ(a.memory(GasBranch::calc), BranchMemory{});

    // An empty object and null mean different things. The empty object is taken at its word and
    // gives no branches, while null reads like a missing key and gives the three default ones, so
    // the first result is unequal to a fresh TreeAnswers.
    j["branches"] = json::object();
    const auto empty = read<TreeAnswers>(j);
    EXPECT_TRUE(empty.branches.empty());
    EXPECT_NE(empty, TreeAnswers(30, 20));
    j["branches"] = nullptr;
    EXPECT_EQ(read<TreeAnswers>(j).branches.size(), 3u);

    // The function passed in changes nothing, yet the branch gains an entry: withMemory starts
    // from the default for a missing branch and stores the result. The other two branches stay
    // absent.
    const auto withLast = empty.withMemory(GasBranch::last, [](BranchMemory m) { return m; });
    EXPECT_EQ(withLast.branches.size(), 1u);
}

// A present value of the wrong type, or outside the known names, ends the reading with an error
// that names its place. Falling back to the default would silently change a stored plan.
TEST(TreeAnswersJson, PresentValuesAreNeverRepaired) {
    struct Case {
        const char* name;
        json patch;
        const char* path;
    };
    const Case cases[] = {
        {"unknown circuit", {{"circuit", "rebreather"}}, "TreeAnswers.circuit"},
        {"text for an integer", {{"gfLow", "30"}}, "TreeAnswers.gfLow"},
        {"fraction for an integer", {{"gfLow", 30.5}}, "TreeAnswers.gfLow"},
        {"unknown pick", {{"branches", {{"calc", {{"calcPick", "max"}}}}}}, "calcPick"},
        {"row without gas", {{"branches", {{"manual", {{"manual", {json::object()}}}}}}}, "gas"},
        {"null depth", {{"depth", nullptr}}, "TreeAnswers.depth"},
    };
    for (const auto& c : cases) {
        auto j = toJson(TreeAnswers(30, 20));
        j.merge_patch(c.patch);
        // In a merge patch null means that the key is to be removed, so the patch alone would test
        // a missing depth. The null is put back by hand to test a depth that is present and null.
        if (c.patch.contains("depth")) {
            j["depth"] = nullptr;
        }
        try {
            (void)read<TreeAnswers>(j);
            ADD_FAILURE() << c.name;
        } catch (const DecodingError& e) {
            // The message is searched for the path rather than compared whole, so its wording may
            // change. The two cases inside branches look for the member name alone.
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // A whole number written as 30.0 is still an integer.
    auto j = toJson(TreeAnswers(30, 20));
    j["gfLow"] = 35.0;
    EXPECT_EQ(read<TreeAnswers>(j).gfLow, 35);
}

TEST(TreeAnswersJson, WritingRefusesNumbersJsonCannotHold) {
    TreeAnswers a(30, 20);
    // NaN and infinity are tried one after the other because a check for one does not catch the
    // other: NaN fails every ordered comparison, while infinity equals itself.
    a.sacBottom = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)toJson(a), EncodingError);
    a.sacBottom = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)toJson(a), EncodingError);
    // 1e400 reads as infinity; refused rather than written back as null.
    EXPECT_THROW((void)Duzedurid::decode(R"({"modes":{"rec":{"mode":"rec","current":"dt",
        "answers":{"depth":1e400,"time":1}}}})"),
                 Error);
}

TEST(ManualGas, RowsClassifyByRoleAndSwitchDepth) {
    struct Case {
        std::optional<std::string> role;
        std::optional<double> switchDepth;
        bool bottom;
        bool stage;
    };
    // Without a role the switch depth decides: none means bottom gas, 21 m means it is not. A role
    // overrides that, so a stage counts as bottom gas even with a switch depth and deco does not
    // even without one. Roles are matched by exact case, so "Bottom" is not recognised as a bottom
    // gas.
    const Case cases[] = {{std::nullopt, std::nullopt, true, false},
                          {std::nullopt, 21.0, false, false},
                          {"stage", 21.0, true, true},
                          {"deco", std::nullopt, false, false},
                          {"Bottom", std::nullopt, false, false}};
    for (const auto& c : cases) {
        ManualGas row{"EAN50"};
        row.role = c.role;
        row.switchDepth = c.switchDepth;
        EXPECT_EQ(row.isBottom(), c.bottom) << c.role.value_or("none");
        EXPECT_EQ(row.isStage(), c.stage);
    }
    ManualGas one{"Air"};
    // A count of one is left out of the stored row, and 2 is written. An unset switch depth is
    // written as null instead, so the two defaults do not share one stored form.
    EXPECT_FALSE(toJson(one).contains("count"));
    EXPECT_TRUE(toJson(one)["switchDepth"].is_null());
    one.count = 2;
    EXPECT_EQ(toJson(one)["count"], 2);
}

TEST(PlanSummaryJson, MinimalSummaryAndOptionalParts) {
    const PlanSummary s{40, 10, 12.5, 30};
    // The empty gas list is written, while the empty warnings and team and the unset sacRule are
    // not. On reading, gas may be missing as well: the next summary has the four numbers alone.
    // Those four are required, and leaving out otu throws.
    EXPECT_EQ(keys(toJson(s)), (std::vector<std::string>{"cns", "gas", "otu", "runtime", "tts"}));
    const auto read4 = read<PlanSummary>(json{{"runtime", 1}, {"tts", 2}, {"cns", 3}, {"otu", 4}});
    EXPECT_FALSE(read4.sacRule);
    EXPECT_TRUE(read4.warnings.empty());
    EXPECT_THROW((void)read<PlanSummary>(json{{"runtime", 1}, {"tts", 2}, {"cns", 3}}),
                 DecodingError);

    auto full = s;
    // Zero is a set value here, distinct from no value. Code that tested the number instead of the
    // optional would lose it on writing, and the round trip below would fail.
    full.sacRule = 0;
    full.gas = {{"duzedurid-c0", 1200, 80, 140.0, 2}};
    full.team = {{"A", 18}};
    full.bailout = BailoutSummary{50, 20};
    full.warnings = {"Reserve(duzedurid-c0,40)"};
    const auto j = toJson(full);
    EXPECT_EQ(j["sacRule"], 0);
    EXPECT_TRUE(j["team"][0]["bar"].is_null());
    EXPECT_EQ(j["gas"][0]["count"], 2);
    EXPECT_EQ(read<PlanSummary>(j), full);

    auto swapped = full;
    // The same two warnings in another order make a different summary. The list is compared as a
    // sequence, unlike the filled steps of a tree, which compare as a set.
    swapped.warnings = {"B", "A"};
    full.warnings = {"A", "B"};
    EXPECT_NE(swapped, full);
}

TEST(DuzeduridStateJson, EmptyObjectAndItsTextForm) {
    const auto state = Duzedurid::decode("{}");
    EXPECT_EQ(state, DuzeduridState{});
    // The exact text is pinned: compact, keys sorted, activeMode present as null. The unset about
    // and the empty lastGf leave no key at all.
    EXPECT_EQ(Duzedurid::encode(state), R"({"activeMode":null,"modes":{},"onboardingDone":false})");
}

TEST(DuzeduridStateJson, TolerantAndStrictParts) {
    const auto tree = toJson(Duzedurid::newTree(ProvMode::rec));
    // Lays the patch over a state with one valid rec tree and decodes the resulting text, so each
    // case also passes through the parser. Merging adds to the object: a patch with a "tec" mode
    // leaves rec beside it, and a patch with null takes the key away.
    const auto state = [&](json patch) {
        json j{{"modes", {{"rec", tree}}}};
        j.merge_patch(patch);
        return Duzedurid::decode(j.dump());
    };
    // An unknown mode among the trees is skipped and rec survives, but the same unknown name as
    // activeMode is refused.
    EXPECT_EQ(state({{"modes", {{"tec", tree}}}}).modes.size(), 1u);
    EXPECT_THROW(state({{"activeMode", "tec"}}), DecodingError);
    EXPECT_FALSE(state({{"activeMode", nullptr}}).activeMode);
    EXPECT_THROW(state({{"onboardingDone", "yes"}}), DecodingError);
    // Answers without their training list are dropped as a whole, and the reading goes on:
    // onboardingDone from the same text still arrives.
    const auto noTraining = state({{"about", json::object()}, {"onboardingDone", true}});
    EXPECT_FALSE(noTraining.about);
    EXPECT_TRUE(noTraining.onboardingDone);
    EXPECT_TRUE(state({{"lastGf", json::array()}}).lastGf.empty());
    // The stored text is not checked for being a pair of gradient factors, so "abc" is kept under
    // a known mode. The unknown mode "x" is dropped with its value.
    EXPECT_EQ(state({{"lastGf", {{"rec", "abc"}, {"x", "1/2"}}}}).lastGf,
              (std::map<ProvMode, std::string>{{ProvMode::rec, "abc"}}));
    // The two failures have different types. Text that is valid JSON but no object is a
    // DecodingError; text that does not parse is a JsonReadError.
    EXPECT_THROW(Duzedurid::decode("[]"), DecodingError);
    EXPECT_THROW(Duzedurid::decode("{"), JsonReadError);

    auto brokenUndo = tree;
    // An undo step holding nothing but answers makes the whole decode fail. A fault inside a tree
    // is not skipped the way an unknown mode or a lastGf of the wrong type is.
    brokenUndo["undo"] = json{{"answers", tree["answers"]}};
    EXPECT_THROW(state({{"modes", {{"rec", brokenUndo}}}}), DecodingError);
}

TEST(ModeTreeJson, FilledStepsAreASetInStepOrder) {
    auto j = toJson(Duzedurid::newTree(ProvMode::rec));
    // A missing key gives the default, the mode step alone, while an empty array gives an empty
    // set. A reader that treated both alike would bring back a step the stored tree did not have.
    j.erase("filled");
    EXPECT_EQ(read<ModeTree>(j).filled, NodeSet{ProvNode::mode});
    j["filled"] = json::array();
    EXPECT_TRUE(read<ModeTree>(j).filled.empty());
    // Read as an array of three with one repeat and out of order. The set drops the repeat, and
    // writing gives mode before gf, so the text does not depend on the order in which steps were
    // answered.
    j["filled"] = json{"gf", "mode", "gf"};
    const auto tree = read<ModeTree>(j);
    EXPECT_EQ(tree.filled, (NodeSet{ProvNode::mode, ProvNode::gf}));
    EXPECT_EQ(toJson(tree)["filled"], (json{"mode", "gf"}));

    const EditSnapshot snapshot{tree.answers, tree.filled};
    // The same unset summary is written as null in an undo snapshot and left out of a tree.
    EXPECT_TRUE(toJson(snapshot)["summary"].is_null());
    EXPECT_FALSE(toJson(tree).contains("summary"));
}

TEST(DuzeduridStateJson, RoundTripKeepsEveryStoredField) {
    DuzeduridState state;
    auto tree = Duzedurid::newTree(ProvMode::vizu);
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 12;
    tree.answers.keptAdvice = {"Volume:0:EAN32:12"};
    // Only the answers of the result are taken, so anything else that setManual changes does not
    // reach this tree.
    tree.answers = Duzedurid::setManual(tree, {ManualGas{"Tx 21/35"}}).answers;
    tree.stale = ProvNode::gas;
    // The undo summary and the tree's own get different numbers, 1 to 4 and 5 to 8, so a mix-up of
    // the two, or of fields within one, breaks the equality.
    tree.undo = EditSnapshot{tree.answers, tree.filled, PlanSummary{1, 2, 3, 4}};
    tree.summary = PlanSummary{5, 6, 7, 8};
    tree.summary->sacRule = 1;
    state.modes.emplace(ProvMode::vizu, tree);
    state.activeMode = ProvMode::vizu;
    state.about = OnboardingAnswers{{"tx"}};
    state.lastGf[ProvMode::vizu] = "35/80";
    EXPECT_EQ(Duzedurid::decode(Duzedurid::encode(state)), state);

    auto demo = tree;
    // The demo mark counts in equality and hash but is never written. The round trip above holds
    // because the mark is still unset there; a demo tree would come back unequal.
    demo.demo = true;
    EXPECT_NE(demo, tree);
    EXPECT_NE(std::hash<ModeTree>{}(demo), std::hash<ModeTree>{}(tree));
    EXPECT_FALSE(toJson(demo).contains("demo"));

    // Out of date by a change of units: kept across a restart, absent from files without it.
    EXPECT_FALSE(toJson(tree).contains("staleByUnits"));
    auto byUnits = tree;
    // Unlike demo, this flag is stored, and only while it is set. It must count in the hash as
    // well, or a tree that differs by it alone could be taken for unchanged where hashes are
    // compared.
    byUnits.staleByUnits = true;
    EXPECT_NE(std::hash<ModeTree>{}(byUnits), std::hash<ModeTree>{}(tree));
    EXPECT_EQ(read<ModeTree>(toJson(byUnits)), byUnits);
    auto wrong = toJson(tree);
    wrong["staleByUnits"] = "yes";
    EXPECT_THROW(read<ModeTree>(wrong), DecodingError);
}

TEST(OnboardingAnswers, EmptinessAndSuggestedMode) {
    OnboardingAnswers empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(toJson(empty), (json{{"training", json::array()}}));
    // An empty text is still an answer. Emptiness looks at whether the optional holds a value, not
    // at what the value says.
    empty.computer = "";
    EXPECT_FALSE(empty.isEmpty());
    struct Case {
        std::vector<std::string> training;
        std::optional<std::string> computer;
        ProvMode mode;
    };
    // The cases fix the precedence: vizu wins over tx, and ccr over deco. A ccr computer proposes
    // the rebreather mode without any training, and tx alone leads to open-circuit technical. What
    // matches nothing falls back to rec, including "Vizu", since names are compared by exact case.
    const Case cases[] = {
        {{"tx", "vizu"}, {}, ProvMode::vizu}, {{"deco", "ccr"}, {}, ProvMode::ccrTech},
        {{}, "ccr", ProvMode::ccrTech},       {{"tx"}, {}, ProvMode::ocTech},
        {{"aow", "nx"}, {}, ProvMode::rec},   {{"Vizu"}, {}, ProvMode::rec}};
    for (const auto& c : cases) {
        OnboardingAnswers a{c.training};
        a.computer = c.computer;
        EXPECT_EQ(a.suggestedMode(), c.mode);
    }
    OnboardingAnswers rebreather{{"nx"}};
    rebreather.mainCylinder = "ccr";
    EXPECT_EQ(rebreather.suggestedMode(), ProvMode::ccrTech)
        << "a rebreather as main cylinder proposes the rebreather mode";
}

TEST(NodeSet, OrderOfInsertionDoesNotMatter) {
    auto a = Duzedurid::newTree(ProvMode::rec);
    auto b = a;
    // Both trees get the same two steps in opposite order. The hash must agree as well as the
    // equality, since equal values with different hashes would break any hashed lookup.
    a.filled.insert(ProvNode::gf);
    a.filled.insert(ProvNode::dt);
    b.filled.insert(ProvNode::dt);
    b.filled.insert(ProvNode::gf);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ModeTree>{}(a), std::hash<ModeTree>{}(b));
}

} // namespace

} // namespace ostrakel_tests::guided_records_test_cpp
