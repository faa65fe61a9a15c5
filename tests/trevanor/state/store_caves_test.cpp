// The diver's cave profiles in the state: survey files chosen by the user (checked before they
// are read, parsed off the main thread), duplicates, selection, saving and deleting.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_caves.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/i18n.hpp"

#include <sys/stat.h>

namespace trevanor::tests::store_caves_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Three legs join the four stations 0 to 3, so the import message must count three shots. The legs
// carry length, bearing and inclination but no depth reading, which is what brings up the extra
// line in that message.
const std::string survey = "*begin test\n"
                           "*entrance 0\n"
                           "0 1 10 0 -10\n"
                           "1 2 12 90 0\n"
                           "2 3 8 180 -5\n"
                           "*end test\n";

/// Imports and waits for the import to finish.
bool import(Session& session, const fs::path& file,
            std::function<void(const StoreCaves::SurveyDuplicate&)> onDuplicate = {}) {
    // True means that the import has ended, not that it succeeded: rejected files and duplicates
    // end it too. Callers therefore check the message and the number of profiles as well.
    bool done = false;
    session->caves().importVizuSurvey(file, std::move(onDuplicate), [&done] { done = true; });
    waitUntil([&] { return done; });
    return done;
}

// A small profile that can be saved: an entrance and a second station joined by a 20 metre leg.
// Its id is chosen by the caller, so tests can compare ids by letter case and look for them in the
// file.
ostrakel::VizuProfile savedProfile(const std::string& id) {
    ostrakel::VizuProfile profile;
    profile.id = id;
    profile.name = "Cave " + id;
    ostrakel::VizuStation a;
    a.id = "a";
    a.name = "A";
    a.entrance = true;
    ostrakel::VizuStation b;
    b.id = "b";
    b.name = "B";
    b.distanceM = 20;
    b.depthM = 8;
    profile.stations = {a, b};
    profile.legs = {ostrakel::VizuLeg{.from = "a", .to = "b", .lengthM = 20}};
    return profile;
}

} // namespace

class StoreCavesTest : public QObject {
    Q_OBJECT

private slots:
    void surveyIsImportedSavedAndSelected() {
        Folders folders;
        Session session(folders);
        folders.write("cave.svx", survey);
        QVERIFY(import(session, folders.file("cave.svx")));
        QVERIFY2(session->vizuProfiles().size() == 1, session->message().c_str());
        const auto profile = session->vizuProfiles().front();
        QCOMPARE(session->caves().vizuProfileSelectedId().value_or(""), profile.id);
        namespace Text = ostrakel::VizuProfileText;
        // The station count comes from the imported profile itself, while the three shots are
        // fixed by the survey above.
        QCOMPARE(session->message(),
                 ostrakel::I18n::text(
                     Text::importedCounted,
                     ostrakel::I18n::counted(Text::surveyStations,
                                             static_cast<std::int64_t>(profile.stations.size())),
                     ostrakel::I18n::counted(Text::surveyShots, 3), std::int64_t{0}) +
                     // Measured without depths: the message says why none is known.
                     "\n" + ostrakel::I18n::text(20400));
        QVERIFY(folders.read("caveprofiles.json").find(profile.id) != std::string::npos);
        // A survey with depth readings has nothing of the kind to say.
        folders.write("sump.svx", "*begin sump\n*entrance 1\n"
                                  "*calibrate depth 0 -1\n" // a depth gauge
                                  "*data diving from to tape compass fromdepth todepth\n"
                                  "1 2 10 090 0 6\n2 3 10 090 6 9\n*end sump\n");
        QVERIFY(import(session, folders.file("sump.svx")));
        QVERIFY2(session->message().find(ostrakel::I18n::text(20400)) == std::string::npos,
                 session->message().c_str());
        QCOMPARE(session->vizuProfiles().size(), std::size_t{2});
        QVERIFY(session->vizuProfiles().front().id != profile.id);
        // New profiles stand first, so this removes the sump and leaves the first cave as the one
        // profile. The duplicate checks below count from there.
        session->caves().deleteVizuProfile(session->vizuProfiles().front());

        // The same survey again: the screen is asked, nothing is saved.
        std::optional<StoreCaves::SurveyDuplicate> asked;
        QVERIFY(import(session, folders.file("cave.svx"),
                       [&asked](const StoreCaves::SurveyDuplicate& d) { asked = d; }));
        // With a callback the import hands the decision over and saves nothing itself, so the
        // count stays at one. Without a callback the same file is added as a second profile and
        // selected.
        QVERIFY(asked);
        QCOMPARE(asked->existing.id, profile.id);
        QCOMPARE(session->vizuProfiles().size(), std::size_t{1});
        // Without anyone to ask it is kept as a new profile, first.
        QVERIFY(import(session, folders.file("cave.svx")));
        QCOMPARE(session->vizuProfiles().size(), std::size_t{2});
        QCOMPARE(session->caves().vizuProfileSelectedId().value_or(""),
                 session->vizuProfiles().front().id);
    }

