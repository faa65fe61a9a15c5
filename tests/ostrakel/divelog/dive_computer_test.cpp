// Dive computer records, the download front over a scripted protocol and link, and the journal
// that merges a download into the log through its ledger.
#include "ostrakel/divelog/dive_computer.hpp"
#include "ostrakel/divelog/dive_computer_journal.hpp"
#include "ostrakel/divelog/dive_computer_provider.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/sha256.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::dive_computer_test_cpp {

using namespace ostrakel;
using Kind = DiveComputerError::Kind;

namespace {

// Exercises dive computer downloads from the error values up to the merge into the log, with no
// device or disk. The provider tests go through Rig, where a scripted protocol returns or throws
// for each dive and a link counts how often it is closed. The journal tests skip the provider:
// they build DcDive values, wrap them with downloadOf() and hand them to importDownload() along
// with a Stored sink that counts writes. Later imports are given the log, profiles and ledger of
// an earlier result, because that is how the journal recognises a dive.
class ScriptedLink final : public DiveComputerTransport {
public:
    int closed = 0;
    std::size_t packetSize() const override { return 20; }
    std::size_t read(std::span<std::uint8_t>) override { return 0; }
    void write(std::span<const std::uint8_t>) override {}
    void close() override { ++closed; }
};

/// Lists the given references and hands over dives or fails as scripted, by dive number.
class ScriptedProtocol final : public DiveComputerProtocol {
public:
    DiveComputerDevice model{"Brand", "Model", {DiveTransportKind::ble}, std::nullopt, false};
    std::vector<DiveRef> refs;
    // Each step is a function, so its dive is made or its error thrown only when download() asks
    // for that number.
    std::map<int, std::function<DcDive()>> dives;
    std::optional<DiveComputerError> listFailure;
    std::optional<std::vector<std::uint8_t>> since;

    const DiveComputerDevice& device() const override { return model; }
    DiveComputerInfo identify(DiveComputerTransport&) override { return {"S1", "Model", "1.0"}; }
    std::vector<DiveRef> list(DiveComputerTransport&,
                              const std::optional<std::vector<std::uint8_t>>& from) override {
        // Noted before the scripted failure is thrown, so a test can see the starting fingerprint
        // either way.
        since = from;
        if (listFailure) {
            throw *listFailure;
        }
        return refs;
    }
    DcDive download(DiveComputerTransport&, const DiveRef& ref, const Cancel&) override {
        return dives.at(ref.number)();
    }
};

// The fingerprint is the dive number as one byte, the same value script() puts into the matching
// reference.
DcDive downloaded(int number, std::optional<std::string> serial = std::nullopt) {
    DcDive d;
    d.fingerprint = {static_cast<std::uint8_t>(number)};
    d.serial = std::move(serial);
    return d;
}

// Ties one protocol and one link to a provider. Every connect returns the same link, so `closed`
// adds up over several operations. The provider's callback holds `this`, so a Rig has to stay
// where it was built: a copy would still count connects in the first one.
struct Rig {
    std::shared_ptr<ScriptedProtocol> protocol = std::make_shared<ScriptedProtocol>();
    std::shared_ptr<ScriptedLink> link = std::make_shared<ScriptedLink>();
    int connects = 0;
    DiveComputerProvider provider{protocol, [this] {
                                      ++connects;
                                      return link;
                                  }};

    // Numbers the steps from 1 in listing order, so the first step becomes refs.front(), the
    // reference a resumable download reports as newest.
    void script(const std::vector<std::function<DcDive()>>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const int number = static_cast<int>(i + 1);
            protocol->refs.push_back({{static_cast<std::uint8_t>(number)}, number, std::nullopt});
            protocol->dives[number] = steps[i];
        }
    }
};

std::function<DcDive()> ok(int number, std::optional<std::string> serial = std::nullopt) {
    return [=] { return downloaded(number, serial); };
}

// The return type is spelled out because the body only throws: it would otherwise be deduced as
// void and not convert to std::function<DcDive()>.
std::function<DcDive()> fails(Kind kind, std::optional<std::string> detail = std::nullopt) {
    return [=]() -> DcDive { throw DiveComputerError(kind, detail); };
}

const auto never = [] { return false; };

} // namespace

