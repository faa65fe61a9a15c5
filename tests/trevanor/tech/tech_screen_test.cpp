// The technical planner screen around the form: launch tab, layout, toolbar, the share sheet
// and received plans, the breathing-rate rule editor and the environment line in both unit
// systems.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/planner_toolbar.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/share_plan_sheet.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../shell/online_store_fixture.hpp"
#include "../state/store_fixture.hpp"

#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/docs/plan_share_qr.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <string>

namespace trevanor::tests::tech_screen_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::UnitSystem;

namespace {

// Types into a field as a user would. Selecting the old text first makes the first key replace it
// instead of adding to it, and the closing Return commits the entry; without it a field that
// stores on commit would still hold its old value.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Rebuilt rows leave their old widgets until the event loop deletes them.
void settle() {
    // Deferred deletes are sent by name because processEvents() does not by itself deliver those
    // posted at the same loop level. They go first, so the events processed afterwards run on the
    // widgets that remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Settles first, so a widget already scheduled for deletion is not returned in place of the one
// that replaced it. isHidden() reads the widget's own flag and not its ancestors', so the search
// also works inside a sheet that was never shown. Returns the first match or null; settling may
// delete widgets, so pointers from an earlier lookup should not be reused after it.
template <class T> T* visible(QWidget& root, const QString& name) {
    settle();
    for (T* found : root.findChildren<T*>(name)) {
        if (!found->isHidden()) {
            return found;
        }
    }
    return nullptr;
}

// Falls back to an empty string when there is no copy button, so a comparison with the expected
// label fails in the ordinary way instead of dereferencing null.
QString copyText(SharePlanSheet& sheet) {
    auto* copy = visible<QToolButton>(sheet, "plan.share.copy");
    return copy ? copy->text() : QString();
}

} // namespace

// QtTest finds the test functions through the meta-object: every private slot here is run as a
// test, except init(), whose name makes it the setup step. A new test needs no registration beyond
// being a private slot.
class TechScreenTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function. Language, units and clipboard belong to the
    // whole process, and several tests leave them changed; a text copied by one test could
    // otherwise satisfy a clipboard check in the next. It does not run between the cases of a
    // loop, so tests that vary language or units per case set them again themselves.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(UnitSystem::metric);
        QApplication::clipboard()->clear();
    }

    // The variable is compared as it stands, with case and spaces significant. "Газ" opens the gas
    // tab, while "Газ " with a trailing space falls back to the table, as does every other value
    // that matches no tab.
    void launchTabIsTheExactRawValue() {
        struct Case {
            const char* name;
            // No value means the variable is absent from the environment, which is a different
            // case from a variable set to the empty string.
            std::optional<std::string> value;
            ResultTab expected;
        };
        const Case cases[] = {
            {"no variable", std::nullopt, ResultTab::table},
            {"slate raw value", "Слейт", ResultTab::slate},
            {"case name is no raw value", "slate", ResultTab::table},
            {"gas raw value", "Газ", ResultTab::gas},
            {"bailout raw value", "Bailout", ResultTab::bailout},
            {"other case", "bailout", ResultTab::table},
            {"trailing space", "Газ ", ResultTab::table},
            {"empty", "", ResultTab::table},
        };
        for (const auto& c : cases) {
            // Folders, session and view are made anew for each case because the launch values are
            // handed over when the session is constructed. The order matters too: locals are
            // destroyed in reverse, so the view goes before the session whose store it was given,
            // and the session before its folders.
            Folders folders;
            ostrakel::LaunchEnvironment::Values values;
            if (c.value) {
                values["TREVANOR_TAB"] = *c.value;
            }
            Session session(folders, ostrakel::LaunchEnvironment(values));
            TechPlannerView view(*session.store);
            QVERIFY2(view.resultsPane()->tab() == c.expected, c.name);
        }
    }

    void layoutFollowsThePaneWidth() {
        struct Case {
            int width;
            bool sideBySide;
            int formWidth;
        };
        // 999 and 1000 sit on either side of the switch to two columns. The expected form widths
        // agree with 42 percent of the pane held between 520 and 560: 1000 gives 420 and is raised
        // to 520, 1300 gives 546, and 1600 gives 672 and is cut to 560.
        const Case cases[] = {
            {999, false, 520}, {1000, true, 520}, {1300, true, 546}, {1600, true, 560}};
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        view.show();
        for (const auto& c : cases) {
            view.resize(c.width, 700);
            // One view is resized through all the cases, so this also covers the change from tabs
            // to columns in a living widget. The check is retried while events run, because the
            // layout need not have switched when resize() returns.
            QTRY_COMPARE(view.sideBySide(), c.sideBySide);
            QCOMPARE(TechPlannerView::formWidth(c.width), c.formWidth);
            auto* tabs = view.findChild<QTabWidget*>("plan.tabs");
            if (c.sideBySide) {
                // Side by side, the tab widget still exists but holds no pages; the form has to be
                // looked up by its own name instead.
                QCOMPARE(tabs->count(), 0);
                auto* form = view.findChild<QWidget*>("plan.formScroll");
                // The real width may exceed the computed one but may not crowd out the results. At
                // a pane of 1000 it must lie between 520 and 666, since the two-thirds limit is an
                // integer division.
                QVERIFY(form->width() >= c.formWidth);
                QVERIFY(form->width() <= c.width * 2 / 3);
            } else {
                QCOMPARE(tabs->count(), 2);
                QCOMPARE(tabs->tabText(0), QString::fromStdString(ostrakel::I18n::text(952)));
                QCOMPARE(tabs->tabText(1), QString::fromStdString(ostrakel::I18n::text(953)));
            }
        }
    }

    // Starts on the results tab of the narrow layout, so that a jump to index 0 can only come from
    // the request.
    void focusRequestBringsTheNarrowLayoutBackToTheForm() {
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        view.resize(800, 700);
        view.show();
        QTRY_VERIFY(!view.sideBySide());
        auto* tabs = view.findChild<QTabWidget*>("plan.tabs");
        tabs->setCurrentIndex(1);
        // The request is a number whose change is the signal, so it is raised by one from its
        // present value; setting a fixed number could equal the old one and change nothing. The
        // tab is compared without a retry, so the view has to react within the setter.
        session->requests().setFocusInputsRequest(session->requests().focusInputsRequest() + 1);
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void toolbarKeepsItsOrderAndTheSlateButtonOpensTheSlate() {
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        auto* bar = view.findChild<PlannerToolbar*>("plan.toolbar");
        QVERIFY(bar);
        const QStringList order = {"plan.toolbar.name",  "plan.toolbar.save", "plan.toolbar.copy",
                                   "plan.toolbar.slate", "plan.toolbar.new",  "plan.toolbar.share",
                                   "plan.glossary"};
        // Each control must start strictly to the right of the one before. Starting from -1 lets
        // the first control sit at x 0. Positions are read after show(), since before that the
        // layout may not have placed anything.
        int lastX = -1;
        view.resize(1400, 800);
        view.show();
        for (const auto& name : order) {
            auto* control = bar->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            QVERIFY2(control->x() > lastX, qPrintable(name));
            lastX = control->x();
        }
        auto* slate = bar->findChild<QToolButton*>("plan.toolbar.slate");
        // Pins the tab before the click, so that finding the slate afterwards proves the button
        // did it.
        QVERIFY(view.resultsPane()->tab() == ResultTab::table);
        // Offered once the plan is built.
        QTRY_VERIFY(slate->isEnabled());
        QCOMPARE(slate->toolTip(), QString::fromStdString(ostrakel::I18n::text(831)));
        slate->click();
        QVERIFY(view.resultsPane()->tab() == ResultTab::slate);
    }

    // A name composed by the program is shown in the current language while the plan keeps it as
    // it was stored; a name typed by the user is shown unchanged in every language.
    void aMadeNameInTheNameFieldReadsAsTheListReadsItAndATypedOneStays() {
        Folders folders;
        Session session(folders);
        auto tree = ostrakel::Duzedurid::newTree(ostrakel::ProvMode::ocTech);
        tree.answers.depth = 60;
        tree.answers.time = 29;
        const ostrakel::DuzeduridContext context(
            ostrakel::PlanSettings{}, ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt));
        ostrakel::PlanInput made = ostrakel::DuzeduridMapper::input(tree, context);
        made.id = ostrakel::Uuid::random();
        // The name is composed from the same tree and context as the plan's input, which is what
        // lets it be recognised as a made name later. A name that did not match a made one would
        // be shown as typed, and the language check below would have nothing to test.
        made.name = ostrakel::PlanCodes::planName(tree, context, false);
        session->plans().load(made);
        TechPlannerView view(*session.store);
        view.show();
        auto* field = view.findChild<QLineEdit*>("plan.toolbar.name");
        QVERIFY(field);
        QCOMPARE(field->text(), QString::fromStdString(made.name));
        session->kits().changeLanguage("ru");
        // Has to be read after the language change, since shownName() answers in the language
        // current at the call.
        const auto listed = QString::fromStdString(ostrakel::PlanCodes::shownName(session->tech()));
        // Guards the comparison that follows: if the name had stayed untranslated, the field and
        // the list would agree without showing anything about the language switch.
        QVERIFY2(listed.contains(QString::fromUtf8("мин")), qPrintable(listed));
        QTRY_COMPARE_WITH_TIMEOUT(field->text(), listed, workBoundMs);
        // The stored name is not rewritten by reading it.
        QCOMPARE(session->tech().name, made.name);
        // No Return is sent here, and the stored name is checked straight away, so the name field
        // has to write to the plan as the keys arrive and not only on commit.
        field->selectAll();
        QTest::keyClicks(field, "Blue hole");
        QCOMPARE(session->tech().name, std::string("Blue hole"));
        session->kits().changeLanguage("en");
        QTRY_COMPARE_WITH_TIMEOUT(field->text(), QStringLiteral("Blue hole"), workBoundMs);
    }

    // Checks the toolbar's geometry language by language, because label lengths differ: the bar
    // may not demand more than 680 pixels, each shown control must lie inside it, tool buttons
    // need their full preferred width, and no two controls may overlap.
    void toolbarButtonsAreWholeAtTheNarrowestPaneInEveryLanguage() {
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        // The pane beside the sidebar of a window at its minimum size.
        view.resize(680, 600);
        view.show();
        for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
            session->kits().changeLanguage(language);
            // Lets the relayout caused by the new labels happen before any geometry is read.
            QCoreApplication::processEvents();
            auto* bar = view.findChild<PlannerToolbar*>("plan.toolbar");
            QTRY_VERIFY(bar->isVisible());
            // A toolbar wider than the pane would widen the window past its minimum size.
            QVERIFY2(bar->minimumSizeHint().width() <= 680,
                     qPrintable(QString::fromLatin1(language) + " " +
                                QString::number(bar->minimumSizeHint().width())));
            QList<QRect> taken;
            // Only direct children are taken, because their geometry is in the bar's own
            // coordinates and can be compared with bar->rect(). Deeper children have coordinates
            // relative to their own parents. Hidden controls are skipped, since the layout gives
            // them no place and their old rectangles would mean nothing.
            for (auto* control :
                 bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (control->isHidden()) {
                    continue;
                }
                const QRect box = control->geometry();
                QVERIFY2(bar->rect().contains(box),
                         qPrintable(QString::fromLatin1(language) + " " + control->objectName()));
                // A button narrower than its size hint would have its text cut. Other widgets,
                // such as the name field, may be squeezed and are held only to the bounds and
                // overlap checks.
                if (auto* tool = qobject_cast<QToolButton*>(control)) {
                    QVERIFY2(box.width() >= tool->sizeHint().width(),
                             qPrintable(QString::fromLatin1(language) + " " + tool->text()));
                }
                // Comparing each box with those already accepted tests every pair once.
                for (const QRect& other : taken) {
                    QVERIFY2(!other.intersects(box), qPrintable(QString::fromLatin1(language) +
                                                                " " + control->objectName()));
                }
                taken << box;
            }
        }
        session->kits().changeLanguage("en");
    }

    void glossaryOpensAtLaunchOnlyForAGlossaryHelpRequest() {
        // The part before the colon decides: "glossary:" opens the glossary with or without a term
        // after it, while "card:ppo2" opens no dialog although it names the same term.
        const struct {
            const char* value;
            bool opens;
        } cases[] = {{"glossary:", true}, {"glossary:ppo2", true}, {"card:ppo2", false}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_HELP_SHOW", c.value}});
            TechPlannerView view(*session.store);
            view.show();
            settle();
            // Looks for a dialog of any kind below the view, so a dialog opened at launch for
            // another reason would fail the "card:" case.
            QVERIFY2((view.findChild<QDialog*>() != nullptr) == c.opens, c.value);
        }
    }

    // Follows one sheet through its life: opened from the toolbar, code compared, text copied and
    // decoded, switched to the link pane, closed and opened again. The steps build on each other,
    // so a step moved or removed changes what the later ones see.
    void shareSheetOffersTheCurrentPlanAsAnOfflineText() {
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        view.show();
        auto* share = view.findChild<QToolButton*>("plan.toolbar.share");
        QTRY_VERIFY(share->isEnabled());
        share->click();
        SharePlanSheet* sheet = view.shareSheet();
        QVERIFY(sheet);
        // Pane 1 is the offline text and pane 0 the link; the sheet opens on the offline one.
        QCOMPARE(sheet->tab(), 1);

        auto* qr = visible<QrView>(*sheet, "plan.share.qr");
        QVERIFY(qr);
        // The expected code is made here from the current plan, at the same 8 pixels per module
        // the view uses, so the two images can be compared pixel by pixel.
        const std::string token = ostrakel::PlanShare::encode(session->tech());
        const auto raster = ostrakel::PlanShareQR::image(token, 8);
        QVERIFY(raster);
        // The widths are compared first, because the loops below index the view's image with
        // coordinates taken from the raster.
        QCOMPARE(qr->image().width(), int(raster->width));
        // The corner lies in the light margin of the code, so colour index 0 is light and index 1
        // dark. The loop relies on this when it matches index 1 with a set module.
        QCOMPARE(qr->image().pixelIndex(0, 0), 0);
        bool same = true;
        // The width bounds both loops because a QR code is square. The flag is part of both
        // conditions, so the first differing pixel ends the whole comparison.
        for (std::size_t y = 0; y < raster->width && same; ++y) {
            for (std::size_t x = 0; x < raster->width && same; ++x) {
                same = (qr->image().pixelIndex(int(x), int(y)) == 1) == raster->at(x, y);
            }
        }
        QVERIFY(same);

        QCOMPARE(copyText(*sheet), QString::fromStdString(ostrakel::I18n::text(1186)));
        visible<QToolButton>(*sheet, "plan.share.copy")->click();
        const std::string copied = QApplication::clipboard()->text().toStdString();
        // The clipboard gets a message holding the readable name as well as the token, not the
        // bare token. Decoding the whole message below shows that the token is found among other
        // words.
        QCOMPARE(copied, ostrakel::PlanShare::message(
                             ostrakel::PlanCodes::shownName(session->tech()), token));
        const auto back = ostrakel::PlanShare::decode(copied);
        QVERIFY(back);
        // The decoded name equals the stored name, not the shown one: the translated reading
        // appears in the message text but is not what travels in the token.
        QCOMPARE(back->name, session->tech().name);
        QVERIFY(back->levels == session->tech().levels);
        QVERIFY(back->cylinders == session->tech().cylinders);
        QVERIFY(back->settings == session->tech().settings);
        // The mark of a copy holds on the other pane too.
        QCOMPARE(copyText(*sheet), QString::fromStdString(ostrakel::I18n::text(1187)));

        visible<QToolButton>(*sheet, "plan.share.segment.0")->click();
        QCOMPARE(sheet->tab(), 0);
        // Signed out, the link pane still offers the create button, with the sign-in note beside
        // it.
        QVERIFY(visible<QToolButton>(*sheet, "plan.share.create"));
        QCOMPARE(visible<QLabel>(*sheet, "plan.share.signIn")->text(),
                 QString::fromStdString(ostrakel::I18n::text(1188)));
        QVERIFY(!visible<QrView>(*sheet, "plan.share.qr"));

        visible<QPushButton>(*sheet, "plan.share.close")->click();
        settle();
        // Closing has to clear the view's sheet pointer as well as hide the window; the retry
        // allows for the sheet being deleted later by the event loop.
        QTRY_VERIFY(!view.shareSheet());
        // Each opening starts afresh on the offline pane.
        view.findChild<QToolButton*>("plan.toolbar.share")->click();
        QCOMPARE(view.shareSheet()->tab(), 1);
        QCOMPARE(copyText(*view.shareSheet()), QString::fromStdString(ostrakel::I18n::text(1186)));
    }

    void screenWithTheShareSheetFollowsLanguageAndUnits() {
        const struct {
            const char* language;
            UnitSystem units;
            const char* unitWord;
            const char* shot;
        } cases[] = {{"en", UnitSystem::imperial, "psi", "tech_share_en_imperial"},
                     {"de", UnitSystem::metric, "bar", "tech_share_de_metric"}};
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            // Starts each case in metric and changes the units through the session, so the
            // imperial case tests a real switch and not just a start in imperial.
            ostrakel::Units::set(UnitSystem::metric);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(c.units);
            // Waits for the session to finish the work set off by the unit change before the view
            // is built on it.
            QVERIFY(session.settled());
            TechPlannerView view(*session.store);
            view.resize(1360, 880);
            view.show();
            view.findChild<QToolButton*>("plan.toolbar.share")->click();
            SharePlanSheet* sheet = view.shareSheet();
            QVERIFY(sheet);
            QCOMPARE(visible<QLabel>(*sheet, "plan.share.title")->text(),
                     QString::fromStdString(ostrakel::I18n::text(1181)));
            QCOMPARE(visible<QToolButton>(*sheet, "plan.share.segment.1")->text(),
                     QString::fromStdString(ostrakel::I18n::text(1183)));
            QCOMPARE(view.findChild<QToolButton*>("plan.toolbar.share")->text(),
                     QString::fromStdString(ostrakel::I18n::text(1181)));
            // The unit word on the form behind the sheet tells whether the screen followed the
            // units: "psi" for imperial, "bar" for metric.
            QVERIFY(visible<QLabel>(view, "plan.environment.pressure")
                        ->text()
                        .contains(QLatin1String(c.unitWord)));
            settleLayouts();
            QImage screen = view.grab().toImage();
            {
                // The sheet is grabbed separately and drawn over a slightly darkened screen,
                // centred and 40 pixels from the top. The braces end the painter before the image
                // is saved; a QImage should not be read for saving while a painter is still active
                // on it.
                QPainter painter(&screen);
                const QPixmap sheetShot = sheet->grab();
                painter.fillRect(screen.rect(), QColor(0, 0, 0, 60));
                painter.drawPixmap((screen.width() - sheetShot.width()) / 2, 40, sheetShot);
            }
            // Without the variable no picture is written, but the grabbing and painting above run
            // all the same, so a failure there shows in every run.
            const auto folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
            if (!folder.isEmpty()) {
                screen.save(folder + QLatin1Char('/') + QLatin1String(c.shot) + ".png");
            }
        }
    }

    // The limit is inclusive: a text of exactly qrMaxChars still yields an image, one more
    // character yields none. An empty text yields none either.
    void qrCodeStopsAtTheLongestShareText() {
        const std::string longest(ostrakel::PlanShare::qrMaxChars, 'A');
        QVERIFY(!QrView(longest).image().isNull());
        QVERIFY(QrView(longest + "A").image().isNull());
        QVERIFY(QrView("").image().isNull());
        QVERIFY(QrView(longest + "A").isHidden());
    }

    void returnClosesTheSheetFromEitherPane() {
        Folders folders;
        Session session(folders);
        for (int tab : {0, 1}) {
            // The sheet is built directly on the store, without the planner view, and a new one is
            // needed per pane because Return closes it.
            SharePlanSheet sheet(*session.store, session->tech());
            sheet.setTab(tab);
            sheet.show();
            // Key events are sent once the window is really on screen; the visibility check
            // afterwards would mean nothing for a sheet that had not yet appeared.
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            QTest::keyClick(&sheet, Qt::Key_Return);
            QVERIFY2(!sheet.isVisible(), tab == 0 ? "link pane" : "offline pane");
        }
    }

    void slateButtonsOnlyWithASlateText() {
        Folders folders;
        Session session(folders);
        SharePlanSheet plain(*session.store, session->tech());
        QVERIFY(!visible<QToolButton>(plain, "plan.share.slate"));
        QVERIFY(!visible<QToolButton>(plain, "plan.share.slateCopy"));

        // The optional third argument is the slate text. Its presence alone brings out the slate
        // buttons, and the copy button puts exactly this text on the clipboard, with no name or
        // token added.
        SharePlanSheet withSlate(*session.store, session->tech(), std::string("20 m 25 min"));
        QVERIFY(visible<QToolButton>(withSlate, "plan.share.slate"));
        visible<QToolButton>(withSlate, "plan.share.slateCopy")->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("20 m 25 min"));
        // Copying the slate leaves the panes' copy label alone.
        QCOMPARE(copyText(withSlate), QString::fromStdString(ostrakel::I18n::text(1186)));
    }

    void aRefusedLinkRequestIsSaidOnce() {
        // Signed out, the refusal is the sign-in note's own sentence: the note stays, orange,
        // and no line under it repeats it. A refusal the note does not name has its line.
        const auto count = [](SharePlanSheet& sheet, const QString& words) {
            int seen = 0;
            for (auto* label : sheet.findChildren<QLabel*>()) {
                seen += label->isVisibleTo(&sheet) && label->text() == words ? 1 : 0;
            }
            return seen;
        };
        {
            Folders folders;
            Session session(folders);
            SharePlanSheet sheet(*session.store, session->tech());
            // A new sheet starts on the offline pane, so the link pane has to be chosen before its
            // note and button can be found.
            sheet.setTab(0);
            const QString note = QString::fromStdString(ostrakel::I18n::text(1188));
            QCOMPARE(count(sheet, note), 1);
            visible<QToolButton>(sheet, "plan.share.create")->click();
            // The request is over when the busy line is gone and the create button is back; both
            // are asked for, because either alone could hold at a moment in between.
            QTRY_VERIFY(!visible<QLabel>(sheet, "plan.share.busy") &&
                        visible<QToolButton>(sheet, "plan.share.create"));
            QVERIFY(!visible<QLabel>(sheet, "plan.share.failure"));
            QCOMPARE(count(sheet, note), 1);
            QVERIFY(visible<QLabel>(sheet, "plan.share.signIn")
                        ->styleSheet()
                        .contains(ResultWidgets::Colours::orange.name()));
            // Switches language while the refusal still stands: the note must be translated in
            // place, without a second copy and without a failure line appearing.
            session->kits().changeLanguage("ru");
            QCOMPARE(count(sheet, QString::fromStdString(ostrakel::I18n::text(1188))), 1);
            QVERIFY(!visible<QLabel>(sheet, "plan.share.failure"));
            session->kits().changeLanguage("en");
        }
        {
            OnlineSession session;
            session.server.addUser("ann@example.org", "secret-pass", "Ann");
            // Logs in on the client directly instead of through the account screens.
            // publishSyncAccount() then passes the result on to the store, which is where the
            // sheet learns that it is signed in.
            session->sync().client().login("ann@example.org", "secret-pass", "test");
            session->sync().publishSyncAccount();
            // Makes the server refuse the share with a 409. Being signed in rules out the sign-in
            // note, so this refusal needs a line of its own.
            session.server.script("POST", "/v1/share", {.status = 409, .body = "{}"});
            SharePlanSheet sheet(*session.store, session->tech());
            sheet.setTab(0);
            visible<QToolButton>(sheet, "plan.share.create")->click();
            QTRY_VERIFY(visible<QLabel>(sheet, "plan.share.failure"));
            QVERIFY(!visible<QLabel>(sheet, "plan.share.signIn"));
            // The failure line must be looked up again for each language. A sheet that kept the
            // finished sentence would still show the old language after the switch.
            for (const char* language : {"ru", "en"}) {
                session->kits().changeLanguage(language);
                const QString refusal = QString::fromStdString(ostrakel::I18n::text(1191));
                QCOMPARE(visible<QLabel>(sheet, "plan.share.failure")->text(), refusal);
                QCOMPARE(count(sheet, refusal), 1);
            }
            // A refusal leaves the button in place, so the user can try again.
            QVERIFY(visible<QToolButton>(sheet, "plan.share.create"));
        }
    }

    // Brings the sheet into the state after a refused request and then changes language under it.
    // The slate text is passed so that the slate button exists and its label can be checked too.
    void theSheetFollowsALanguageSwitchAfterARefusal() {
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        SharePlanSheet sheet(*session.store, session->tech(), std::string("20 m 25 min"));
        sheet.setTab(0);
        visible<QToolButton>(sheet, "plan.share.create")->click();
        QTRY_VERIFY(!visible<QLabel>(sheet, "plan.share.busy") &&
                    visible<QToolButton>(sheet, "plan.share.create"));
        // The names in the table belong to labels and to buttons of different classes, so both
        // kinds are tried. A name found in neither gives an empty string, which fails the
        // comparison and reports the name.
        const auto shown = [&sheet](const char* name) -> QString {
            if (auto* label = visible<QLabel>(sheet, name)) {
                return label->text();
            }
            if (auto* button = visible<QAbstractButton>(sheet, name)) {
                return button->text();
            }
            return {};
        };
        const struct {
            const char* name;
            int id;
        } texts[] = {{"plan.share.signIn", 1188},    {"plan.share.title", 1181},
                     {"plan.share.segment.0", 1182}, {"plan.share.create", 1184},
                     {"plan.share.slate", 23000},    {"plan.share.close", 420}};
        for (const char* language : {"ru", "de", "en"}) {
            session->kits().changeLanguage(language);
            for (const auto& t : texts) {
                QVERIFY2(shown(t.name) == QString::fromStdString(ostrakel::I18n::text(t.id)),
                         (std::string(language) + ": " + t.name).c_str());
            }
            // The window title is a property of the sheet and not a child widget, so it is checked
            // apart from the table.
            QCOMPARE(sheet.windowTitle(), QString::fromStdString(ostrakel::I18n::text(1181)));
        }
    }

    void offlinePaneRefusesWhatItCannotShow() {
        Folders folders;
        Session session(folders);

        auto broken = session->tech();
        // A rate that is not a number cannot be put into a token. The pane then shows the failure
        // and withdraws everything that would need one: code, copy button and send button.
        broken.settings.sacBottom = std::nan("");
        SharePlanSheet refused(*session.store, broken);
        QVERIFY(visible<QLabel>(refused, "plan.share.failure"));
        QVERIFY(!visible<QrView>(refused, "plan.share.qr"));
        QVERIFY(!visible<QToolButton>(refused, "plan.share.copy"));
        QVERIFY(!visible<QToolButton>(refused, "plan.share.sendText"));

        // A name that does not compress makes a token too long for a QR code.
        auto wordy = session->tech();
        // A small generator with a fixed seed gives the same name on every run; the unsigned
        // arithmetic wraps at 32 bits by definition. The upper half is used because the low bits
        // of such a generator repeat quickly. The remainder of 90 keeps characters between '!' and
        // 'z': the first step gives 54236 after the shift, remainder 56, and so 'Y'.
        std::uint32_t seed = 12345;
        for (int i = 0; i < 2600; ++i) {
            seed = seed * 1103515245u + 12345u;
            wordy.name.push_back(char('!' + (seed >> 16) % 90));
        }
        // Confirms the premise before the sheet is built. If the encoding ever packed this name
        // below the limit, the test would stop here instead of failing at a misleading place.
        QVERIFY(ostrakel::PlanShare::encode(wordy).size() > ostrakel::PlanShare::qrMaxChars);
        SharePlanSheet tooLong(*session.store, wordy);
        QVERIFY(visible<QLabel>(tooLong, "plan.share.tooLong"));
        QVERIFY(!visible<QrView>(tooLong, "plan.share.qr"));
        // Only the code has a length limit. The text can still be copied in full, unlike in the
        // case above, where there is no token at all.
        visible<QToolButton>(tooLong, "plan.share.copy")->click();
        QCOMPARE(QApplication::clipboard()->text().toStdString(),
                 ostrakel::PlanShare::message(ostrakel::PlanCodes::shownName(wordy),
                                              ostrakel::PlanShare::encode(wordy)));
    }

    void signedInSheetMakesALinkThatBringsThePlanBack() {
        OnlineSession session;
        session.server.addUser("ann@example.org", "secret-pass", "Ann");
        session->sync().client().login("ann@example.org", "secret-pass", "test");
        session->sync().publishSyncAccount();
        // Copied by value, because the current plan is replaced twice below and the comparisons
        // need the plan as it was shared.
        const ostrakel::PlanInput shared = session->tech();

        SharePlanSheet sheet(*session.store, shared);
        sheet.setTab(0);
        QVERIFY(!visible<QLabel>(sheet, "plan.share.signIn"));
        visible<QToolButton>(sheet, "plan.share.create")->click();
        QTRY_VERIFY(visible<QLabel>(sheet, "plan.share.url"));
        const QString url = visible<QLabel>(sheet, "plan.share.url")->text();
        // The stand-in server answers on plain http; a share link names the public host.
        const auto id = url.section(QLatin1String("/p/"), 1);
        QVERIFY(!id.isEmpty());
        const std::string link = (QStringLiteral("https://trevanor.app/p/") + id).toStdString();
        QCOMPARE(ostrakel::PlanShare::linkId(link), std::optional<std::string>(id.toStdString()));
        auto* qr = visible<QrView>(sheet, "plan.share.qr");
        QVERIFY(qr && !qr->image().isNull());
        // The code carries the address just as displayed, not the link rebuilt on the public host.
        // Widths are compared as a sign that the same text was encoded.
        QCOMPARE(qr->image().width(),
                 int(ostrakel::PlanShareQR::image(url.toStdString(), 8)->width));
        QVERIFY(visible<QToolButton>(sheet, "plan.share.shareLink"));
        visible<QToolButton>(sheet, "plan.share.copy")->click();
        QCOMPARE(QApplication::clipboard()->text(), url);

        // The link read back: the same plan under a new identity.
        auto other = shared;
        // Puts a plan with another name and identity in place, so that the message, the undo entry
        // and the new identity can be told apart from those of the shared plan.
        other.name = "Other";
        other.id = ostrakel::Uuid::random();
        session->setTech(other);
        // Stays empty until the callback runs, which separates "not answered yet" from an answer
        // of false. The link is fetched from the server, so the answer has to be waited for.
        std::optional<bool> taken;
        session->links().receivePlanText(std::string("see ").append(link).append(" tonight"),
                                         [&](bool t) { taken = t; });
        QTRY_VERIFY(taken.has_value());
        QVERIFY(*taken);
        QVERIFY(session->tech().levels == shared.levels);
        QVERIFY(session->tech().cylinders == shared.cylinders);
        QVERIFY(session->tech().id != shared.id);
        // The plan that was current before the link arrived is kept for undo, not the one that was
        // shared.
        QCOMPARE(session->plans().planBeforeChange()->id, other.id);
        QCOMPARE(session->message(), ostrakel::I18n::text(1198, shared.name));
        QVERIFY(session->showUndoMessage());
        // The link stays pending and is tied to the identity given to the received plan, not to
        // the identity of the plan that was sent.
        QVERIFY(session->links().pendingLink());
        QCOMPARE(session->links().pendingLink()->id, session->tech().id.text());
    }

    void receivedTextsAreTakenOverOrRefused() {
        OnlineSession session;
        const ostrakel::PlanInput start = session->tech();
        const std::string token = ostrakel::PlanShare::encode(start);
        std::string damaged = token;
        // Overwrites six characters in the middle, keeping length and beginning, so the text still
        // looks like a token but no longer decodes.
        damaged.replace(damaged.size() / 2, 6, "AAAAAA");
        const std::string missingLink = "https://example.org/p/abcdefgh";
        struct Case {
            const char* name;
            std::string text;
            bool taken;
            std::optional<int> messageId; // none: the received plan's message
            std::size_t requests;
        };
        // Texts are judged locally first, and the request count shows it. A readable token wins
        // and a link beside it is not fetched. Just one case reaches the server: the damaged token
        // followed by a link with an eight-letter id, which is refused there and reported with
        // message 1192. Ids of five and seventeen letters are not taken for links, so they end in
        // 1197 without a request.
        const Case cases[] = {
            {"empty", "", false, 1197, 0},
            {"plain words", "no plan here", false, 1197, 0},
            {"token in words", std::string("look:\n").append(token).append("\nbye"), true,
             std::nullopt, 0},
            {"token wins over a link", token + " " + missingLink, true, std::nullopt, 0},
            {"damaged token alone", damaged, false, 1197, 0},
            {"damaged token falls back to the link", damaged + " " + missingLink, false, 1192, 1},
            {"five-letter id is no link", "https://example.org/p/abcde", false, 1197, 0},
            {"seventeen-letter id is no link", "https://example.org/p/abcdefghijklmnopq", false,
             1197, 0},
        };
        for (const auto& c : cases) {
            // All cases share one session, so the plan, the message flag and the request count are
            // brought to a known state each time. Hiding the message first makes its later
            // presence proof that this case raised it.
            session->setTech(start);
            session->setShowMessage(false);
            const auto before = session.server.requests().size();
            std::optional<bool> taken;
            session->links().receivePlanText(c.text, [&](bool t) { taken = t; });
            // Waiting here also keeps the callback within the life of the variable it writes to,
            // which ends with this pass of the loop.
            QTRY_VERIFY2(taken.has_value(), c.name);
            QVERIFY2(*taken == c.taken, c.name);
            QVERIFY2(session.server.requests().size() - before == c.requests, c.name);
            QVERIFY2(session->showMessage(), c.name);
            if (c.messageId) {
                QVERIFY2(session->message() == ostrakel::I18n::text(*c.messageId), c.name);
                // A refused text leaves the current plan alone. A taken one gets a new identity
                // even though, as here, its content equals the plan already open.
                QVERIFY2(session->tech().id == start.id, c.name);
            } else {
                QVERIFY2(session->message() == ostrakel::I18n::text(1198, start.name), c.name);
                QVERIFY2(session->tech().id != start.id, c.name);
            }
        }
    }

    void receivedPlanIsANewPlanAndCanBeUndone() {
        Folders folders;
        Session session(folders);
        const ostrakel::PlanInput start = session->tech();
        const struct {
            double sent;
            double arrives;
        } switches[] = {{0, 1}, {2.5, 2.5}};
        for (const auto& s : switches) {
            auto sent = start;
            sent.settings.gasSwitchMinutes = s.sent;
            sent.settings.gasSetProposed = true;
            // A token needs no server, and the result is checked right after the call, so it has
            // to be taken over before the call returns.
            session->links().receivePlanText(ostrakel::PlanShare::encode(sent));
            QCOMPARE(session->tech().settings.gasSwitchMinutes, s.arrives);
            QVERIFY(!session->tech().settings.gasSetProposed);
        }

        session->setTech(start);
        const std::string token = ostrakel::PlanShare::encode(start);
        session->links().receivePlanText(token);
        const auto first = session->tech();
        // The same token is received twice, and each receipt makes a new plan with its own
        // identity. Undo goes back one step: to the first received plan, not to the one the test
        // started with.
        session->links().receivePlanText(token);
        QVERIFY(session->tech().id != first.id);
        QVERIFY(first.id != start.id);
        QCOMPARE(session->plans().planBeforeChange()->id, first.id);
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().id, first.id);
    }

    void ruleEditorEditsTheFactorsAndRestoresTheRule() {
        Folders folders;
        Session session(folders);
        TechEditor editor(*session.store);
        // Both helpers look the widget up again at each call. An edit may rebuild the rows, and a
        // pointer kept from before could then refer to a deleted widget.
        auto field = [&](const char* stem) {
            return visible<NumField>(editor, QString::fromLatin1(stem));
        };
        auto edit = [&](const char* stem) {
            return visible<QLineEdit>(editor, QString::fromLatin1(stem) + ".field");
        };
        QVERIFY(field("sacFactorBottom"));
        // With no factor stored in the plan, the fields show the rule's own values, 1.5 for the
        // bottom and 2.0 for deco. The button that restores the rule is absent while there is
        // nothing to restore.
        QCOMPARE(field("sacFactorBottom")->value(), 1.5);
        QCOMPARE(field("sacFactorDeco")->value(), 2.0);
        QVERIFY(!visible<QPushButton>(editor, "sacUseRule"));
        keepShot(visible<QWidget>(editor, "plan.reserve"), "tech_reserve_rule");

        struct Case {
            const char* name;
            const char* stem;
            QString typed;
            double stored;
            bool refused;
        };
        // The cases run in order on one plan, and the refused ones expect what an earlier case
        // stored: 9 leaves the 2.5 from the first case, and 0.1 leaves the 3 from the second. The
        // upper end 4 is itself accepted. A text that is no number also leaves the 3 but, unlike a
        // value out of range, is not marked as refused.
        const Case cases[] = {
            {"bottom factor", "sacFactorBottom", "2.5", 2.5, false},
            {"deco factor", "sacFactorDeco", "3", 3.0, false},
            {"above the range", "sacFactorBottom", "9", 2.5, true},
            {"below the range", "sacFactorDeco", "0.1", 3.0, true},
            {"range ends are taken", "sacFactorBottom", "4", 4.0, false},
            {"not a number", "sacFactorDeco", "x", 3.0, false},
        };
        for (const auto& c : cases) {
            type(edit(c.stem), c.typed);
            const auto& s = session->tech().settings;
            const auto stored =
                std::string(c.stem) == "sacFactorBottom" ? s.sacBottomFactor : s.sacDecoFactor;
            QVERIFY2(stored && *stored == c.stored, c.name);
            QVERIFY2(field(c.stem) && field(c.stem)->value() == c.stored, c.name);
            // The rejected text must be present exactly when the case expects a refusal; comparing
            // the two flags with != says both directions at once.
            QVERIFY2(field(c.stem)->rejected().isEmpty() != c.refused, c.name);
            QVERIFY2(visible<QPushButton>(editor, "sacUseRule"), c.name);
        }

        auto plan = session->tech();
        // Adds a fixed bottom rate beside the factors, so the button is shown to clear this kind
        // of override as well.
        plan.settings.sacBottomCalc = 30;
        session->setTech(plan);
        visible<QPushButton>(editor, "sacUseRule")->click();
        // Bound after the click on purpose: the plan is replaced by then, and the checks below
        // have to read the new settings.
        const auto& s = session->tech().settings;
        QVERIFY(!s.sacBottomFactor && !s.sacDecoFactor && !s.sacBottomCalc && !s.sacDecoCalc);
        QCOMPARE(s.sacRuleStored, std::optional<std::int64_t>(1));
        QCOMPARE(field("sacFactorBottom")->value(), 1.5);
        QCOMPARE(field("sacFactorDeco")->value(), 2.0);
        QVERIFY(!visible<QPushButton>(editor, "sacUseRule"));
    }

    void ruleEditorShowsTheRuleOffAndKeepsFactorsInImperial() {
        Folders folders;
        Session session(folders);
        TechEditor editor(*session.store);
        auto plan = session->tech();
        // With the rule stored as off and no factors of its own, the plan shows both factors as
        // 1.0. The button is offered here although no factor is set, because going back to the
        // rule would still change something. The editor was built before the change, so it also
        // has to follow the store.
        plan.settings.sacRuleStored = 0;
        plan.settings.sacBottomFactor.reset();
        plan.settings.sacDecoFactor.reset();
        session->setTech(plan);
        QCOMPARE(visible<NumField>(editor, "sacFactorBottom")->value(), 1.0);
        QCOMPARE(visible<NumField>(editor, "sacFactorDeco")->value(), 1.0);
        QVERIFY(visible<QPushButton>(editor, "sacUseRule"));

        // A factor is a plain ratio, so the unit system must not convert it: 1.75 typed in
        // imperial is stored and shown as 1.75.
        session->kits().setUnits(UnitSystem::imperial);
        type(visible<QLineEdit>(editor, "sacFactorBottom.field"), "1.75");
        QCOMPARE(*session->tech().settings.sacBottomFactor, 1.75);
        QCOMPARE(visible<QLineEdit>(editor, "sacFactorBottom.field")->text(), QString("1.75"));
    }

    void environmentLineIsWrittenInTheUnitSystem() {
        struct Case {
            const char* name;
            const char* language;
            UnitSystem units;
            double density;
            double altitudeM;
            const char* expected;
        };
        // The figures follow from density and altitude. Salt water at 1.025 gives 1.025 × 9.80665
        // / 100, about 0.1005 bar per metre, shown as 0.101; in imperial that is about 0.444 psi
        // per foot. Fresh water gives 0.434, and at 1500 m the surface pressure falls from 14.7 to
        // 12.3 psi. German and Spanish use a decimal comma.
        const Case cases[] = {
            {"metric sea", "en", UnitSystem::metric, 1.025, 0,
             "Surface pressure 1.01 bar, 0.101 bar per metre of water."},
            {"metric German", "de", UnitSystem::metric, 1.025, 0,
             "Luftdruck an der Oberfläche 1,01 bar, 0,101 bar je Meter Wasser."},
            {"imperial sea", "en", UnitSystem::imperial, 1.025, 0,
             "Surface pressure 14.7 psi, 0.444 psi per foot of water."},
            {"imperial fresh at altitude", "en", UnitSystem::imperial, 1.0, 1500,
             "Surface pressure 12.3 psi, 0.434 psi per foot of water."},
            {"imperial Spanish", "es", UnitSystem::imperial, 1.025, 0,
             "Presión en superficie 14,7 psi, 0,444 psi por pie de agua."},
        };
        for (const auto& c : cases) {
            // Language and units are set for each case because init() runs once for the whole test
            // and the previous case has changed them.
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(UnitSystem::metric);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(c.units);
            auto plan = session->tech();
            plan.env.setWaterDensity(c.density);
            plan.env.setAltitudeM(c.altitudeM);
            // The plan is stored before the editor is built, so this checks the line as first
            // written, not its later refresh.
            session->setTech(plan);
            TechEditor editor(*session.store);
            auto* line = visible<QLabel>(editor, "plan.environment.pressure");
            QVERIFY2(line, c.name);
            QCOMPARE(line->text(), QString::fromUtf8(c.expected));
        }
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its generated
// meta-object code is included at the end, where the class definition is already known.
TREVANOR_QT_MAIN(TechScreenTest)
} // namespace trevanor::tests::tech_screen_test
#include "tech_screen_test.moc"