    void chosenFilesAreCheckedBeforeTheyAreRead() {
        Folders folders;
        Session session(folders);
        // Exactly at the limit: read and parsed (comment lines fill it up).
        std::string exact = survey;
        // Each round adds up to 99 semicolons and a line break. The survey has 72 bytes, so after
        // 19,999 full rounds 28 are missing, and the last round adds 27 semicolons and the break.
        // Reserving that one byte keeps the size from passing the limit.
        while (exact.size() < 2'000'000) {
            exact += std::string(std::min<std::size_t>(99, 2'000'000 - exact.size() - 1), ';');
            exact += '\n';
        }
        exact.resize(2'000'000);
        folders.write("exact.svx", exact);
        QVERIFY(import(session, folders.file("exact.svx")));
        QCOMPARE(session->vizuProfiles().size(), std::size_t{1});

        const auto notRegular = [](const char* name) {
            return ostrakel::I18n::text(ostrakel::VizuProfileText::errNotRegularFile, name);
        };
        struct Case {
            const char* name;
            // A function, so each file is made just before its import. The order of the cases
            // matters: the two working links point to the folder and the large file that earlier
            // cases created.
            std::function<fs::path()> make;
            std::string text;
        } cases[] = {
            {"one byte too large",
             [&] {
                 folders.write("large.svx", exact + "\n");
                 return folders.file("large.svx");
             },
             ostrakel::I18n::text(1754, 2)},
            {"missing", [&] { return folders.file("missing.svx"); },
             ostrakel::I18n::text(626, "missing.svx")},
            {"a folder",
             [&] {
                 fs::create_directories(folders.file("folder.svx"));
                 return folders.file("folder.svx");
             },
             notRegular("folder.svx")},
            {"a pipe that nobody writes",
             [&] {
                 ::mkfifo(folders.file("pipe.svx").c_str(), 0600);
                 // Opening a pipe for reading waits until somebody opens it for writing. The kind
                 // of file has to be checked before it is opened, or this import would not end.
                 return folders.file("pipe.svx");
             },
             notRegular("pipe.svx")},
            {"a link to a folder",
             [&] {
                 fs::create_symlink(folders.file("folder.svx"), folders.file("folder-link.svx"));
                 return folders.file("folder-link.svx");
             },
             notRegular("folder-link.svx")},
            {"a link to nothing",
             [&] {
                 // The target is not created anywhere, yet the expected text differs from the one
                 // for a missing file: the link itself exists but leads to no regular file.
                 fs::create_symlink(folders.file("gone.svx"), folders.file("broken-link.svx"));
                 return folders.file("broken-link.svx");
             },
             notRegular("broken-link.svx")},
            {"a link to a file too large",
             [&] {
                 fs::create_symlink(folders.file("large.svx"), folders.file("large-link.svx"));
                 return folders.file("large-link.svx");
             },
             ostrakel::I18n::text(1754, 2)},
        };
        for (const auto& c : cases) {
            // Cleared before each case, so a message left showing by the previous one cannot pass
            // for this one's.
            session->setShowMessage(false);
            QVERIFY2(import(session, c.make()), c.name);
            QVERIFY2(session->showMessage(), c.name);
            QCOMPARE(session->message(), c.text);
            // The one profile is the file of exactly 2,000,000 bytes imported above; no rejected
            // file may add to it.
            QVERIFY2(session->vizuProfiles().size() == 1, c.name);
        }

        // A link to a regular file is read as that file, as the dive import reads one.
        fs::create_symlink(folders.file("exact.svx"), folders.file("link.svx"));
        session->setShowMessage(false);
        QVERIFY(import(session, folders.file("link.svx")));
        QCOMPARE(session->vizuProfiles().size(), std::size_t{2});
        // The content comes from the target, but the profile keeps the name the user chose, which
        // is that of the link. The survey is known already, and with no callback given it is added
        // as a new profile.
        QCOMPARE(session->vizuProfiles().front().fileName, std::string("link.svx"));

        // The file is readable and well formed but holds no legs, so it ends in a message and not
        // in an empty profile.
        folders.write("empty.svx", "*begin x\n*end x\n");
        QVERIFY(import(session, folders.file("empty.svx")));
        QVERIFY(session->showMessage());
        QCOMPARE(session->vizuProfiles().size(), std::size_t{2});
    }