TEST(DiveComputerRecords, ErrorsAndStarts) {
    EXPECT_EQ(DiveComputerError(Kind::timeout, "x"), DiveComputerError(Kind::timeout, "x"));
    // Equality covers the detail as well as the kind, while the text shown to the diver depends on
    // the kind alone.
    EXPECT_FALSE(DiveComputerError(Kind::timeout, "x") == DiveComputerError(Kind::timeout));
    EXPECT_EQ(DiveComputerError(Kind::timeout, "x").textId(), 1171);
    EXPECT_EQ(DiveComputerError(Kind::timeout, "x").errorDescription(),
              DiveComputerError(Kind::timeout).errorDescription());
    EXPECT_EQ(DiveComputerError(Kind::unavailable).errorDescription(), I18n::text(TextId{1163}));
    for (const auto kind : allCases<Kind>()) {
        EXPECT_EQ(fromRawValue<Kind>(rawValue(kind)), kind);
        EXPECT_FALSE(DiveComputerError(kind).errorDescription().empty()) << rawValue(kind);
    }
    // Raw values are matched exactly, capitals included.
    EXPECT_FALSE(fromRawValue<Kind>("Timeout"));
    EXPECT_EQ(fromRawValue<DiveTransportKind>("usbHid"), DiveTransportKind::usbHid);
    EXPECT_FALSE(fromRawValue<DiveTransportKind>("usb"));
    DcDive dive;
    dive.recorded.start = Date::fromSecondsSince1970(0.0006);
    // 0.6 ms rounds to 1 and -0.6 ms to -1; cutting off the fraction would give 0 for both.
    EXPECT_EQ(dive.startMs(), 1);
    dive.recorded.start = Date::fromSecondsSince1970(-0.0006);
    EXPECT_EQ(dive.startMs(), -1);
    dive.recorded.start = Date::fromSecondsSince1970(1'709'287'200.25);
    EXPECT_EQ(dive.startMs(), 1'709'287'200'250);
    EXPECT_FALSE(DiveComputerFeature::enabled || DiveBLEFeature::enabled ||
                 ShearwaterBLEFeature::enabled);
    const DiveComputerInfo info;
    EXPECT_FALSE(info.serial || info.model || info.firmware);
}

TEST(DiveComputerProvider, DownloadsCountAndResume) {
    struct Case {
        const char* name;
        std::vector<std::function<DcDive()>> steps;
        std::size_t dives;
        int skipped;
        int unavailable;
        bool resumes;
    };
    // A skipped dive and an unavailable one both leave a gap, but only the skip withholds the
    // newest fingerprint. With ok, timeout, ok there are two dives, one skip and no fingerprint;
    // with unavailable in the middle there is a fingerprint. An empty listing has none to give.
    const std::vector<Case> cases{
        {"nothing listed", {}, 0, 0, 0, false},
        {"the second times out", {ok(1), fails(Kind::timeout), ok(3)}, 2, 1, 0, false},
        {"the second is unavailable", {ok(1), fails(Kind::unavailable), ok(3)}, 2, 0, 1, true},
        {"the first is unavailable", {fails(Kind::unavailable), ok(2)}, 1, 0, 1, true},
        {"format and io errors are skips", {fails(Kind::format), fails(Kind::io)}, 0, 2, 0, false},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.script(c.steps);
        int asked = 0;
        // Counts the cancel checks: one for each listed dive, whether or not it downloads, so
        // three steps give 3 and an empty list gives 0.
        const auto download = rig.provider.downloadAll(std::vector<std::uint8_t>{9}, [&] {
            ++asked;
            return false;
        });
        EXPECT_EQ(download.dives.size(), c.dives) << c.name;
        EXPECT_EQ(download.skipped, c.skipped) << c.name;
        EXPECT_EQ(download.unavailable, c.unavailable) << c.name;
        EXPECT_EQ(download.newestFingerprint.has_value(), c.resumes) << c.name;
        if (c.resumes) {
            // The fingerprint comes from the first reference, not from the first dive received: in
            // the fourth case that dive was unavailable and is still the resume point.
            EXPECT_EQ(*download.newestFingerprint, rig.protocol->refs.front().fingerprint);
        }
        EXPECT_EQ(asked, static_cast<int>(c.steps.size())) << c.name;
        EXPECT_EQ(rig.link->closed, 1) << c.name;
        EXPECT_EQ(download.brand, "Brand");
        EXPECT_EQ(rig.protocol->since, std::vector<std::uint8_t>{9});
    }
    // The first serial any dive reports.
    Rig serials;
    // Dive 1 has no serial, so dive 2 supplies it and dive 3 cannot replace it. The "S1" that
    // identify() would give is not used.
    serials.script({ok(1), ok(2, "A7"), ok(3, "B8")});
    EXPECT_EQ(serials.provider.downloadAll(std::nullopt, never).serial, "A7");
}

TEST(DiveComputerProvider, CancellingAndFailures) {
    Rig cancelled;
    cancelled.script({ok(1)});
    try {
        (void)cancelled.provider.downloadAll(std::nullopt, [] { return true; });
        ADD_FAILURE() << "not cancelled";
    } catch (const DiveComputerError& e) {
        EXPECT_EQ(e.kind(), Kind::cancelled);
        EXPECT_FALSE(e.detail());
    }
    EXPECT_EQ(cancelled.link->closed, 1);

    Rig midway;
    // Unlike a timeout, a cancel thrown from within a dive is not counted as a skip. It ends the
    // download, and its detail reaches the caller unchanged.
    midway.script({ok(1), fails(Kind::cancelled, "by the diver")});
    try {
        (void)midway.provider.downloadAll(std::nullopt, never);
        ADD_FAILURE() << "not cancelled";
    } catch (const DiveComputerError& e) {
        EXPECT_EQ(e, DiveComputerError(Kind::cancelled, "by the diver"));
    }

    Rig foreign;
    // An exception of another type is no skip either: it leaves downloadAll() as it is, but only
    // after the link has been closed.
    foreign.script({[]() -> DcDive { throw std::runtime_error("driver bug"); }});
    EXPECT_THROW((void)foreign.provider.downloadAll(std::nullopt, never), std::runtime_error);
    EXPECT_EQ(foreign.link->closed, 1);

    Rig listing;
    listing.protocol->listFailure = DiveComputerError(Kind::io);
    EXPECT_THROW((void)listing.provider.downloadAll(std::nullopt, never), DiveComputerError);
    EXPECT_EQ(listing.link->closed, 1);

    // A link that cannot be opened is not closed.
    int connects = 0;
    DiveComputerProvider unreachable(std::make_shared<ScriptedProtocol>(),
                                     [&]() -> std::shared_ptr<DiveComputerTransport> {
                                         ++connects;
                                         throw DiveComputerError(Kind::unavailable, "off");
                                     });
    EXPECT_THROW((void)unreachable.identify(), DiveComputerError);
    // One attempt only: a failed connect is not tried again.
    EXPECT_EQ(connects, 1);

    // Each operation opens and closes its own link.
    Rig each;
    each.script({ok(1)});
    EXPECT_EQ(each.provider.identify().serial, "S1");
    EXPECT_EQ(each.provider.list(std::nullopt).size(), 1u);
    EXPECT_EQ(each.provider.download(each.protocol->refs[0], never).fingerprint,
              std::vector<std::uint8_t>{1});
    // identify(), list() and download() each connect once, and all three closes land on the one
    // shared link.
    EXPECT_EQ(each.connects, 3);
    EXPECT_EQ(each.link->closed, 3);
}

namespace {

// Common base for the start times below. Offsets are in seconds, so 86400 is the next day.
constexpr double t0 = 7.0e8;

/// A recorded dive at `startS` of `minutes` at `depthM`, one sample a minute.
DcDive computerDive(std::uint8_t fingerprint, double startS, double depthM, int minutes,
                    bool floating = false) {
    DcDive d;
    d.fingerprint = {fingerprint};
    d.recorded.start = Date{t0 + startS};
    d.recorded.floatingTime = floating;
    // Both ends are included: 42 minutes give 43 samples, the first and last at the surface. The
    // fixed 15.0 is the temperature that later turns up as minTempC.
    for (int m = 0; m <= minutes; ++m) {
        d.recorded.samples.push_back(
            {Date{t0 + startS + m * 60}, m == 0 || m == minutes ? 0.0 : depthM, 15.0});
    }
    return d;
}

DiveLogEntry entryAt(double startS, double depthM, double minutes) {
    DiveLogEntry e;
    e.date = Date{t0 + startS};
    e.maxDepthM = depthM;
    e.durationMin = minutes;
    return e;
}

// Stands in for storage. The sink holds `this`, so a Stored must outlive the import that uses it.
struct Stored {
    int ledgerWrites = 0;
    int dataWrites = 0;
    bool failData = false;
    std::vector<DiveLogEntry> lastLog;

    DiveComputerJournal::Sink sink() {
        return {[this](const std::vector<DiveComputerRecord>&) { ++ledgerWrites; },
                [this](const std::vector<DiveLogEntry>& log, const std::vector<DiveProfile>&) {
                    ++dataWrites;
                    lastLog = log;
                    // Only the first data write fails, so the write that puts the old data back
                    // can succeed. The log is noted before the throw and therefore shows what was
                    // attempted last.
                    if (failData && dataWrites == 1) {
                        throw std::runtime_error("disk full");
                    }
                }};
    }
};

DiveComputerDownload downloadOf(std::vector<DcDive> dives) {
    DiveComputerDownload d;
    d.brand = "Brand";
    d.model = "Model";
    d.dives = std::move(dives);
    return d;
}

} // namespace

TEST(DiveComputerJournal, KeysAndLedgerRecords) {
    namespace J = DiveComputerJournal;
    EXPECT_EQ(J::computerId("Shearwater", "1234"), sha256Hex("computer|Shearwater|1234"));
    const std::vector<std::uint8_t> fingerprint{0x0A, 0xFF};
    // The bytes are written as two lower-case hex digits each, 0A FF becoming 0aff. A change to
    // the hashed text changes the keys, and dives in a stored ledger would no longer be
    // recognised.
    EXPECT_EQ(J::key("abc", fingerprint), sha256Hex("dive|abc|0aff"));
    EXPECT_EQ(J::key("abc", fingerprint).size(), 64u);
    const DiveComputerRecord record{"k", "c", Uuid::random(), true};
    const auto json = toJson(record);
    EXPECT_EQ(json["entryId"], record.entryId.text());
    EXPECT_EQ(
        fromJson(nlohmann::json::parse(json.dump()), std::type_identity<DiveComputerRecord>{}),
        record);
    // None of the four fields has a fallback: a record lacking any one of them is refused.
    for (const char* key : {"key", "computer", "entryId", "profile"}) {
        auto partial = nlohmann::json::parse(json.dump());
        partial.erase(key);
        EXPECT_THROW(fromJson(partial, std::type_identity<DiveComputerRecord>{}), DecodingError)
            << key;
    }
    EXPECT_EQ(DiveComputerJournal::Result{}.total(), 0);
    EXPECT_FALSE(DiveComputerRecord{}.profile);
}

TEST(DiveComputerJournal, Placing) {
    namespace J = DiveComputerJournal;
    DiveProfile p;
    p.start = Date{t0};
    // Times are in seconds and depths in centimetres, so this is a 40 minute dive to 40 m.
    p.t = {0, 2400};
    p.d = {0, 4000};
    const auto none = [](const DiveLogEntry&) { return false; };
    const auto all = [](const DiveLogEntry&) { return true; };
    // Near the profile in all respects: 100 s later, 0.4 m deeper and 1.5 minutes longer.
    auto close = entryAt(100, 40.4, 41.5);
    auto closeGarmin = close;
    closeGarmin.garminActivityId = 5;
    struct Case {
        const char* name;
        DiveProfile profile;
        std::vector<DiveLogEntry> log;
        J::EntryTest own;
        J::EntryTest hasProfile;
        J::Place place;
    };
    // Same times but 20 m deep, to show that the depth allowance grows with depth: 1.0 m off
    // passes at 40 m and fails here.
    auto shallow = p;
    shallow.d = {0, 2000};
    // The first four cases use a close entry, the rest a loose one whose 90 minutes against 40 do
    // not rule it out. In the Garmin case the duplicate at index 1 wins over the entry at index 0
    // that could have taken the profile, so a match must not be settled on the first candidate.
    // The number in the expected place is an index into the log, and it is 0 for a new entry.
    const std::vector<Case> cases{
        {"a close hand-logged entry takes the profile",
         p,
         {close},
         none,
         none,
         {J::Place::Kind::attach, 0}},
        {"a close Garmin entry is the same dive",
         p,
         {close, closeGarmin},
         none,
         none,
         {J::Place::Kind::duplicate, 1}},
        {"a close entry with a profile is the same dive",
         p,
         {close},
         none,
         all,
         {J::Place::Kind::duplicate, 0}},
        {"an entry of this computer is passed over",
         p,
         {close},
         all,
         none,
         {J::Place::Kind::newEntry, 0}},
        {"loose: 600 s and 1.0 m off a 40 m dive",
         p,
         {entryAt(600, 41, 90)},
         none,
         none,
         {J::Place::Kind::attach, 0}},
        {"loose: 1.0 m off a 20 m dive is too far",
         shallow,
         {entryAt(600, 21, 90)},
         none,
         none,
         {J::Place::Kind::newEntry, 0}},
        {"loose: the nearer of two",
         p,
         {entryAt(300, 40, 90), entryAt(-200, 40, 90)},
         none,
         none,
         {J::Place::Kind::attach, 1}},
        {"loose: equally near, the earlier in the log",
         p,
         {entryAt(300, 40, 90), entryAt(-300, 40, 90)},
         none,
         none,
         {J::Place::Kind::attach, 0}},
    };
    for (const auto& c : cases) {
        // The two callbacks stand in for what the ledger and the stored profiles would say about
        // an entry.
        EXPECT_EQ(J::place(c.profile, c.log, c.own, c.hasProfile), c.place) << c.name;
    }
}

TEST(DiveComputerJournal, ImportsNewAttachesAndKeeps) {
    namespace J = DiveComputerJournal;
    const std::string computer = J::computerId("Brand", "S1");
    // One hand-logged dive without a profile, near the first downloaded dive.
    auto handLogged = entryAt(100, 30.4, 41.5);
    std::vector<DiveLogEntry> log{handLogged};
    // Starts 100 s before the hand-logged dive, 0.4 m shallower and half a minute longer, so it
    // attaches there instead of adding an entry.
    auto first = computerDive(1, 0, 30, 42);
    first.recorded.source = "Perdix";
    auto second = computerDive(2, 86400, 25, 50);
    second.recorded.gases = {"EAN32"};
    second.recorded.detail = DcDetail{.mode = BreathingMode::ccr};
    auto third = computerDive(3, 2 * 86400, 20, 40);
    // Just under 1 m deep, so it is counted in the last field of the result and gets neither an
    // entry nor a ledger record.
    auto tooShallow = computerDive(4, 3 * 86400, 0.99, 30);
    auto repeated = first;
    Stored stored;
    const auto imported =
        J::importDownload(downloadOf({first, second, third, tooShallow, repeated}), computer, log,
                          {}, {}, stored.sink());
    ASSERT_TRUE(imported);
    // In order: second and third are new, first is attached, its repeat is already known, and the
    // shallow one is left out. The repeat shows that records made during an import count for the
    // dives that follow in it.
    EXPECT_EQ(imported->result, (J::Result{2, 1, 1, 1}));
    EXPECT_EQ(imported->result.total(), 5);
    EXPECT_EQ(imported->ledger.size(), 3u);
    EXPECT_EQ(imported->log.size(), 3u);
    EXPECT_EQ(imported->profiles.size(), 3u);
    // Newest first; the new entries name their source or the brand, and take the computer's mode.
    EXPECT_EQ(imported->log[0].importedFrom(), "Brand");
    EXPECT_EQ(imported->log[1].mode, BreathingMode::ccr);
    EXPECT_EQ(imported->log[1].gases, std::vector<std::string>{"EAN32"});
    const auto& attached = imported->log[2];
    // Attaching keeps the diver's entry and its id, and fills in the average depth and lowest
    // temperature from the samples.
    EXPECT_EQ(attached.id, handLogged.id);
    EXPECT_TRUE(attached.avgDepthM);
    EXPECT_EQ(attached.minTempC, 15);
    // The import writes once at the end, not once per dive.
    EXPECT_EQ(stored.ledgerWrites, 1);
    EXPECT_EQ(stored.dataWrites, 1);
    // A profile belongs to the log entry with the same id, so one without a matching entry would
    // be an orphan.
    for (const auto& profile : imported->profiles) {
        EXPECT_TRUE(std::any_of(imported->log.begin(), imported->log.end(),
                                [&](const DiveLogEntry& e) { return e.id == profile.id; }));
    }

    // The same download again: every dive is known and kept, nothing is added.
    const auto again =
        J::importDownload(downloadOf({first, second, third}), computer, imported->log,
                          imported->profiles, imported->ledger, stored.sink());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->result, (J::Result{0, 0, 3, 0}));
    EXPECT_EQ(again->ledger, imported->ledger);

    // A profile lost from an entry it was attached to is attached again; a recognised one is not.
    auto lost = imported->profiles;
    // Removes only the profile; the entry and its ledger record stay, and that record still says a
    // profile was attached.
    lost.erase(std::remove_if(lost.begin(), lost.end(),
                              [&](const DiveProfile& p) { return p.id == handLogged.id; }),
               lost.end());
    const auto reattached = J::importDownload(downloadOf({first}), computer, imported->log, lost,
                                              imported->ledger, stored.sink());
    EXPECT_EQ(reattached->result, (J::Result{0, 1, 0, 0}));
    EXPECT_EQ(reattached->profiles.size(), 3u);
    auto recognised = imported->ledger;
    // With the flag off, the record says the dive was matched to an entry without giving it a
    // profile, so a missing profile is expected and the dive counts as known.
    for (auto& record : recognised) {
        record.profile = false;
    }
    EXPECT_EQ(J::importDownload(downloadOf({first}), computer, imported->log, lost, recognised,
                                stored.sink())
                  ->result,
              (J::Result{0, 0, 1, 0}));
    // A record whose entry was deleted is passed over: the dive is placed again.
    const auto deleted =
        J::importDownload(downloadOf({third}), computer, {}, {}, imported->ledger, stored.sink());
    EXPECT_EQ(deleted->result, (J::Result{1, 0, 0, 0}));
    // The stale record is not removed: the new one is added to the three, which makes four.
    EXPECT_EQ(deleted->ledger.size(), imported->ledger.size() + 1);
}

