// The state's notices are kept as what they say: they read in the language and units of the
// moment, and the same thing said again at once is one notice that counts the times.
#include "store_fixture.hpp"
#include "tests/fake_server/fake_garmin_server.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/said.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_legacy_import.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/store/legacy_import.hpp"
#include "ostrakel/text/clause.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <functional>

namespace trevanor::tests::store_notices_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Message numbers handed to I18n::text and Said::text. The tests build the expected wording from
// them, so a reworded translation breaks nothing here. The arguments must match in order and
// number: savedText takes a plan name, appliedWithDepthText a plan name and then a depth already
// written out with its unit.
constexpr int savedText = 11;
constexpr int appliedWithDepthText = 699;
constexpr int restoredText = 798;
constexpr int restoredEditsKeptText = 27000;

std::vector<std::string> texts(const Store& store) {
    return store.notices();
}

/// Any letter of the Cyrillic block, as UTF-8 writes it.
bool hasCyrillic(const std::string& text) {
    // The bound is written i + 1 < size() and not i < size() - 1, because size() is unsigned and
    // an empty text would wrap round to a huge bound. A lead byte in last place has no second byte
    // and is not looked at.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Plain char may be signed, and then 0xD0 would read as a negative number and match
        // nothing. The lead bytes 0xD0 and 0xD1 cover U+0400 to U+047F, which holds the whole
        // Russian alphabet; even the unit "м" is enough to be found.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0xD0 || lead == 0xD1) {
            return true;
        }
    }
    return false;
}

/// A cave profile whose one leg is longer than any leg may be.
ostrakel::VizuProfile profileWithALongLeg() {
    ostrakel::VizuProfile profile;
    profile.id = "long-leg";
    profile.name = "Long leg";
    ostrakel::VizuStation a;
    a.id = "a";
    a.entrance = true;
    ostrakel::VizuStation b;
    b.id = "b";
    b.depthM = 8;
    profile.stations = {a, b};
    // 20000 m is twice the 10000 m that aRefusalsFigureFollowsTheUnits looks for in the refusal.
    profile.legs = {ostrakel::VizuLeg{.from = "a", .to = "b", .lengthM = 20000}};
    return profile;
}

/// A cave plan the diver named but drew nothing in yet.
ostrakel::PlanInput namedEmptyCave() {
    auto plan = ostrakel::VizuEdit::empty(ostrakel::PlanInput::sampleTech());
    // The name is what sets this plan apart from emptyCave(): both have an empty line, but this
    // one ends up among the drafts when saved, while the other is not saved.
    plan.name = "Emergence";
    return plan;
}

/// A cave plan whose line cannot be calculated: a point swum faster than any point may be.
ostrakel::PlanInput caveTooFast() {
    auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
    plan.name = "Emergence";
    // Only the last point is spoilt, so enable() has to give the plan at least one point; back()
    // on an empty list would be undefined.
    plan.vizu.mutate().points.back().speedMpm = 1000;
    return plan;
}

/// A new cave plan nothing was drawn in yet.
ostrakel::PlanInput emptyCave() {
    auto plan = ostrakel::VizuEdit::empty(ostrakel::PlanInput::sampleTech());
    // The name is looked up in the language set at the time of the call and is plain text from
    // then on, so a later switch does not change it.
    plan.name = ostrakel::I18n::text(10);
    return plan;
}

