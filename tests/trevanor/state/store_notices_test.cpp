// The state's notices are kept as what they say: they read in the language and units of the
// moment, and the same thing said again while it waits is one notice that counts the times.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/said.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

namespace trevanor::tests::store_notices_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

constexpr int savedText = 11;
constexpr int appliedWithDepthText = 699;
constexpr int restoredText = 798;

std::vector<std::string> texts(const Store& store) {
    return store.notices();
}

} // namespace

class StoreNoticesTest : public QObject {
    Q_OBJECT

private slots:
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
        const auto name = session->tech().name;
        auto site = ostrakel::DiveSite{};
        site.name = "Lake";
        site.latitude = 10;
        site.longitude = 20;
        site.maxDepthM = 30;
        session->siteState().applySite(site, ostrakel::DiveSites::ApplyOptions::all(), false);
        QVERIFY(session->showUndoMessage());
        const auto planName = session->tech().name;
        QCOMPARE(session->message(), ostrakel::I18n::text(appliedWithDepthText, planName, "30 m"));
        QCOMPARE(texts(*session.store),
                 std::vector<std::string>{ostrakel::I18n::text(savedText, name)});

        const auto english = texts(*session.store);

        // Every waiting notice and the undo message follow a switch made while they wait.
        session->kits().changeLanguage("ru");
        QCOMPARE(texts(*session.store),
                 std::vector<std::string>{ostrakel::I18n::text(savedText, name)});
        QVERIFY(texts(*session.store) != english);
        const auto depth = [] {
            return ostrakel::Units::format(30, ostrakel::UnitQuantity::depth, 0);
        };
        QCOMPARE(session->message(), ostrakel::I18n::text(appliedWithDepthText, planName, depth()));
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QVERIFY(depth() != "30 м");
        QCOMPARE(session->message(), ostrakel::I18n::text(appliedWithDepthText, planName, depth()));
        session->kits().changeLanguage("en");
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
        const Said inEnglish = Said::text(savedText, "Reef");
        ostrakel::I18n::setLanguage("ru");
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
        Session session(folders);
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
        session->plans().saveCurrent();
        QCOMPARE(session->waiting().size(), std::size_t{2});
        QCOMPARE(session->waiting().front().said, Said::text(restoredText));
        QCOMPARE(session->waiting().back().said, Said::text(savedText, name));
        QCOMPARE(session->waiting().back().times, 3);
        QCOMPARE(session->message(), ostrakel::I18n::text(savedText, name));

        // The same text with other arguments is news of its own.
        session->say(savedText, std::string("Other plan"));
        QCOMPARE(session->waiting().size(), std::size_t{3});
        QCOMPARE(session->waiting().back().times, 1);

        // Read and put away, the next save is a first time again.
        session->setShowMessage(false);
        session->plans().saveCurrent();
        QCOMPARE(session->waiting().size(), std::size_t{1});
        QCOMPARE(session->waiting().back().times, 1);
        QVERIFY(session.settled());
    }

    void aFullQueueDropsItsOldest() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setShowMessage(false);
        for (int i = 0; i < 20; ++i) {
            session->say(savedText, i);
        }
        QCOMPARE(session->waiting().size(), std::size_t{16});
        QCOMPARE(session->waiting().front().said, Said::text(savedText, 4));
        // A repeat of one waiting makes no room: nothing more is dropped.
        session->say(savedText, 4);
        QCOMPARE(session->waiting().size(), std::size_t{16});
        QCOMPARE(session->waiting().front().said, Said::text(savedText, 5));
        QCOMPARE(session->waiting().back().said, Said::text(savedText, 4));
    }
};

TREVANOR_QT_MAIN(StoreNoticesTest)
} // namespace trevanor::tests::store_notices_test
#include "store_notices_test.moc"