TEST(DiveComputerJournal, SecondComputerTwinsAndOwnEntries) {
    namespace J = DiveComputerJournal;
    const std::string computer = J::computerId("Brand", "S1");
    // A Garmin entry two hours "later" than a floating download: the same dive.
    auto garminEntry = entryAt(7200, 30, 45);
    // The activity id is what makes the match a duplicate; a hand-logged entry would take the
    // profile instead.
    garminEntry.garminActivityId = 42;
    // The last argument marks the clock time as floating, so a start exactly two hours off can
    // still match. The 600 s of the loose match would not reach that far.
    auto twin = computerDive(1, 0, 30, 42, true);
    // Two dives that both become new: the second cannot be a duplicate of the first's entry.
    auto a = computerDive(2, 86400, 20, 40);
    // One minute after the previous dive with the same depth and length, so the two would match if
    // an entry of this same computer were allowed as a candidate.
    auto b = computerDive(3, 86400 + 60, 20, 40);
    Stored stored;
    const auto imported =
        J::importDownload(downloadOf({twin, a, b}), computer, {garminEntry}, {}, {}, stored.sink());
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->result, (J::Result{2, 0, 1, 0}));
    ASSERT_EQ(imported->ledger.size(), 3u);
    // Ledger records follow the order of the download. The first points at the Garmin entry and
    // has its profile flag off, since nothing was attached.
    EXPECT_EQ(imported->ledger[0].entryId, garminEntry.id);
    EXPECT_FALSE(imported->ledger[0].profile);
    EXPECT_NE(imported->ledger[1].entryId, imported->ledger[2].entryId);
}