/// A stop doubled where a sentence was put inside another.
bool hasDoubledStop(const std::string& text) {
    // Both the Latin stop and the ideographic one (U+3002) are tried, alone and mixed, because the
    // message and the reason put inside it may each bring their own. An ellipsis contains ".." as
    // well, so a text with "..." anywhere in it is let through.
    for (const char* doubled : {"..", ".;", ". .", "\u3002\u3002", "\u3002.", ".\u3002"}) {
        if (text.find(doubled) != std::string::npos && text.find("...") == std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// Tests that need a store build their own Folders and Session, so no notice passes from one test
// to the next. Most go the same way: wait until the session has settled, make something happen,
// then read waiting() for what was said and how often, or notices() and message() for how it reads
// now. Language and units are the exception, as they are shared by the whole process.
class StoreNoticesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, also after one that failed halfway, so a test
    // that stopped in Russian or in feet does not spoil the next.
    void cleanup() {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    void aNoticeReadsInTheLanguageAndUnitsOfTheMoment() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->kits().changeLanguage("en");
        session->plans().saveCurrent();
        // The name is read here and again after the site is applied, because each notice keeps the
        // name it was given when it was said. The first expected text uses this one, the second
        // uses planName.
        const auto name = session->tech().name;
        auto site = ostrakel::DiveSite{};
        site.name = "Lake";
        site.latitude = 10;
        site.longitude = 20;
        // This is where the "30 m" in the expected texts comes from; the notice has to hold it as
        // a figure, or it could not turn into feet further down.
        site.maxDepthM = 30;
        session->siteState().applySite(site, ostrakel::DiveSites::ApplyOptions::all(), false);
        QVERIFY(session->showUndoMessage());
        const auto planName = session->tech().name;
        QCOMPARE(session->message(), ostrakel::I18n::text(appliedWithDepthText, planName, "30 m"));
        QCOMPARE(texts(*session.store),
                 (std::vector<std::string>{
                     ostrakel::I18n::text(savedText, name),
                     ostrakel::I18n::text(appliedWithDepthText, planName, "30 m")}));

        const auto english = texts(*session.store);

        // Every waiting notice and the undo message follow a switch made while they wait.
        session->kits().changeLanguage("ru");
        // A function and not a stored string, so that each comparison writes the depth in the
        // language and units of that moment.
        const auto depth = [] {
            return ostrakel::Units::format(30, ostrakel::UnitQuantity::depth, 0);
        };
        QCOMPARE(texts(*session.store),
                 (std::vector<std::string>{
                     ostrakel::I18n::text(savedText, name),
                     ostrakel::I18n::text(appliedWithDepthText, planName, depth())}));
        // The comparison above builds its expected texts through the same language setting, so it
        // would also pass if the switch had done nothing. This one shows that the texts did
        // change.
        QVERIFY(texts(*session.store) != english);
        QCOMPARE(session->message(), ostrakel::I18n::text(appliedWithDepthText, planName, depth()));
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // Guards the next comparison in the same way: had the units stayed metric, both sides
        // would still agree on metres.
        QVERIFY(depth() != "30 м");
        QCOMPARE(session->message(), ostrakel::I18n::text(appliedWithDepthText, planName, depth()));
        session->kits().changeLanguage("en");
        // 30 m is 98.4 ft, written without decimals as 98 ft. The figure is spelled out here, so
        // the conversion is checked and not only compared with itself.
        QCOMPARE(session->message(), ostrakel::I18n::text(appliedWithDepthText, planName, "98 ft"));
        QVERIFY(session.settled());
    }

    void whatIsSaidComparesByTextAndArgumentsNotByLanguage() {
        using ostrakel::UnitQuantity;
        struct Case {
            const char* what;
            Said a;
            Said b;
            bool same;
        };
        ostrakel::I18n::setLanguage("en");
        // Made while English is set, whereas the table below is built in Russian. The first row
        // can only be equal if a Said holds the number of its text and its arguments, not the
        // finished sentence.
        const Said inEnglish = Said::text(savedText, "Reef");
        ostrakel::I18n::setLanguage("ru");
        // Rows that must differ stand beside rows that must match, so an equality that always
        // answered yes or always no would fail. A measured 30 m and the given words "30 m" differ
        // although they can read alike: only the first can follow a change of units.
        const Case cases[] = {
            {"one text said in two languages", inEnglish, Said::text(savedText, "Reef"), true},
            {"other arguments", Said::text(savedText, "Reef"), Said::text(savedText, "Wall"),
             false},
            {"other text", Said::text(savedText, "Reef"), Said::text(restoredText), false},
            {"a figure and its text", Said::measure(30, UnitQuantity::depth), Said::asGiven("30 m"),
             false},
            {"two figures", Said::measure(30, UnitQuantity::depth),
             Said::measure(30.5, UnitQuantity::depth), false},
            {"nested alike", Said::text(2, Said::measure(1.5, UnitQuantity::depth)),
             Said::text(2, Said::measure(1.5, UnitQuantity::depth)), true},
        };
        for (const auto& c : cases) {
            QVERIFY2((c.a == c.b) == c.same, c.what);
        }
    }

    void theSameSaidAgainIsOneNoticeThatCounts() {
        Folders folders;
        // Every repeat here counts as said at once, however long the machine takes.
        StoreTiming timing = testTiming();
        // Without the long window a slow machine could let the time run out between two saves, and
        // the save said behind another notice would become a row of its own.
        timing.noticeJoin = std::chrono::hours(1);
        Session session(folders, {}, timing);
        QVERIFY(session.settled());
        session->kits().changeLanguage("en");
        const auto name = session->tech().name;
        session->plans().saveCurrent();
        session->plans().saveCurrent();
        QCOMPARE(session->waiting().size(), std::size_t{1});
        QCOMPARE(session->waiting().back().times, 2);
        QCOMPARE(session->notices().back(), ostrakel::I18n::text(savedText, name));

        // Said again behind another: it comes forward as the newest, not as a second row.
        session->say(restoredText);
        // The queue was saved (2 times), restored. The third save takes its row out from behind
        // and puts it last, which leaves restored, saved (3 times).
        session->plans().saveCurrent();
        QCOMPARE(session->waiting().size(), std::size_t{2});
        QCOMPARE(session->waiting().front().said, Said::text(restoredText));
        QCOMPARE(session->waiting().back().said, Said::text(savedText, name));
        QCOMPARE(session->waiting().back().times, 3);
        // message() has to show the newest notice, so coming forward changes what the diver sees
        // and not just the order of the list.
        QCOMPARE(session->message(), ostrakel::I18n::text(savedText, name));

        // The same text with other arguments is news of its own.
        session->say(savedText, std::string("Other plan"));
        QCOMPARE(session->waiting().size(), std::size_t{3});
        QCOMPARE(session->waiting().back().times, 1);

        // Read and put away, the next save is a first time again.
        session->setShowMessage(false);
        // Hiding the message emptied the queue, so there is no row left to join even though the
        // hour has not passed: the count starts again at 1.
        session->plans().saveCurrent();
        QCOMPARE(session->waiting().size(), std::size_t{1});
        QCOMPARE(session->waiting().back().times, 1);
        QVERIFY(session.settled());
    }

    void onlyANoticeSaidAtOnceIsJoined() {
        // Said twice in one go, as a click that ran twice: one notice said twice.
        {
            // The inner block ends this session and its folders before the second session starts
            // with another timing.
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            // Anything said during start-up is put away first, so the sizes below count only what
            // the test says itself.
            session->setShowMessage(false);
            session->sayAsGiven("Imported 2 dives.");
            session->sayAsGiven("Imported 2 dives.");
            QCOMPARE(session->waiting().size(), std::size_t{1});
            QCOMPARE(session->waiting().back().times, 2);
        }
        // Two imports apart, with the same report, are two notices: neither is "2 times".
        Folders folders;
        StoreTiming apart = testTiming();
        // Two rules meet here. A notice like the newest one joins it whatever the time; a notice
        // like an older one joins only within noticeJoin. With a window of zero the second rule
        // never applies, which leaves the first to be seen alone.
        apart.noticeJoin = std::chrono::milliseconds(0);
        Session session(folders, {}, apart);
        QVERIFY(session.settled());
        session->setShowMessage(false);
        session->sayAsGiven("Imported 2 dives.");
        session->sayAsGiven("No connection.");
        session->sayAsGiven("Imported 2 dives.");
        QCOMPARE(session->waiting().size(), std::size_t{3});
        for (const auto& notice : session->waiting()) {
            QCOMPARE(notice.times, 1);
        }
        QCOMPARE(session->notices().back(), std::string("Imported 2 dives."));
        QCOMPARE(session->notices().front(), std::string("Imported 2 dives."));

        // The same notice again with nothing between, however long after, joins the one
        // waiting: stepping through three cards saved is one notice said three times.
        session->sayAsGiven("Certification saved.");
        session->sayAsGiven("Certification saved.");
        session->sayAsGiven("Certification saved.");
        // Three rows from before and one for the certification, said three times.
        QCOMPARE(session->waiting().size(), std::size_t{4});
        QCOMPARE(session->waiting().back().times, 3);
        // The rows in front keep their places when the newest one only counts up.
        QCOMPARE(session->waiting()[1].said, Said::asGiven("No connection."));
        // Behind the joined one, an older notice alike stays its own.
        session->sayAsGiven("Imported 2 dives.");
        // Two rows already read "Imported 2 dives.", but the newest is the certification, so this
        // becomes a third one with a count of its own.
        QCOMPARE(session->waiting().size(), std::size_t{5});
        QCOMPARE(session->waiting().back().times, 1);
    }

    void everySourceOfANoticeFollowsALanguageSwitch() {
        // One way of bringing a notice about. An empty before means that no files are needed. The
        // order is fixed by the loop below: before, then the session starts, then say.
        struct Case {
            const char* what;
            /// Writes files before the state starts.
            std::function<void(Folders&)> before;
            /// Makes the notice said, waited for.
            std::function<void(Session&, Folders&)> say;
        };
        // Reading a file or a picture gives its answer later through the event loop, so those
        // cases wait here. Cases that speak before their call returns do without it.
        const auto waitForNotice = [](Session& session) {
            return waitUntil([&] { return session->showMessage(); });
        };
        // Declared before the table, since one case holds a reference to it and it has to outlive
        // the run of that case.
        ostrakel::tests::FakeGarminServer garmin;
        // A QVERIFY inside one of these functions leaves only that function, not the test. The
        // loop therefore checks again afterwards that a notice is showing and names the case.
        const Case cases[] = {
            {"a file found damaged at start-up",
             [](Folders& f) { f.write("plans.json", "[{\"id\":"); }, [](Session&, Folders&) {}},
            {"a scan that is no picture",
             {},
             [&](Session& session, Folders& f) {
                 f.write("card.jpg", "not a picture at all");
                 session->certCards().attachCertificationFile(f.file("card.jpg"), [](auto) {});
                 QVERIFY(waitForNotice(session));
             }},
            {"a survey read",
             {},
             [&](Session& session, Folders& f) {
                 // One entrance and two legs are enough to be read; the refused survey further
                 // down is the same block without any leg.
                 f.write("cave.svx", "*begin test\n*entrance 0\n0 1 10 0 -10\n1 2 12 90 0\n"
                                     "*end test\n");
                 session->caves().importVizuSurvey(f.file("cave.svx"), {}, {});
                 QVERIFY(waitForNotice(session));
             }},
            {"a survey refused",
             {},
             [&](Session& session, Folders& f) {
                 f.write("empty.svx", "*begin test\n*end test\n");
                 session->caves().importVizuSurvey(f.file("empty.svx"), {}, {});
                 QVERIFY(waitForNotice(session));
             }},
            {"a cave profile that cannot be stored",
             {},
             [](Session& session, Folders&) {
                 // The refusal is the return value, and the notice has been said by then, so
                 // nothing is waited for.
                 QVERIFY(!session->caves().upsertVizuProfile(profileWithALongLeg()));
             }},
            {"a gas set that cannot be planned",
             {},
             [](Session& session, Folders&) {
                 auto set = session->tech();
                 set.cylinders.clear();
                 session->drafts().gasSetToPlanner(set);
             }},
            {"a photo that cannot be read",
             {},
             [&](Session& session, Folders& f) {
                 f.write("photo.jpg", std::string(64, 'x'));
                 session->trips().tripUI().addPhotos({f.file("photo.jpg")},
                                                     ostrakel::PhotoOwnerKind::trip, "trip", {},
                                                     false, false, {});
                 QVERIFY(waitForNotice(session));
             }},
            {"a cave plan set aside as a draft",
             {},
             [](Session& session, Folders&) {
                 session->setTech(namedEmptyCave());
                 session->plans().saveCurrent();
                 // The three cave plan cases are told apart by where the plan went: this one is
                 // among the drafts, the next one is not, and the last is not the first of the
                 // saved plans.
                 QVERIFY(!session->drafts().vizuDrafts().empty());
             }},
            {"a cave plan whose line cannot be calculated",
             {},
             [](Session& session, Folders&) {
                 session->setTech(caveTooFast());
                 session->plans().saveCurrent();
                 QVERIFY(session->drafts().vizuDrafts().empty());
             }},
            {"a new cave plan that is not saved",
             {},
             [](Session& session, Folders&) {
                 session->setTech(emptyCave());
                 session->plans().saveCurrent();
                 // The empty list is tested first, because front() may not be called on one.
                 QVERIFY(session->saved().empty() ||
                         session->saved().front().id != session->tech().id);
             }},
            {"a Garmin sign-in refused",
             {},
             [&garmin](Session& session, Folders& f) {
                 // The stand-in service refuses the password; the state is started over it.
                 garmin.setAccount("ann@example.org", "pw", std::nullopt, "Ann Diver");
                 const auto base = garmin.baseUrl();
                 // The old store is ended before the new one is made. With the assignment alone
                 // the new store would be built first, and for a moment two stores would work on
                 // one folder.
                 session.store.reset();
                 session.store = std::make_unique<Store>(Store::Setup{
                     .dir = f.dir(),
                     .defaults = *session.defaults,
                     .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"}},
                     .isolated = false,
                     .timing = session.timing,
                     .secrets =
                         std::make_shared<ostrakel::FileSecretStore>(f.dir() / "test.secret"),
                     .garminServices = ostrakel::GarminServices{base, base, base, base}});
                 // From here on the session leads to the new store, and the loop reads its
                 // notices, so English is chosen for this one too.
                 session->kits().changeLanguage("en");
                 bool finished = false;
                 session->garmin().login("ann@example.org", "wrong", std::nullopt,
                                         [&](const auto&) { finished = true; });
                 // The answer comes through the callback, so the case ends only once that has run;
                 // the loop would otherwise look for the notice too early.
                 QTRY_VERIFY_WITH_TIMEOUT(finished, workBoundMs);
             }},
            {"files an older version left out, more than are named",
             {},
             [](Session& session, Folders&) {
                 // The list is filled in by hand, from notes-0.bin to notes-14.bin, so the test
                 // does not need a folder left by an older version.
                 ostrakel::LegacyImport::Survey survey;
                 for (int i = 0; i < 15; ++i) {
                     survey.refused.push_back("notes-" + std::to_string(i) + ".bin");
                 }
                 QVERIFY(session->legacyImport().start(session.folders.dir(), survey));
             }},
        };
        for (const auto& c : cases) {
            // Set before the session exists, since a damaged file is reported while the state
            // starts, before changeLanguage can be called on it.
            ostrakel::I18n::setLanguage("en");
            Folders folders;
            // Calling an empty std::function throws, so a case without files is skipped here.
            if (c.before) {
                c.before(folders);
            }
            Session session(folders);
            QVERIFY2(session.settled(), c.what);
            session->kits().changeLanguage("en");
            c.say(session, folders);
            QVERIFY2(session->showMessage(), c.what);
            const std::string english = session->notices().back();
            // Shows that the notice began as English. Without this a text stuck in Russian would
            // pass the first check after the switch.
            QVERIFY2(!english.empty() && !hasCyrillic(english), english.c_str());

            // Switched while the notice waits: it reads in the new language, and back again.
            session->kits().changeLanguage("ru");
            const std::string russian = session->notices().back();
            // A missing translation that falls back to English has no Cyrillic letter and fails
            // here, with the case and the text in the report.
            QVERIFY2(hasCyrillic(russian), (std::string(c.what) + ": " + russian).c_str());
            QVERIFY2(russian != english, c.what);
            session->kits().changeLanguage("en");
            // Switching back has to give the very same text, so no argument or figure may be lost
            // on the way.
            QVERIFY2(session->notices().back() == english, c.what);
            QVERIFY2(session.settled(), c.what);
        }
    }

    void aCavePlanNotSavedReadsAsOneSentenceInEveryLanguage() {
        // The reason is put inside the message, which writes its own full stop.
        const struct {
            const char* what;
            // A plain function pointer, so the loop can tell by comparison which plan it has.
            ostrakel::PlanInput (*plan)();
        } cases[] = {{"set aside as a draft", namedEmptyCave},
                     {"a line that cannot be calculated", caveTooFast},
                     {"an empty line", emptyCave}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.what);
            session->setTech(c.plan());
            // The plan is saved once, and the one notice is then read again in each language; it
            // is not said anew for each.
            session->plans().saveCurrent();
            QVERIFY2(session->showMessage(), c.what);
            for (const auto& language : ostrakel::I18n::languages) {
                session->kits().changeLanguage(std::string(language.code));
                const std::string message = session->notices().back();
                const std::string where =
                    std::string(c.what) + " (" + std::string(language.code) + "): " + message;
                QVERIFY2(!hasDoubledStop(message), where.c_str());
                // The plan that is too fast is refused for another reason than an empty line, so
                // only its full stops are checked.
                if (c.plan != caveTooFast) {
                    // Looked up inside the loop, after the switch, so the reason is in the same
                    // language as the message. asClause gives it the form it has within a
                    // sentence.
                    const auto reason =
                        ostrakel::asClause(ostrakel::VizuDepths::Text::text("ROUTE_EMPTY"));
                    QVERIFY2(message.find(reason) != std::string::npos, where.c_str());
                }
            }
            session->kits().changeLanguage("en");
            QVERIFY2(session.settled(), c.what);
        }
    }

    void aRefusalsFigureFollowsTheUnits() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->kits().changeLanguage("en");
        QVERIFY(!session->caves().upsertVizuProfile(profileWithALongLeg()));
        // Written while the units are still metric. The same call after the switch gives feet, and
        // the two strings are what the messages are searched for.
        const std::string longest = ostrakel::VizuFormat::metres(10000);
        const std::string metric = session->message();
        QVERIFY2(metric.find(longest) != std::string::npos, metric.c_str());
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        const std::string longestInFeet = ostrakel::VizuFormat::metres(10000);
        // If both read alike, the searches below would prove nothing.
        QVERIFY(longestInFeet != longest);
        const std::string imperial = session->message();
        QVERIFY2(imperial.find(longestInFeet) != std::string::npos, imperial.c_str());
        // The old figure must be gone, not merely joined by the new one.
        QVERIFY2(imperial.find(longest) == std::string::npos, imperial.c_str());
        QVERIFY(session.settled());
    }

    void anUndoGoesOnceItsChangeIsTakenBackAnotherWay() {
        // The gas of a tool taken into the plan, then put back by hand or the offer ended by
        // another road: the notice stays, its Undo goes. An edit that takes nothing back keeps
        // the Undo, and the Undo still puts the plan back.
        struct Case {
            const char* what;
            // Gets the plan from before the change as well, so a case can put back exactly the gas
            // that was replaced.
            std::function<void(Session&, const ostrakel::PlanInput& before)> meanwhile;
            bool undoStays;
        };
        const Case cases[] = {
            {"the gas set back by hand",
             [](Session& session, const ostrakel::PlanInput& before) {
                 auto plan = session->tech();
                 plan.cylinders.front().gas = before.cylinders.front().gas;
                 session->setTech(std::move(plan));
             },
             false},
            {"the offer withdrawn by another road",
             [](Session& session, const ostrakel::PlanInput&) {
                 // Clears the stored plan directly and leaves the gas in the plan as it is, so the
                 // Undo has to go because there is nothing left to put back.
                 session->plans().setPlanBeforeChange(std::nullopt);
             },
             false},
            {"another edit",
             [](Session& session, const ostrakel::PlanInput&) {
                 auto plan = session->tech();
                 plan.name = "Another name";
                 session->setTech(std::move(plan));
             },
             true},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->setShowMessage(false);
            const ostrakel::PlanInput before = session->tech();
            // The plan must not hold this gas already, for then taking it would change nothing and
            // no Undo would be offered, as the end of this test shows.
            QVERIFY2(!(before.cylinders.front().gas == ostrakel::Gas::nitrox(36)), c.what);
            session->kits().useToolGas(ostrakel::Gas::nitrox(36));
            QVERIFY2(session->showUndoMessage(), c.what);
            c.meanwhile(session, before);
            QCOMPARE(session->showUndoMessage(), c.undoStays);
            // The notice is still waiting in all three cases; only its Undo may have gone.
            QVERIFY2(session->waiting().size() == 1, c.what);
            if (c.undoStays) {
                session->settleUndo(true);
                // The gas alone is compared, as the case that gets here has also renamed the plan.
                QVERIFY2(session->tech().cylinders.front().gas == before.cylinders.front().gas,
                         c.what);
            }
        }
        // A change that changed nothing offers nothing to take back.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setShowMessage(false);
        const ostrakel::Gas same = session->tech().cylinders.front().gas;
        session->kits().useToolGas(same);
        // The diver is still told something; it is only the Undo that is missing.
        QVERIFY(session->showMessage());
        QVERIFY(!session->showUndoMessage());
    }

    void anUndoAfterLaterEditsKeepsThemForAnUndoOfTheirOwn() {
        // Undo puts back what its change replaced; edits made since to the same plan or rate go
        // with it only onto a notice of their own that can bring them back. An edit elsewhere
        // leaves nothing to keep.
        struct Case {
            const char* what;
            std::function<void(Session&)> change;    ///< makes the change offered for Undo
            std::function<void(Session&)> meanwhile; ///< what the diver does next
            bool putsPlanBack;                       ///< Undo restores the plan before the change
            bool laterKept;                          ///< a second Undo brings the later state back
        };
        const auto unsavedPlanReplaced = [](Session& session) {
            auto mine = ostrakel::PlanInput::sampleTech();
            // A fresh id belongs to no saved plan, so the plan exists only on screen and a new
            // plan would replace it.
            mine.id = ostrakel::Uuid::random();
            mine.name = "Tx 60 m";
            mine.levels.front().depthM = 60;
            session->setTech(mine);
            QVERIFY(session.settled());
        };
        const auto newPlan = [](Session& session) { session->plans().startNewPlan(); };
        const auto padded = [](Session& session) {
            auto plan = session->tech();
            plan.settings = plan.settings.withPadding(6, 3);
            session->setTech(std::move(plan));
        };
        const auto renamed = [](Session& session) {
            auto plan = session->tech();
            plan.name = "Another name";
            session->setTech(std::move(plan));
        };
        const auto recRate = [](Session& session) {
            // The series is copied, changed in one field and set whole, so the other fields keep
            // their values.
            RecState series = session->recPlanner().rec();
            series.sac = 20;
            session->recPlanner().setRec(std::move(series));
        };
        const auto recAltitude = [](Session& session) {
            RecState series = session->recPlanner().rec();
            series.altitudeM = 900;
            session->recPlanner().setRec(std::move(series));
        };
        const auto toolGas = [](Session& session) {
            session->kits().useToolGas(ostrakel::Gas::nitrox(36));
        };
        const auto savedOverEarlier = [](Session& session) {
            auto earlier = session->tech();
            earlier.name = "Earlier version";
            // The version to bring back is handed over first, then the notice that offers it is
            // said.
            session->plans().offerReplacedBack(std::move(earlier));
            session->sayWithUndo(restoredText);
        };
        // Take the tool's rate: 12 is taken, then the diver sets 20. The first Undo returns to the
        // rate from before the 12, and the second brings back the 20. With the altitude edit the
        // first Undo touches only the plan's gas, so there is nothing to keep and no second Undo.
        const Case cases[] = {
            {"a new plan, then stop padding", newPlan, padded, true, true},
            {"a new plan left as it came", newPlan, {}, true, false},
            {"a tool's gas, then a rename", toolGas, renamed, true, true},
            {"a tool's rate, then the recreational rate",
             [](Session& s) { s->kits().takeToolRate(12); }, recRate, true, true},
            {"a tool's gas, then the recreational planner", toolGas, recAltitude, true, false},
            {"a save over an earlier version, then an edit of the plan", savedOverEarlier, renamed,
             false, false},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            unsavedPlanReplaced(session);
            // Put away after the plan is set and before the change, so the Undo checked next
            // belongs to the change.
            session->setShowMessage(false);
            const ostrakel::PlanInput before = session->tech();
            const double sacBefore = session->recPlanner().rec().sac;
            c.change(session);
            QVERIFY2(session->showUndoMessage(), c.what);
            if (c.meanwhile) {
                c.meanwhile(session);
            }
            QVERIFY2(session.settled(), c.what);
            QVERIFY2(session->showUndoMessage(), c.what);
            // Taken after the diver's edits and before the Undo: this is the state a second Undo
            // has to bring back, or the one that must not move when the plan is not put back.
            const ostrakel::PlanInput later = session->tech();
            const RecState laterRec = session->recPlanner().rec();
            const auto savedCount = session->saved().size();

            session->settleUndo(true);
            QVERIFY2(session.settled(), c.what);
            if (c.putsPlanBack) {
                QVERIFY2(session->tech() == before, c.what);
                QVERIFY2(session->recPlanner().rec().sac == sacBefore, c.what);
            } else {
                QVERIFY2(session->tech() == later, c.what);
                // Here the Undo leaves the plan on screen alone, edit included, and the earlier
                // version comes back as one more saved plan.
                QVERIFY2(session->saved().size() == savedCount + 1, c.what);
            }
            QVERIFY2(session->showUndoMessage() == c.laterKept, c.what);
            if (!c.laterKept) {
                QVERIFY2(!(session->message() == ostrakel::I18n::text(restoredEditsKeptText)),
                         c.what);
                continue;
            }
            QCOMPARE(session->message(), ostrakel::I18n::text(restoredEditsKeptText));
            // This answers the second notice, the one said by the first Undo, and so takes that
            // Undo back.
            session->settleUndo(true);
            QVERIFY2(session.settled(), c.what);
            QVERIFY2(session->tech() == later, c.what);
            QVERIFY2(session->recPlanner().rec() == laterRec, c.what);
            // Back where the diver left it, nothing more is offered.
            QVERIFY2(!session->showUndoMessage(), c.what);
        }
    }

    void aFullQueueDropsItsOldest() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setShowMessage(false);
        for (int i = 0; i < 20; ++i) {
            session->say(savedText, i);
        }
        // Twenty are said and sixteen are kept, so 0 to 3 are dropped and 4 is the oldest left.
        QCOMPARE(session->waiting().size(), std::size_t{16});
        QCOMPARE(session->waiting().front().said, Said::text(savedText, 4));
        // A repeat of one waiting makes no room: nothing more is dropped.
        session->say(savedText, 4);
        QCOMPARE(session->waiting().size(), std::size_t{16});
        // The repeated 4 moved from the front to the back, so 5 is now the oldest and the number
        // of rows is the same.
        QCOMPARE(session->waiting().front().said, Said::text(savedText, 5));
        QCOMPARE(session->waiting().back().said, Said::text(savedText, 4));
    }
};

TREVANOR_QT_MAIN(StoreNoticesTest)
} // namespace trevanor::tests::store_notices_test
#include "store_notices_test.moc"
