// The profile home page: initials, the cards strip and its PDF, the gear flow from a pressure
// change to recalculated or pending plans, and the links.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/profile/gear_sheets.hpp"
#include "trevanor/profile/profile_home_view.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace trevanor::tests::profile_home_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::DiverCertification;
using ostrakel::PlanInput;

namespace {

// Fills in just the level and the number; a test that needs more, such as an expiry date, sets it
// on the result.
DiverCertification homeCard(const std::string& level, const std::string& number) {
    DiverCertification card;
    card.level = level;
    card.number = number;
    return card;
}

} // namespace

// Covers the page's static text helpers first, then its sheets and the page itself, each against a
// store of its own. Most results come through the event loop, hence the many QTRY_VERIFY waits
// before a widget is looked at.
class ProfileHomeTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. This matters here because headerDivesAgreeWithTheirCount
    // ends with the language set to Spanish, and later tests compare English texts.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void initialsAndPdfText() {
        // Extra spaces are skipped, letters are raised to capitals and only the first two words
        // count: "  anna   maria  ivanova " gives "AM". One word gives one letter, and an empty
        // name gives a symbol in place of letters.
        const std::pair<const char*, const char*> names[] = {
            {"", "\u25ce"},
            {"  anna   maria  ivanova ", "AM"},
            {"boris", "B"},
        };
        for (const auto& [name, expect] : names) {
            QCOMPARE(ProfileHomeView::initials(name), QString::fromUtf8(expect));
        }
        auto dated = homeCard("Trimix", "77");
        dated.expirationDate = ostrakel::Date::now();
        // The first card has neither number nor expiry date and the second has both, so the two
        // blocks show what is left out and what is added.
        const auto text = ProfileHomeView::cardsPdfText({homeCard("Nitrox", ""), dated}, "Anna");
        // A blank line separates the cards, so splitting on two newlines gives one block for each.
        const auto blocks = QString::fromStdString(text).split(QStringLiteral("\n\n"));
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0].count(QLatin1Char('\n')), 1); // title and name only
        QVERIFY(blocks[1].contains(QStringLiteral("\u2116 77")));
        QVERIFY(blocks[1].contains(QStringLiteral("valid until")));
        // Separators stand between the cards only, with nothing trailing after the last.
        QVERIFY(!text.ends_with('\n'));
    }

    void headerDivesAgreeWithTheirCount() {
        struct Case {
            const char* language;
            std::size_t count;
            const char* expect;
        };
        // Russian has three forms, and the last digit alone does not choose between them: 1 and 21
        // take the singular, 2 the second form, 5 the third, and so does 11 although it ends in 1.
        // English uses the plural for 0.
        const Case cases[] = {
            {"ru", 1, "1 погружение · до 25 м"},     {"ru", 2, "2 погружения · до 25 м"},
            {"ru", 5, "5 погружений · до 25 м"},     {"ru", 11, "11 погружений · до 25 м"},
            {"ru", 21, "21 погружение · до 25 м"},   {"en", 1, "1 dive · to 25 m"},
            {"en", 0, "0 dives · to 25 m"},          {"de", 1, "1 Tauchgang · bis 25 m"},
            {"es", 3, "3 inmersiones · hasta 25 m"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            // The depth arrives as finished text with its unit, so the Russian rows have to pass a
            // Cyrillic one. Wrapping "ru" in std::string compares the characters, not two
            // pointers.
            QCOMPARE(QString::fromStdString(ProfileHomeView::headerDives(
                         c.count, c.language == std::string("ru") ? "25 м" : "25 m")),
                     QString::fromUtf8(c.expect));
        }
    }

    void recalcRowsWrapInsideTheSheet() {
        // Units are global too, and the check for "43 m" below needs metres.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        Folders folders;
        Session session(folders);
        auto plan = PlanInput::sampleTech();
        plan.name = "Long cave";
        // A copy and not a reference, because push_back may move the vector's elements while the
        // loop is still using it.
        const auto level = plan.levels.front();
        // Adds depths 20 to 43 (20 + 23 on the last pass). The line becomes far too long for one
        // row, and "43 m" proves that its end is there.
        for (int i = 0; i < 24; ++i) {
            auto next = level;
            next.depthM = 20 + i;
            plan.levels.push_back(next);
        }
        session->plans().setSaved({plan});
        ostrakel::GearPending pending{};
        pending.volumeL = 12;
        pending.oldBar = 200;
        pending.newBar = 220;
        // The sheet finds its plans through these ids, written in lowercase.
        pending.planIds = {plan.id.lowercaseText()};
        GearRecalcSheet sheet(*session.store, pending, {}, {});
        sheet.show();
        // Sizes mean little until the window is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto* row = sheet.findChild<QPushButton*>(QStringLiteral("gear.plan.Long cave"));
        QVERIFY(row);
        auto* words = row->findChild<QLabel*>(QStringLiteral("gear.plan.text"));
        QVERIFY(words);
        QVERIFY(words->text().contains(QStringLiteral("43 m")));
        // The row must stay within the sheet's right edge. Layout may take several turns of the
        // event loop, so this is retried.
        QTRY_VERIFY(row->geometry().right() <= sheet.contentsRect().right());
        // The whole line is shown: the label is as tall as its wrapped text.
        QTRY_VERIFY(words->height() >= words->heightForWidth(words->width()));
        // More than three line heights shows that the text really wrapped and was not cut to a
        // single line.
        QVERIFY(words->height() > 3 * words->fontMetrics().height());
        QVERIFY(row->height() > words->height());
        // The tick and the plan's name are in the accessible name as well, so the state does not
        // depend on seeing the label.
        QVERIFY(row->accessibleName().startsWith(QStringLiteral("\u2611 Long cave")));
        // One click unticks the row: the mark in the text changes and the plan leaves the list
        // that ticked() returns.
        row->click();
        QVERIFY(words->text().startsWith(QStringLiteral("\u2610 ")));
        QVERIFY(sheet.ticked().empty());
    }

    void cardsStripHintAndPrivatePdf() {
        Folders folders;
        Session session(folders);
        std::vector<ProfileHomeView::Route> went;
        ProfileHomeView home(*session.store, [&](ProfileHomeView::Route r) { went.push_back(r); });
        std::vector<std::filesystem::path> opened;
        // Replaces what would open the finished PDF, so the test gets the path and no viewer
        // starts.
        home.setOpener([&](const std::filesystem::path& p) { opened.push_back(p); });
        QVERIFY(!home.findChild<QPushButton*>(QStringLiteral("profile.cardsPdf")));
        QVERIFY(home.findChild<QLabel*>(QStringLiteral("profile.cardsHint")));
        // This click sends the first of the eight routes checked at the end of the test.
        home.findChild<QPushButton*>(QStringLiteral("profile.cardAdd"))->click();

        for (int i = 0; i < 6; ++i) {
            session->certCards().upsertCertification(
                homeCard("Level " + std::to_string(i), "N" + std::to_string(i)));
        }
        // The page follows the store with a delay, so the sixth card is waited for.
        QTRY_VERIFY(home.findChild<QPushButton*>(QStringLiteral("profile.card.5")));
        // Colours repeat along the strip: card 5 has the colour of card 0.
        QCOMPARE(
            home.findChild<QPushButton*>(QStringLiteral("profile.card.5"))->property("colour"),
            home.findChild<QPushButton*>(QStringLiteral("profile.card.0"))->property("colour"));
        const auto file = home.exportCards();
        QVERIFY(file);
        QCOMPARE(opened.size(), std::size_t{1});
        // The PDF lies in a subfolder of the data folder and not directly in it.
        QCOMPARE(file->parent_path().parent_path(), folders.dir());
        // After masking, exactly the owner's read, write and search bits may be left, with none
        // for group or others.
        QCOMPARE(std::filesystem::status(file->parent_path()).permissions() &
                     std::filesystem::perms::all,
                 std::filesystem::perms::owner_all);

        // A folder that cannot be made says so and opens nothing.
        std::filesystem::remove_all(file->parent_path());
        // A plain file now has the name the folder needs, so the folder cannot be made. The old
        // one had to be removed first to free that name.
        std::ofstream(folders.dir() / "tmp") << "in the way";
        QVERIFY(!home.exportCards());
        // Still one, from the export that worked.
        QCOMPARE(opened.size(), std::size_t{1});
        // Ten characters are enough to know the message and leave out the detail that is filled
        // into it.
        QVERIFY(session->message().find(ostrakel::I18n::text(2, "").substr(0, 10)) !=
                std::string::npos);

        // Every link names the section only.
        for (const char* name : {"profile.header", "profile.more.personal",
                                 "profile.more.certifications", "profile.more.insurance",
                                 "profile.more.settings", "profile.settings", "profile.kits"}) {
            // Each widget is waited for and then looked up again for the click, so no pointer is
            // kept across a rebuild of the page.
            QTRY_VERIFY(home.findChild<QAbstractButton*>(QString::fromLatin1(name)));
            home.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
        }
        using R = ProfileHomeView::Route;
        // The card button's route comes first, then seven in the order of the loop: four times
        // profile, twice settings, and profile for the kits.
        const std::vector<R> expect{R::profile, R::profile,  R::profile,  R::profile,
                                    R::profile, R::settings, R::settings, R::profile};
        QVERIFY(went == expect);
    }

    void pressureSheetOptionsAndLimits() {
        struct Case {
            double bar;
            std::vector<double> options;
        };
        // The current pressure joins 200, 232 and 300 in rising order without being doubled: 232
        // adds nothing, while 210 lands between 200 and 232.
        const Case cases[] = {{232, {200, 232, 300}}, {210, {200, 210, 232, 300}}};
        for (const auto& c : cases) {
            QVERIFY(GearEditSheet::presets(c.bar) == c.options);
        }
        Folders folders;
        Session session(folders);
        ostrakel::DuzeduridGear::Ref ref{"k", "c", "21/35", 12, 350};
        GearEditSheet sheet(*session.store, ref, [](double) {});
        // Values are held between 50 and 350: 360 comes back as 350, and 40 as 50.
        sheet.setBar(360);
        QCOMPARE(sheet.bar(), 350.0);
        sheet.setBar(40);
        QCOMPARE(sheet.bar(), 50.0);
        // Back at the 350 the ref came with, there is no change, so the line about affected plans
        // is hidden.
        sheet.setBar(350);
        QVERIFY(sheet.findChild<QLabel*>(QStringLiteral("gear.affects"))->isHidden());
    }

    void gearChangeLaterThenNow() {
        Folders folders;
        Session session(folders);
        auto kit = ostrakel::EquipmentKit::captured(PlanInput::sampleTech());
        kit.name = "Twinset";
        session->kits().upsertKit(kit, true);
        const auto ref = ostrakel::DuzeduridGear::refs(session->equipment()).front();
        auto a = PlanInput::sampleTech();
        a.name = "Reef";
        // Both plans take the cylinders of the saved kit, the ones ref points into, so a new
        // pressure there concerns them.
        a.cylinders = session->equipment().front().cylinders;
        auto b = a;
        // The copy would otherwise share a's id and not count as a second plan.
        b.id = ostrakel::Uuid::random();
        b.name = "Wreck";
        session->plans().setSaved({a, b});
        ProfileHomeView home(*session.store, [](ProfileHomeView::Route) {});

        home.gearSaved(ref, ref.bar + 20);
        QTRY_VERIFY(qobject_cast<GearRecalcSheet*>(home.sheet()));
        auto* sheet = qobject_cast<GearRecalcSheet*>(home.sheet());
        // Both plans start out ticked.
        QCOMPARE(sheet->ticked().size(), std::size_t{2});
        sheet->findChild<QPushButton*>(QStringLiteral("gear.later"))->click();
        QCOMPARE(session->message(),
                 std::string("Plans unchanged. In “My plans” they are marked “gear changed”."));
        // Kept as a copy: it is passed to the runs below and is also what the pending list is
        // compared with after the cancel.
        const auto pending = session->guided().duzedurid().gearPending();
        QVERIFY(pending);
        QTRY_VERIFY(home.findChild<QPushButton*>(QStringLiteral("profile.gearPendingRecalc")));
        QTRY_VERIFY(home.findChild<QPushButton*>(QStringLiteral("profile.gear.") +
                                                 QString::fromStdString(ref.cylinderId))
                        ->property("changedMark")
                        .toBool());

        // A cancelled run saves nothing and keeps both plans pending.
        home.recalcNow(*pending, {a.id, b.id});
        // The dialog is there as soon as recalcNow returns. No events run before the click on
        // Cancel, so no result can have been applied yet.
        QVERIFY(home.recalcProgress());
        QCOMPARE(home.recalcProgress()->maximum(), 2);
        home.recalcProgress()->findChild<QPushButton*>()->click(); // its Cancel
        QVERIFY(!home.recalcProgress());
        QCOMPARE(session->message(), ostrakel::I18n::text(17601));
        // The worker is given time to finish first. Only then do the missing box and the unchanged
        // plans show that a late result was thrown away.
        QVERIFY(session->calcPool().waitForDone(workBoundMs));
        settleLayouts();
        QVERIFY(!home.findChild<QMessageBox*>(QStringLiteral("profile.recalcDone")));
        QCOMPARE(session->saved().size(), std::size_t{2});
        QCOMPARE(session->guided().duzedurid().gearPending()->planIds, pending->planIds);

        // Recalculating one of two runs off the main thread, then leaves the other pending.
        home.recalcNow(*pending, {a.id});
        QVERIFY(home.recalcProgress());
        QCOMPARE(session->saved().size(), std::size_t{2}); // nothing saved before the run ends
        QTRY_VERIFY(home.findChild<QMessageBox*>(QStringLiteral("profile.recalcDone")));
        QVERIFY(!home.recalcProgress());
        const auto rest = session->guided().duzedurid().gearPending();
        QVERIFY(rest);
        // Reef has been dealt with and left the list, so only Wreck is still pending.
        QCOMPARE(rest->planIds, std::vector<std::string>{b.id.lowercaseText()});
        // Two plans became three: the recalculated Reef is added as a plan of its own and does not
        // replace the old one.
        QCOMPARE(session->saved().size(), std::size_t{3});
        const auto done = home.findChild<QMessageBox*>(QStringLiteral("profile.recalcDone"));
        QVERIFY(done->informativeText().startsWith(QStringLiteral("\u2713 Reef")));
        done->accept();

        // A plan deleted while the planner runs is not brought back.
        home.recalcNow(*rest, {b.id});
        // The plan is taken out right after the run starts, before any event could deliver its
        // result.
        auto kept = session->saved();
        std::erase_if(kept, [&b](const PlanInput& p) { return p.id == b.id; });
        session->plans().setSaved(kept);
        QTRY_VERIFY(!home.recalcProgress());
        // Nothing is pending any more: the last plan on the list no longer exists.
        QVERIFY(!session->guided().duzedurid().gearPending());
        QCOMPARE(session->saved().size(), kept.size());
        // Searching inside the names also catches a recalculated copy whose name merely contains
        // "Wreck".
        for (const auto& plan : session->saved()) {
            QVERIFY(plan.name.find("Wreck") == std::string::npos);
        }
    }

    void noGearAndNoLogRates() {
        Folders folders;
        Session session(folders);
        ProfileHomeView home(*session.store, [](ProfileHomeView::Route) {});
        QVERIFY(home.findChild<QLabel*>(QStringLiteral("profile.noGear")));
        // With no dives in the log there is nothing to work a rate out from, so the button is
        // disabled.
        QVERIFY(!home.findChild<QPushButton*>(QStringLiteral("profile.sacFromLog"))->isEnabled());
        // The unit is asked for and not written out, because this test does not set the unit
        // system itself.
        QCOMPARE(home.findChild<QLabel*>(QStringLiteral("profile.headerDives"))->text(),
                 QStringLiteral("0 dives \u00b7 to 0 ") +
                     QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::depth)));
    }
};

TREVANOR_QT_MAIN(ProfileHomeTest)
} // namespace trevanor::tests::profile_home_test
#include "profile_home_test.moc"