TEST(DiveComputerJournal, StoringFailsAndFinishing) {
    namespace J = DiveComputerJournal;
    // 5e6 s is about 58 days from the downloaded dive, so the two cannot match and the import has
    // a new entry to write.
    const std::vector<DiveLogEntry> log{entryAt(5e6, 10, 30)};
    Stored stored;
    stored.failData = true;
    const auto failed = J::importDownload(downloadOf({computerDive(1, 0, 30, 42)}), "c", log, {},
                                          {}, stored.sink());
    EXPECT_FALSE(failed);
    EXPECT_EQ(stored.ledgerWrites, 1);
    EXPECT_EQ(stored.dataWrites, 2); // the new data, then the data as handed in
    // The last write carried the log from before the import, so the stored data ends up as it
    // began.
    EXPECT_EQ(stored.lastLog, log);

    // Without a newest fingerprint, finish() still succeeds but has nothing to remember.
    auto download = downloadOf({});
    int remembered = 0;
    const auto remember = [&](const std::vector<std::uint8_t>&) { ++remembered; };
    EXPECT_TRUE(J::finish(
        download, [](const DiveComputerDownload&) { return true; }, remember));
    EXPECT_EQ(remembered, 0);
    download.newestFingerprint = std::vector<std::uint8_t>{1};
    // When storing fails the fingerprint must not be remembered, or the next download would start
    // after dives that were not saved.
    EXPECT_FALSE(J::finish(
        download, [](const DiveComputerDownload&) { return false; }, remember));
    EXPECT_EQ(remembered, 0);
    // Both conditions hold now, a fingerprint and a successful store, so it is remembered once.
    EXPECT_TRUE(J::finish(
        download, [](const DiveComputerDownload&) { return true; }, remember));
    EXPECT_EQ(remembered, 1);
}

} // namespace ostrakel_tests::dive_computer_test_cpp
