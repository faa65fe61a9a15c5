// The cave wizard's step bar, beta badge, verdict card and no-line banner, driven by object
// names.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_line_anchor.hpp"
#include "trevanor/cave/wizard/vizu_step_bar.hpp"
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"
#include "trevanor/controls/vizu_colours.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace trevanor::tests::vizu_wizard_widgets_test {

using namespace trevanor;
using ostrakel::PlanInput;
using ostrakel::VizuSteps::Step;
using Level = ostrakel::VizuVerdict::Level;

namespace {

// Looks the text up at call time, so the result is in whatever language is set then. Expected
// strings must be fetched inside a test method, after initTestCase has set English.
std::string catalogue(int id) {
    return ostrakel::I18n::text(ostrakel::TextId{id});
}

/// A cave plan whose first step is complete and no other.
PlanInput placeChosen() {
    // The checks on vizu.step.1 rest on this plan: with it the first dot can show a check mark,
    // while the current step or a missing visit still gives the number 1.
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    plan.siteId = "SITE";
    return plan;
}

// Gives null when the bar has no dot of that name, and the tests use this to prove absence too.
// The two flavours name their dots differently, so look a dot up after setState, and check it
// before use.
VizuStepDot* dotNamed(QWidget& bar, const QString& name) {
    return bar.findChild<VizuStepDot*>(name);
}

// Dark background with light text is enough for VizuLight::color to pick the dark variant of each
// colour pair. Roles other than these two keep their defaults.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    return p;
}

} // namespace

