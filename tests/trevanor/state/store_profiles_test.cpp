// The plan's cave site and the community cave services of the state when signed out, and the
// stored cave profiles across a relaunch and a damaged file.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor::tests::store_profiles_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The smallest connected cave: entrance "0" and station "1" at 10 m, joined by one 30 m leg.
// Visibility and licence keep their defaults, so a test that needs a shared profile sets them
// itself.
ostrakel::VizuProfile twoStations(std::string id) {
    ostrakel::VizuProfile p;
    p.id = std::move(id);
    ostrakel::VizuStation a;
    a.id = "0";
    a.entrance = true;
    ostrakel::VizuStation b;
    b.id = "1";
    b.depthM = 10;
    p.stations = {a, b};
    // The leg refers to its stations by id, so these texts must match the ids given above.
    p.legs = {ostrakel::VizuLeg{.from = "0", .to = "1", .lengthM = 30}};
    return p;
}

} // namespace

// Each test works in its own Folders, and a Session opened on them reads what earlier sessions or
// the test itself left there.
class StoreProfilesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, because the expected messages are looked up in the current language.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Writes one site record per case, opens a session on it and asks for the site of a plan that
    // refers to it by id.
    void siteOfThePlanNeedsAReadablePosition() {
        struct Case {
            const char* name;
            std::string record;
            bool found;
        };
        const std::string id = "6f1c2a0e-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
        // Position and id are spoiled one at a time. A latitude given as the text "1" counts as
        // unreadable and is not converted to a number.
        const Case cases[] = {
            {"whole", "{\"id\":\"" + id + "\",\"name\":\"N\",\"latitude\":1,\"longitude\":2}",
             true},
            {"upper-case id",
             "{\"id\":\"6F1C2A0E-3B4D-4E5F-8A9B-0C1D2E3F4A5B\",\"latitude\":1,\"longitude\":2}",
             true},
            {"no position", "{\"id\":\"" + id + "\",\"name\":\"N\"}", false},
            {"text position", "{\"id\":\"" + id + "\",\"latitude\":\"1\",\"longitude\":2}", false},
            {"not a uuid", "{\"id\":\"S1\",\"latitude\":1,\"longitude\":2}", false},
        };
        for (const auto& c : cases) {
            Folders folders;
            // The file must be in place before the session opens, since the session takes its
            // sites from the folder.
            folders.write("divesites.json", "[" + c.record + "]");
            Session session(folders);
            auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
            // In the "S1" case the plan uses that same id, so the site is missing because the id
            // is no UUID and not because the two ids differ. In the upper-case case the plan keeps
            // the lower-case id, which shows that letter case does not matter for the match.
            plan.siteId = c.record.find("\"S1\"") != std::string::npos ? "S1" : id;
            session->setTech(plan);
            const auto site = session->vizuSite();
            QVERIFY2(site.has_value() == c.found, c.name);
            if (site) {
                QCOMPARE(site->latitude, 1.0);
                QCOMPARE(site->id.lowercaseText(), id);
            }
        }
    }

    // Both calls must run their callback even when signed out, or a screen waiting for it would
    // wait for good. The flags are checked right after the calls without an event loop, so the
    // callbacks have to come before the calls return.
    void signedOutListsNothingAndRefusesToShare() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->vizuSignedIn());
        bool listed = false;
        session->sharedCaves(ostrakel::DiveSite{}, [&listed](std::vector<ostrakel::SharedVizu> c) {
            listed = true;
            QVERIFY(c.empty());
        });
        QVERIFY(listed);
        // Stored first, so that there is a profile whose visibility can be checked after the
        // refused share.
        QVERIFY(session->upsertVizuProfile(twoStations("p")));
        bool done = false;
        session->shareVizuProfile(twoStations("p"), "CC0-1.0", "Ana", [&done] { done = true; });
        QVERIFY(done);
        QCOMPARE(session->message(), ostrakel::I18n::text(718));
        QCOMPARE(session->vizuProfiles()[0].visibility, ostrakel::VizuVisibility::mine);
    }

    // The profile is marked shared by hand and no server id is set, so withdrawing it has nothing
    // to ask a server for and finishes before the call returns.
    void withdrawingWithoutServerIdIsLocal() {
        Folders folders;
        Session session(folders);
        auto p = twoStations("p");
        p.visibility = ostrakel::VizuVisibility::shared;
        p.licence = "CC0-1.0";
        p.licenceConfirmed = true;
        QVERIFY(session->upsertVizuProfile(p));
        bool done = false;
        session->unshareVizuProfile(p, [&done] { done = true; });
        QVERIFY(done);
        QCOMPARE(session->vizuProfiles()[0].visibility, ostrakel::VizuVisibility::mine);
        // Withdrawing changes the visibility and keeps the licence the diver chose.
        QCOMPARE(session->vizuProfiles()[0].licence, std::string("CC0-1.0"));
        QCOMPARE(session->message(), ostrakel::I18n::text(1922));
    }

    void profilesSurviveARelaunchAndADamagedFileIsSetAside() {
        Folders folders;
        {
            // The inner scopes end one session before the next one opens, so the second can know
            // the profile only from the folder.
            Session session(folders);
            QVERIFY(session->upsertVizuProfile(twoStations("kept")));
        }
        {
            Session session(folders);
            QCOMPARE(session->vizuProfiles().size(), std::size_t{1});
            QCOMPARE(session->vizuProfiles()[0].id, std::string("kept"));
            QCOMPARE(session->vizuProfiles()[0].stations, twoStations("kept").stations);
        }
        // The JSON breaks off after "stations", as a file does when writing it was interrupted.
        folders.write("caveprofiles.json", "[{\"id\":\"x\",\"stations\":");
        Session session(folders);
        QVERIFY(session->vizuProfiles().empty());
        bool setAside = false;
        // The whole folder tree is searched, and by the beginning of the name only, so the test
        // depends neither on the subfolder nor on what follows "unreadable".
        for (const auto& entry : fs::recursive_directory_iterator(folders.dir())) {
            setAside |=
                entry.path().filename().string().starts_with("caveprofiles.json.unreadable");
        }
        QVERIFY(setAside);
    }
};

TREVANOR_QT_MAIN(StoreProfilesTest)
} // namespace trevanor::tests::store_profiles_test
#include "store_profiles_test.moc"
