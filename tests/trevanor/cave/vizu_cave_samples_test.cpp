// The cave samples of the start-up: each opens its demo.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_caves.hpp"

#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"

#include <QtTest>

namespace trevanor::tests::vizu_cave_samples_test {

using namespace trevanor;
using namespace trevanor::tests;

// Starts a session for each cave sample name and checks the state it comes up with. The name
// reaches the session as a launch environment and no user input follows, so whatever is in the
// store afterwards was put there by the start-up. The first test pins the demo cave's site, its
// selected profile and the plan's link to that site; the second looks at the extended planner's
// samples, where the log sample must also bring a saved plan and a dive with its profile.
class VizuCaveSamplesTest : public QObject {
    Q_OBJECT
private slots:
    void demoCaveWithSiteAndProfile();
    void extendedPlannerSamples();
};

namespace {

ostrakel::LaunchEnvironment caveSample(const char* name) {
    return ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", name}};
}

} // namespace

void VizuCaveSamplesTest::demoCaveWithSiteAndProfile() {
    for (const char* name : {"caveprofile", "cavewiz"}) {
        // Fresh folders for each name, so that the second sample does not start on what the first
        // one stored. They are declared before the session and so outlive it.
        Folders folders;
        Session session(folders, caveSample(name));
        QVERIFY2(session->tech().vizu, name);
        QVERIFY(!session->sites().empty());
        QCOMPARE(session->sites().front().value().find("name")->asString()->c_str(),
                 "Cenote Prueba");
        const auto& profiles = session->vizuProfiles();
        QCOMPARE(profiles.size(), std::size_t{1});
        QCOMPARE(profiles.front().name, std::string("Cenote Prueba"));
        QCOMPARE(session->caves().vizuProfileSelectedId(), std::optional(profiles.front().id));
        QCOMPARE(session->tech().siteId, profiles.front().siteId);
        QCOMPARE(session.store->defaults().boolValue("vizuProfileIntroSeen"), true);
    }
}

void VizuCaveSamplesTest::extendedPlannerSamples() {
    {
        Folders folders;
        Session session(folders, caveSample("cavemax"));
        QVERIFY(session->tech().vizu);
        QCOMPARE(session->vizuProfiles().size(), std::size_t{1});
        QVERIFY(session->saved().empty());
    }
    {
        Folders folders;
        Session session(folders, caveSample("cavemaxlog"));
        QVERIFY(session->tech().vizu);
        QVERIFY(!session->saved().empty());
        QCOMPARE(session->saved().front().id, session->tech().id);
        QVERIFY(!session->log().empty());
        QVERIFY(!session->diveProfiles().empty());
        // The demo dive opens with its profile.
        const auto entries = session->diveLog().logEntries();
        // front() of an empty list is undefined, and QVERIFY leaves the test at once when it
        // fails, so this check has to stay above the next one.
        QVERIFY(!entries.empty());
        QVERIFY(session->diveLog().diveProfileFor(entries.front()));
    }
    {
        Folders folders;
        Session session(folders, caveSample("caveccrmax"));
        QVERIFY(session->tech().vizu);
        QVERIFY(session->tech().isCCR());
        QCOMPARE(session.store->defaults().boolValue("vizuProfileIntroSeen"), true);
    }
}

TREVANOR_QT_MAIN(VizuCaveSamplesTest)
} // namespace trevanor::tests::vizu_cave_samples_test
#include "vizu_cave_samples_test.moc"