    void selectionUseSaveAndDelete() {
        Folders folders;
        Session session(folders);
        const auto a = savedProfile("cave-a");
        const auto b = savedProfile("cave-b");
        QVERIFY(session->caves().upsertVizuProfile(a));
        QVERIFY(session->caves().upsertVizuProfile(b, trevanor::Said::asGiven("Saved")));
        QCOMPARE(session->vizuProfiles().front().id, b.id);
        QCOMPARE(session->message(), std::string("Saved"));

        auto broken = savedProfile("cave-c");
        // A profile without stations is refused, and the refusal must leave the list as it was.
        broken.stations.clear();
        broken.legs.clear();
        QVERIFY(!session->caves().upsertVizuProfile(broken));
        QCOMPARE(session->vizuProfiles().size(), std::size_t{2});

        // An unsaved profile in use; saving it under its id in other letters takes it over.
        const auto drawn = savedProfile("cave-new");
        // A profile in use serves the route without being in the saved list. Saving it ends that,
        // and the differing letter case shows that ids are compared without regard to case.
        session->caves().useVizuProfile(drawn);
        QCOMPARE(session->caves().vizuProfileForRoute()->id, drawn.id);
        auto upper = drawn;
        upper.id = "CAVE-NEW";
        QVERIFY(session->caves().upsertVizuProfile(upper));
        QVERIFY(!session->caves().vizuProfileInUse());

        // A selection naming no profile gives none, even when the plan names a saved one.
        auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
        plan.vizu.mutate().nav = ostrakel::VizuNav{};
        plan.vizu.mutate().nav->profileId = a.id;
        session->setTech(plan);
        // Without a selection the route falls back to the profile the plan names. The selection
        // "gone" is different: it exists but matches nothing, and then the plan's profile must not
        // be put in its place.
        session->caves().setVizuProfileSelectedId(std::nullopt);
        QCOMPARE(session->caves().vizuProfileForRoute()->id, a.id);
        session->caves().setVizuProfileSelectedId(std::string("gone"));
        QVERIFY(!session->caves().vizuProfileForRoute());

        session->caves().useVizuProfile(a);
        // Deleting a profile that is not selected leaves the selection alone. Deleting the
        // selected one clears it, so no id of a vanished profile remains, and the file no longer
        // holds it either.
        session->caves().deleteVizuProfile(b);
        QCOMPARE(session->caves().vizuProfileSelectedId().value_or(""), a.id);
        session->caves().deleteVizuProfile(a);
        QVERIFY(!session->caves().vizuProfileSelectedId());
        QVERIFY(folders.read("caveprofiles.json").find("cave-a") == std::string::npos);
    }

    void drawingForASiteIsUsedAndSavedOnlyWithTheFixSwitchOff() {
        ostrakel::DiveSite site;
        // Ten characters over the limit: both the profile's name and its site name must be cut to
        // 120.
        site.name = std::string(130, 'x');
        site.latitude = 20.5;
        site.longitude = -87.25;
        for (const bool fixOn : {true, false}) {
            Folders folders;
            Session session(folders);
            // Set before drawing, since the switch decides what happens to the drawn profile.
            session->defaults().setBool("vizuFix181", fixOn);
            const auto drawn = session->caves().drawVizuProfile(site);
            QVERIFY(drawn);
            QCOMPARE(drawn->name, std::string(120, 'x'));
            QCOMPARE(drawn->siteName, std::string(120, 'x'));
            QCOMPARE(drawn->siteId.value_or(""), site.id.lowercaseText());
            QCOMPARE(drawn->stations.size(), std::size_t{2});
            QCOMPARE(session->caves().vizuProfileSelectedId().value_or(""), drawn->id);
            // With the switch on, the drawing is just in use: no saved profile and nothing in the
            // file. With it off, it is saved as the one profile and no longer counts as in use. It
            // is selected in both cases.
            QCOMPARE(session->vizuProfiles().size(), std::size_t{fixOn ? 0u : 1u});
            QCOMPARE(session->caves().vizuProfileInUse().has_value(), fixOn);
            QCOMPARE(folders.read("caveprofiles.json").find(drawn->id) != std::string::npos,
                     !fixOn);
        }
    }

    // Two conditions are tried in turn: the starting plan is no cave plan, then a cave plan meets
    // a seen mark, and last the same plan without the mark shows the introduction.
    void caveIntroductionIsAskedOnlyForCavePlansNotSeenBefore() {
        Folders folders;
        Session session(folders);
        session->caves().checkVizuIntro();
        QVERIFY(!session->caves().vizuIntroVisible());
        session->setTech(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()));
        session->defaults().setBool("vizuProfileIntroSeen", true);
        session->caves().checkVizuIntro();
        QVERIFY(!session->caves().vizuIntroVisible());
        session->defaults().setBool("vizuProfileIntroSeen", false);
        session->caves().checkVizuIntro();
        QVERIFY(session->caves().vizuIntroVisible());
    }
};

TREVANOR_QT_MAIN(StoreCavesTest)
} // namespace trevanor::tests::store_caves_test
#include "store_caves_test.moc"