// QtTest runs each private slot as a test, in the order declared, apart from initTestCase, which
// it runs once beforehand. Q_OBJECT in a .cpp file needs the matching .moc include at the end, or
// the build fails. A failed QVERIFY or QCOMPARE returns from its method at once, so later lines
// may rely on what was checked above them.
class VizuWizardWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    // Some checks compare with English literals such as "Place" and "Danger", so they hold only in
    // this language.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    // Covers both ends of the step order. The two button pointers are fetched once and used across
    // three setState calls, so the bar has to keep these buttons and not rebuild them.
    void backAndForwardFollowTheStepAndTheFlavour() {
        VizuStepBar bar;
        // A spy records only what is emitted after it is made, so both exist before the first
        // setState.
        QSignalSpy chosen(&bar, &VizuStepBar::stepChosen);
        QSignalSpy start(&bar, &VizuStepBar::startRequested);
        auto* back = bar.findChild<QPushButton*>("vizu.step.back");
        auto* forward = bar.findChild<QPushButton*>("vizu.step.forward");
        QVERIFY(back && forward);

        bar.setState({.step = Step::vizu, .input = placeChosen()});
        QVERIFY(!back->isEnabled());
        QVERIFY(forward->isEnabled());
        forward->click();
        // Exactly one signal also shows that setState itself emits none; otherwise the count would
        // already be above 1 here.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.last().at(0).value<Step>(), Step::path);
        // The bar moves its own state on a click; nobody has to call setState in answer to
        // stepChosen.
        QCOMPARE(bar.state().step, Step::path);
        back->click();
        QCOMPARE(bar.state().step, Step::vizu);

        bar.setState({.step = Step::result, .input = placeChosen()});
        QVERIFY(!forward->isEnabled());
        QVERIFY(back->isEnabled());

        // Line flavour: a start dot numbered 1, the steps 2 to 6, back from the first runs
        // the start.
        bar.setState({.step = Step::vizu, .input = placeChosen(), .line = true});
        // The same step left this button disabled in the plain flavour. Here the start dot comes
        // before it, so there is somewhere to go back to.
        QVERIFY(back->isEnabled());
        back->click();
        QCOMPARE(start.count(), 1);
        // The start dot takes number 1 and pushes the five steps up by one: Step::vizu,
        // vizu.step.1 in the plain flavour, becomes line.step.2, and the result step becomes
        // line.step.6.
        QVERIFY(dotNamed(bar, "line.step.1"));
        QCOMPARE(dotNamed(bar, "line.step.2")->symbol(), QString("2"));
        QVERIFY(dotNamed(bar, "line.step.6"));
        QVERIFY(!dotNamed(bar, "vizu.step.1"));
        // The start dot is a second route to the signal the back button sent, so the count goes
        // from 1 to 2.
        dotNamed(bar, "line.step.1")->click();
        QCOMPARE(start.count(), 2);
        // The accessible name is built from the shifted number, the total including the start dot,
        // and the step's title: 2, 6 and "Place".
        QCOMPARE(dotNamed(bar, "line.step.2")->accessibleName().toStdString(),
                 ostrakel::I18n::text(2764, 2, 6, "Place"));
    }

    void dotsShowNumbersCheckMarksAndTheVerdict() {
        // One row per rule. The value field is the whole accessible description, so an empty
        // string means the dot must have none.
        struct Case {
            const char* name;
            VizuStepBar::State state;
            const char* dot;
            QString symbol;
            bool current;
            QString value;
        };
        const QString current = QString::fromStdString(catalogue(11450));
        const QString done = QString::fromStdString(catalogue(11451));
        const QString redWord = QString::fromStdString(ostrakel::VizuVerdict::word(Level::red));
        // The rows fix which rule wins. Being current beats the check mark, but on step 4 the
        // verdict beats the number once that step is current or visited. Leaving visited out
        // differs from passing an empty set: left out, every step counts as visited; empty, none
        // does. The red row passes an empty set and still shows its cross, because the check step
        // is the current one.
        const Case cases[] = {
            {"complete, visited, not current: a check mark",
             {.step = Step::gear, .input = placeChosen(), .visited = std::set{Step::vizu}},
             "vizu.step.1",
             QStringLiteral("\u2713"),
             false,
             done},
            {"complete but not visited: its number",
             {.step = Step::gear, .input = placeChosen(), .visited = std::set{Step::gear}},
             "vizu.step.1",
             "1",
             false,
             ""},
            {"visits not tracked: complete counts as visited",
             {.step = Step::gear, .input = placeChosen()},
             "vizu.step.1",
             QStringLiteral("\u2713"),
             false,
             done},
            {"complete and current: its number",
             {.step = Step::vizu, .input = placeChosen()},
             "vizu.step.1",
             "1",
             true,
             current},
            {"the current check dot with a red verdict",
             {.step = Step::check,
              .input = placeChosen(),
              .level = Level::red,
              .visited = std::set<Step>{}},
             "vizu.step.4",
             QStringLiteral("\u2715"),
             true,
             current + ", " + redWord},
            {"a verdict not yet seen is not shown",
             {.step = Step::gear,
              .input = placeChosen(),
              .level = Level::green,
              .visited = std::set{Step::gear}},
             "vizu.step.4",
             "4",
             false,
             ""},
            {"a verdict seen on the check step",
             {.step = Step::gear,
              .input = placeChosen(),
              .level = Level::yellow,
              .visited = std::set{Step::check}},
             "vizu.step.4",
             "!",
             false,
             QString::fromStdString(ostrakel::VizuVerdict::word(Level::yellow))},
            {"the result step is never complete",
             {.step = Step::vizu, .input = placeChosen()},
             "vizu.step.5",
             "5",
             false,
             ""},
        };
        for (const auto& c : cases) {
            // A new bar for each row, so no visit or step carries over from the row before.
            VizuStepBar bar;
            bar.setState(c.state);
            auto* dot = dotNamed(bar, c.dot);
            QVERIFY2(dot, c.name);
            QCOMPARE(dot->symbol(), c.symbol);
            QCOMPARE(dot->current(), c.current);
            QCOMPARE(dot->accessibleDescription(), c.value);
        }

        VizuStepBar bar;
        bar.setState({.step = Step::check, .input = placeChosen(), .level = Level::red});
        auto* check = dotNamed(bar, "vizu.step.4");
        // The verdict's colour wins over the highlight on the current check dot. An ordinary
        // current dot, like step 2 after the click below, is filled with the palette's highlight.
        QCOMPARE(check->fill(), VizuLight::color(Level::red, bar.palette()));
        auto* other = dotNamed(bar, "vizu.step.2");
        other->click();
        QCOMPARE(bar.state().step, Step::path);
        QCOMPARE(dotNamed(bar, "vizu.step.2")->fill(), bar.palette().color(QPalette::Highlight));
    }

    void theBetaNoticeShowsOncePerPlanForTheLast200Plans() {
        ostrakel::MemorySettings defaults;
        const auto first = ostrakel::Uuid::random();
        // The call both asks and records: the first answers true and stores the plan, so the
        // second answers false.
        QVERIFY(VizuBetaBadge::firstTime(defaults, first));
        QVERIFY(!VizuBetaBadge::firstTime(defaults, first));
        // The first plan plus 199 new ones makes 200, which just fits, so nothing has been dropped
        // yet.
        for (int i = 0; i < 199; ++i) {
            QVERIFY(VizuBetaBadge::firstTime(defaults, ostrakel::Uuid::random()));
        }
        QVERIFY(!VizuBetaBadge::firstTime(defaults, first)); // 200 remembered, still known
        // The 201st distinct plan pushes out the oldest. That is the first one, since asking about
        // it again above did not move it to the newer end.
        QVERIFY(VizuBetaBadge::firstTime(defaults, ostrakel::Uuid::random()));
        QCOMPARE(defaults.textListValue(VizuBetaBadge::plansKey)->size(), std::size_t{200});
        QVERIFY(VizuBetaBadge::firstTime(defaults, first)); // the oldest was forgotten
        // New entries go to the back of the list, so the front is the next to be dropped.
        QCOMPARE(defaults.textListValue(VizuBetaBadge::plansKey)->back(), first.text());
    }

    void theBadgeOpensItsNotice() {
        VizuStepBar bar;
        bar.show();
        auto* badge = bar.findChild<VizuBetaBadge*>("vizu.beta");
        QVERIFY(badge);
        // There is no popup until the badge is clicked, so popup() must be checked for null before
        // use.
        QVERIFY(!badge->popup());
        badge->click();
        QVERIFY(badge->popup() && badge->popup()->isVisible());
        QVERIFY(!badge->popup()->findChild<QLabel*>("vizu.beta.text")->text().isEmpty());
        badge->popup()->hide();
    }

    // Each level sets the symbol, its colour and the word together. Symbols differ by level, so
    // the card can be read without telling the colours apart.
    void theVerdictCardPerLevel() {
        struct Case {
            Level level;
            QString symbol;
        };
        const Case cases[] = {{Level::green, QStringLiteral("\u2713")},
                              {Level::yellow, "!"},
                              {Level::red, QStringLiteral("\u2715")},
                              {Level::unknown, "?"}};
        for (const auto& c : cases) {
            ostrakel::VizuVerdict::Verdict verdict;
            verdict.level = c.level;
            verdict.headline = "Turn at 300 m";
            VizuVerdictCard card(verdict, false, std::nullopt, {});
            auto* symbol = card.findChild<QLabel*>("vizu.verdict.symbol");
            QCOMPARE(symbol->text(), c.symbol);
            QCOMPARE(symbol->palette().color(QPalette::WindowText),
                     VizuLight::color(c.level, card.palette()));
            QCOMPARE(card.findChild<QLabel*>("vizu.verdict.word")->text().toStdString(),
                     ostrakel::VizuVerdict::word(c.level));
            QCOMPARE(card.findChild<QLabel*>("vizu.verdict.headline")->text(),
                     QString("Turn at 300 m"));
            // With no reason and no assumptions the labels are not created at all, rather than
            // left empty.
            QVERIFY(!card.findChild<QLabel*>("vizu.verdict.reason"));
            QVERIFY(card.findChildren<QLabel*>("vizu.verdict.depthAssumption").isEmpty());
            QCOMPARE(card.layout()->contentsMargins().left(), 12);
        }
        // Unknown takes the secondary colour, not a pair.
        QPalette plain;
        // A default-made palette takes the application's colours, so the red check that follows
        // expects a light appearance.
        QCOMPARE(VizuLight::color(Level::unknown, plain), plain.color(QPalette::PlaceholderText));
        // The pairs follow the appearance.
        QCOMPARE(VizuLight::color(Level::red, plain), QColor(0xB3, 0x26, 0x1E));
        QCOMPARE(VizuLight::color(Level::red, darkPalette()), QColor(0xF2, 0x8B, 0x82));
        QCOMPARE(VizuLight::color(Level::green, darkPalette()), QColor(0x81, 0xC9, 0x95));
    }

    void aGatedRedVerdictSaysDangerAndAssumptionsAreMarked() {
        ostrakel::VizuVerdict::Verdict verdict;
        verdict.level = Level::red;
        verdict.gated = true;
        verdict.headline = "Not checked";
        // The last argument pairs a severity with a text, and the rows come out in the order
        // given. Both texts are shown; the severity decides only the sign and the colour.
        VizuVerdictCard card(verdict, true, std::string("Back gas runs out"),
                             {{ostrakel::WarningSeverity::warning, "Depth assumed"},
                              {ostrakel::WarningSeverity::danger, "Also assumed"}});
        QCOMPARE(card.findChild<QLabel*>("vizu.verdict.word")->text(), QString("Danger"));
        auto* reason = card.findChild<QLabel*>("vizu.verdict.reason");
        QVERIFY(reason);
        // The reason is drawn in the colour of the verdict's level, not in the normal text colour.
        QCOMPARE(reason->palette().color(QPalette::WindowText), card.levelColour());
        const auto rows = card.findChildren<QLabel*>("vizu.verdict.depthAssumption");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->text(), QStringLiteral("\u26A0 Depth assumed"));
        QCOMPARE(rows[0]->palette().color(QPalette::WindowText),
                 VizuColours::orange.in(card.palette()));
        // Danger is shown like info: no sign, the secondary colour.
        QCOMPARE(rows[1]->text(), QString("Also assumed"));
        QCOMPARE(rows[1]->palette().color(QPalette::WindowText),
                 card.palette().color(QPalette::PlaceholderText));
        QCOMPARE(card.layout()->contentsMargins().left(), 8);
    }

    void theNoLineBannerOnlyWhenTheNavigationSaysSo() {
        // Each plan is a copy of the one before with one change. The rows need the copies to be
        // independent: if mutate() reached a shared plan, setting noGuideline for the last would
        // show the banner for the guideline row too.
        auto noNav = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
        noNav.vizu.mutate().nav.reset();
        auto withLine = noNav;
        withLine.vizu.mutate().nav = ostrakel::VizuNav{};
        auto noLine = withLine;
        noLine.vizu.mutate().nav->noGuideline = true;
        struct Case {
            const char* name;
            PlanInput input;
            bool shown;
        };
        // The first three rows fail at successive conditions: no cave plan, no navigation in it,
        // then navigation with a guideline. The banner must test them in that order, as each is
        // needed to reach the next.
        const Case cases[] = {{"no cave plan", PlanInput::sampleTech(), false},
                              {"no navigation", noNav, false},
                              {"a guideline", withLine, false},
                              {"no guideline", noLine, true}};
        for (const auto& c : cases) {
            QWidget host;
            auto* column = new QVBoxLayout(&host);
            auto* banner = new VizuNoLineBanner(c.input, &host);
            column->addWidget(banner);
            // isVisible() is true only when the parents are shown too, so the host is shown first.
            // A banner that hid itself stays hidden when its host appears.
            host.show();
            QVERIFY2(banner->isVisible() == c.shown, c.name);
            QCOMPARE(banner->objectName(), QString("vizu.noLine"));
        }
    }

    // Without an identifier the widget keeps the name it had; with one, that name is replaced.
    void aLineAnchorNamesOnlyWhenGivenAnIdentifier() {
        QWidget page;
        page.setObjectName("page");
        lineAnchor(&page, std::nullopt);
        QCOMPARE(page.objectName(), QString("page"));
        QVERIFY(page.accessibleName().isEmpty());
        lineAnchor(&page, QString("line.route"));
        QCOMPARE(page.objectName(), QString("line.route"));
    }

    // Builds and draws the widgets in both languages on every run, but writes pictures only when
    // the environment variable names a folder.
    void snapshots() {
        const QString folder = qEnvironmentVariable("VIZU_WIZARD_SHOT_DIR");
        for (const char* language : {"en", "ru"}) {
            // Set before the widgets are built, so their texts are made in this language.
            ostrakel::I18n::setLanguage(language);
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* bar = new VizuStepBar(&window);
            bar->setState({.step = Step::check,
                           .input = placeChosen(),
                           .level = Level::yellow,
                           .visited = std::set{Step::vizu, Step::path, Step::check}});
            column->addWidget(bar);
            auto* line = new VizuStepBar(&window);
            line->setState({.step = Step::path, .input = placeChosen(), .line = true});
            column->addWidget(line);
            ostrakel::VizuVerdict::Verdict verdict;
            verdict.level = Level::yellow;
            verdict.headline = "Turn at 420 m: the margin at the exit is tight";
            column->addWidget(new VizuVerdictCard(
                verdict, false, std::string("Back gas margin 12 bar"),
                {{ostrakel::WarningSeverity::warning, "Depth of point 3 assumed 18 m"}}, &window));
            verdict.level = Level::red;
            verdict.headline = "Turn at 150 m";
            column->addWidget(new VizuVerdictCard(verdict, true, std::nullopt, {}, &window));
            auto noLine = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
            // nav must hold a value before the arrow on the next line may be used on it.
            noLine.vizu.mutate().nav = ostrakel::VizuNav{};
            noLine.vizu.mutate().nav->noGuideline = true;
            column->addWidget(new VizuNoLineBanner(noLine, &window));
            window.resize(720, window.sizeHint().height());
            window.show();
            // Lets the pending show and layout events run, so that the picture has the finished
            // layout.
            QCoreApplication::processEvents();
            const QImage shot = window.grab().toImage();
            // The window was set 720 wide, so 700 leaves a little room. The image is measured in
            // device pixels and is wider still on a scaled screen.
            QVERIFY(shot.width() >= 700);
            if (!folder.isEmpty()) {
                shot.save(folder + QStringLiteral("/vizu-wizard-%1.png").arg(language));
            }
        }
        // The language is shared by the whole program and outlives this method, so it goes back to
        // what initTestCase chose.
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(VizuWizardWidgetsTest)
} // namespace trevanor::tests::vizu_wizard_widgets_test
#include "vizu_wizard_widgets_test.moc"
