// The contribution outbox: the user's changes, the service's list and the file.
#include "ostrakel/community/atlas_outbox.hpp"

#include "ostrakel/util/atomic_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ostrakel_tests::atlas_outbox_test_cpp {

namespace {

using namespace ostrakel;
using S = AtlasContribState;

// Sets both the client id and the vizu id because an entry read back without a vizu id is
// discarded as unreadable, which would spoil the file round trip.
AtlasContribution outboxContribution(const std::string& id, const std::string& title = "t") {
    AtlasContribution c;
    c.clientId = id;
    c.vizuId = "cave";
    c.target.id = "cave";
    c.title = title;
    return c;
}

// Sets the state but neither queue flag, so even an entry in state queued is not pending until the
// test sets submitQueued or withdrawQueued itself.
AtlasOutboxEntry outboxEntry(const std::string& id, S state,
                             std::optional<std::string> server = {}) {
    AtlasOutboxEntry e{outboxContribution(id)};
    e.state = state;
    e.serverId = std::move(server);
    return e;
}

// The second field is the severity: "block" makes queueSubmit refuse, while "hold" lets the
// contribution be queued.
const std::vector<AtlasCheck> kBlocked{{"body_empty", "block", ""}};
const std::vector<AtlasCheck> kHeld{{"stale_base", "hold", "k"}};

TEST(AtlasOutbox, SaveAppendsAndRequeues) {
    const AtlasOutbox two(std::vector{outboxEntry("a", S::draft), outboxEntry("b", S::draft)});
    // A client id not yet in the outbox is appended as a dirty draft. Each operation returns a new
    // outbox and leaves the one it was called on unchanged.
    const AtlasOutbox three = two.save(outboxContribution("c"), {}, 9);
    ASSERT_EQ(three.entries().size(), 3U);
    const auto& added = three.entries()[2];
    EXPECT_EQ(added.clientId(), "c");
    EXPECT_EQ(added.state, S::draft);
    EXPECT_TRUE(added.dirty);
    EXPECT_EQ(added.attempts, 0);
    EXPECT_EQ(added.updatedAt, 9);
    EXPECT_EQ(two.entries().size(), 2U) << "the old value stays as it was";

    AtlasOutboxEntry queued = outboxEntry("a", S::queued, "srv-a");
    queued.submitQueued = true;
    queued.attempts = 3;
    queued.lastError = "offline";
    const AtlasLocalFile file{"L", "p.jpg", "image/jpeg", 10, "h", "photo", {}};
    // Saving over a queued entry takes it back to draft and clears submitQueued, so the edited
    // text is not sent until the user submits again. The server id, the attempts and the last
    // error survive the save; losing the server id would cut the entry off from its contribution
    // on the service.
    const auto saved = AtlasOutbox({queued}).save(outboxContribution("a", "new"), {file}, 20);
    const auto& e = saved.entries().front();
    EXPECT_EQ(e.state, S::draft);
    EXPECT_FALSE(e.submitQueued);
    EXPECT_EQ(e.contribution.title, "new");
    EXPECT_EQ(e.files, std::vector{file});
    EXPECT_EQ(e.serverId, "srv-a");
    EXPECT_EQ(e.attempts, 3);
    EXPECT_EQ(e.lastError, "offline");

    // needsEvidence is an editable state that a save preserves, unlike queued, which falls back to
    // draft.
    const auto evidence =
        AtlasOutbox({outboxEntry("a", S::needsEvidence)}).save(outboxContribution("a"), {}, 1);
    EXPECT_EQ(evidence.entries().front().state, S::needsEvidence);

    // In these states the contribution can no longer be edited here. The comparison is with the
    // whole box, so not even the time 5 may be recorded.
    for (const S locked :
         {S::submitted, S::pendingReview, S::accepted, S::rejected, S::withdrawn, S::reverted}) {
        const AtlasOutbox box({outboxEntry("a", locked, "s")});
        EXPECT_EQ(box.save(outboxContribution("a", "changed"), {}, 5), box)
            << AtlasContribStates::text(locked);
    }
}

TEST(AtlasOutbox, QueueWithdrawRemoveAndPending) {
    AtlasOutboxEntry evidence = outboxEntry("a", S::needsEvidence);
    evidence.lastError = "refused";
    const AtlasOutbox box({evidence});
    // A blocking check or an unknown id returns an equal outbox instead of reporting an error, so
    // a caller has to compare or look at the state to learn that nothing was queued.
    EXPECT_EQ(box.queueSubmit("a", kBlocked, 3), box);
    EXPECT_EQ(box.queueSubmit("missing", {}, 3), box);
    // Queueing also clears the previous error, so "refused" does not stay on an entry that is
    // about to be tried again.
    const auto queued = box.queueSubmit("a", kHeld, 3);
    EXPECT_EQ(queued.entries().front().state, S::queued);
    EXPECT_TRUE(queued.entries().front().submitQueued);
    EXPECT_FALSE(queued.entries().front().lastError);
    const AtlasOutbox submitted({outboxEntry("a", S::submitted, "s")});
    EXPECT_EQ(submitted.queueSubmit("a", {}, 3), submitted);

    // The service has never heard of a draft without a server id, so withdrawing it simply removes
    // it.
    EXPECT_TRUE(AtlasOutbox({outboxEntry("a", S::draft)}).withdraw("a", 1).entries().empty());
    AtlasOutboxEntry sent = outboxEntry("a", S::submitted, "s");
    sent.submitQueued = true;
    // Once a server id exists, the withdrawal has to be sent. It replaces the waiting submit, so
    // the two flags are not both set, and the state stays submitted until the service has
    // answered.
    const auto withdrawn = AtlasOutbox({sent}).withdraw("a", 4);
    EXPECT_TRUE(withdrawn.entries().front().withdrawQueued);
    EXPECT_FALSE(withdrawn.entries().front().submitQueued);
    EXPECT_EQ(withdrawn.entries().front().state, S::submitted);
    const AtlasOutbox accepted({outboxEntry("a", S::accepted, "s")});
    EXPECT_EQ(accepted.withdraw("a", 4), accepted);

    // Either flag makes an entry pending: this one has no submit waiting and is still listed,
    // while the plain draft is not.
    AtlasOutboxEntry onlyWithdraw = outboxEntry("w", S::submitted, "s");
    onlyWithdraw.withdrawQueued = true;
    const AtlasOutbox mixed({outboxEntry("d", S::draft), onlyWithdraw});
    ASSERT_EQ(mixed.pending().size(), 1U);
    EXPECT_EQ(mixed.pending().front().clientId(), "w");
    EXPECT_EQ(mixed.remove("d").entries().size(), 1U);
}

TEST(AtlasOutbox, MergeTakesTheServiceStateWhereNoWorkWaits) {
    AtlasOutboxEntry waiting = outboxEntry("q", S::queued);
    waiting.submitQueued = true;
    const AtlasOutbox box(
        {outboxEntry("a", S::submitted, "srv-a"), waiting, outboxEntry("b", S::draft)});
    // The first remote has no client id and is matched by server id; "b" has no server id yet and
    // is matched by client id, taking over "srv-b". The entry "q" has a submit waiting, so it
    // keeps its own state and does not even receive the server id. "srv-x" matches nothing and is
    // not added.
    const std::vector<AtlasRemote> remotes{
        {.id = "srv-a", .state = S::accepted},
        {.id = "srv-q", .clientId = "q", .state = S::rejected},
        {.id = "srv-b", .clientId = "b", .state = S::pendingReview},
        {.id = "srv-x", .clientId = "x", .state = S::accepted},
    };
    const auto merged = box.merge(remotes);
    ASSERT_EQ(merged.entries().size(), 3U);
    EXPECT_EQ(merged.entries()[0].state, S::accepted);
    EXPECT_EQ(merged.entries()[1], waiting);
    EXPECT_EQ(merged.entries()[2].serverId, "srv-b");
    EXPECT_EQ(merged.entries()[2].state, S::pendingReview);
    // An empty list is not read as a deletion: entries that the service did not mention stay as
    // they are.
    EXPECT_EQ(box.merge({}), box);
}

TEST(AtlasOutbox, TextFormAndDuplicates) {
    EXPECT_EQ(AtlasOutbox{}.toText(), "[]");
    EXPECT_EQ(AtlasOutbox::read(std::string("[]")), AtlasOutbox{});
    const std::string text = AtlasOutbox({outboxEntry("a", S::draft)}).toText();
    // These are in alphabetical order, and the loop below relies on it: each position found must
    // not lie before the previous one.
    const auto keys = {"\"attempts\"", "\"contribution\"", "\"dirty\"",     "\"files\"",
                       "\"state\"",    "\"submitQueued\"", "\"updatedAt\"", "\"withdrawQueued\""};
    std::size_t last = 0;
    for (const char* key : keys) {
        // Top-level members follow the contribution's nested object, so search from its end.
        const std::size_t at = text.rfind(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GE(at, last) << key;
        last = at;
    }
    // Optional members without a value are left out altogether, not written as null.
    EXPECT_EQ(text.find("serverId"), std::string::npos);
    EXPECT_EQ(text.find("lastError"), std::string::npos);

    // A client id and a vizu id are enough for an entry to be read; everything else takes its
    // default. The expected value passes through toJSON and fromJSON, so the defaults of the text
    // form are compared with those of the type.
    const auto minimal =
        AtlasOutbox::read(std::string(R"([{"contribution":{"clientId":"a","vizuId":"v"}}])"));
    ASSERT_EQ(minimal.entries().size(), 1U);
    EXPECT_EQ(minimal.entries()[0], (AtlasOutboxEntry{*AtlasContribution::fromJSON(
                                        minimal.entries()[0].contribution.toJSON())}));

    // Puts two entries with client id "a" around one with "b", so the result shows both which
    // duplicate wins and where it lands. The doubled braces are literal braces to fmt.
    auto twice = [](int first, int second) {
        return AtlasOutbox::read(fmt::format(
            R"([{{"contribution":{{"clientId":"a","vizuId":"v","title":"first"}},"updatedAt":{}}},)"
            R"({{"contribution":{{"clientId":"b","vizuId":"v"}}}},)"
            R"({{"contribution":{{"clientId":"a","vizuId":"v","title":"second"}},"updatedAt":{}}}])",
            first, second));
    };
    // The duplicate with the larger updatedAt wins, and a tie keeps the earlier one: 5 and 7 give
    // "second", 5 and 5 give "first". The winner takes the position of the first occurrence, so
    // "b" stays second even when the later text is kept.
    const struct {
        int first;
        int second;
        const char* kept;
    } dupes[] = {{5, 7, "second"}, {7, 5, "first"}, {5, 5, "first"}};
    for (const auto& d : dupes) {
        const auto box = twice(d.first, d.second);
        ASSERT_EQ(box.entries().size(), 2U);
        EXPECT_EQ(box.entries()[0].contribution.title, d.kept) << d.first << "," << d.second;
        EXPECT_EQ(box.entries()[1].clientId(), "b");
    }
}

TEST(AtlasOutbox, DamagedTextKeepsWhatCanBeRead) {
    // Damage is reported separately from what could be read. One value of the wrong kind costs its
    // whole entry but not its neighbours, so "dirty":"yes" loses "a" and keeps "b". Empty text
    // counts as damaged, whereas "[]" is a valid empty outbox.
    const struct {
        const char* name;
        std::string text;
        std::size_t entries;
    } cases[] = {
        {"empty", "", 0},
        {"object", "{}", 0},
        {"numbers", "[1,2]", 0},
        {"bad UTF-8", "[\"\xC3\"]", 0},
        {"one flag of the wrong kind",
         R"([{"contribution":{"clientId":"a","vizuId":"v"},"dirty":"yes"},)"
         R"({"contribution":{"clientId":"b","vizuId":"v"}}])",
         1},
        {"unreadable contribution",
         R"([{"contribution":{"clientId":"a"}},{"contribution":{"clientId":"b","vizuId":"v"}}])",
         1},
        {"fractional attempts", R"([{"contribution":{"vizuId":"v"},"attempts":1.5}])", 0},
    };
    for (const auto& c : cases) {
        const auto read = AtlasOutbox::decode(c.text);
        EXPECT_TRUE(read.damaged) << c.name;
        EXPECT_EQ(read.outbox.entries().size(), c.entries) << c.name;
    }
    EXPECT_FALSE(AtlasOutbox::decode("[]").damaged);
}

class AtlasOutboxFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("atlas-outbox-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The directory name can repeat between runs, so leftovers of an aborted run are removed
        // first. The directory itself is not created here; a test that needs it beforehand makes
        // it.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(AtlasOutboxFile, WritesPrivatelyAndReadsBack) {
    // None of these folders exists yet. Loading from there gives an empty outbox rather than an
    // error, and write creates the parents.
    const auto file = dir_ / "new" / "folder" / "outbox.json";
    EXPECT_EQ(AtlasOutbox::load(file), AtlasOutbox{});
    const AtlasOutbox box({outboxEntry("a", S::submitted, "srv"), outboxEntry("b", S::draft)});
    box.write(file);
    // The mask leaves just the permission bits. They have to be exactly read and write for the
    // owner, since the outbox holds the user's unsent work.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(AtlasOutbox::load(file), box);
}

TEST_F(AtlasOutboxFile, DamagedFileIsSetAsideBeforeAnythingReplacesIt) {
    std::filesystem::create_directories(dir_);
    const auto file = dir_ / "outbox.json";
    // The array is valid JSON with one good entry and one whose contribution is a string, so
    // loading keeps one and marks the text as damaged.
    const std::string damaged =
        R"([{"contribution":{"clientId":"a","vizuId":"v"}},{"contribution":"lost?"}])";
    AtomicFile::write(file, damaged);
    const auto loaded = AtlasOutbox::load(file);
    EXPECT_EQ(loaded.entries().size(), 1U);
    // This replaces the file with the single readable entry. The original bytes then survive
    // solely in the copy set aside, which is why the loop compares that copy with the full damaged
    // text.
    loaded.write(file);
    int aside = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir_)) {
        if (item.path().filename().string().starts_with("outbox.json.damaged-")) {
            ++aside;
            EXPECT_EQ(AtomicFile::read(item.path(), 1 << 20), damaged);
        }
    }
    EXPECT_EQ(aside, 1);
    // Loading a second time finds nothing damaged and sets nothing more aside.
    (void)AtlasOutbox::load(file);
    // The two files are the rewritten outbox.json and the one copy set aside earlier.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator{}),
              2);
}

} // namespace

} // namespace ostrakel_tests::atlas_outbox_test_cpp
