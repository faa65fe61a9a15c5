// The gas tools page: the worked numbers of its seven cards in salt water at sea level, the
// density colours, the typed water, and the two buttons that write into the planners.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/results/gas_view.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/water_density_field.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/tools/tools_math.hpp"
#include "trevanor/tools/tools_text.hpp"
#include "trevanor/tools/tools_view.hpp"
#include "trevanor/widgets/gas_editor.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextLayout>

namespace trevanor::tests::tools_view_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace Colours = trevanor::ResultWidgets::Colours;

namespace {

// Delivers the deferred deletions waiting in this thread's event queue. A label the page has
// dropped with deleteLater stays its child until then, so findChild could still return it under
// the same name as its successor. The helpers below call this before they look anything up.
void dropStale() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString shown(QWidget& root, const char* name) {
    dropStale();
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none %1>").arg(name);
}

// Judges the colour by the palette entry of the label's own foreground role, so it sees a warning
// only when the page sets it through the palette. A missing label also gives false: a check that
// something is not red does not prove that it is there.
bool red(QWidget& root, const char* name) {
    dropStale();
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label && label->palette().color(label->foregroundRole()) == Colours::red;
}

// Types as a diver would: focus, select the old figure so that the keys replace it, then Return to
// commit it. The stem is the field's object name, and the line edit inside it carries the suffix
// ".field". QVERIFY2 returns from this helper alone, so after a missing field the calling test is
// marked failed but still runs on.
void type(QWidget& root, const QString& stem, const QString& text) {
    dropStale();
    auto* edit = root.findChild<QLineEdit*>(stem + ".field");
    QVERIFY2(edit, qPrintable(stem));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Shortens the lookup of messages that take no arguments. The text comes in the language set at
// the moment of the call, so expected texts have to be fetched after the language is chosen.
QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

} // namespace

// Qt Test runs the private slots as separate tests, with initTestCase once before them and cleanup
// after each one. The tests build their own Folders, Session and ToolsView, so what is typed or
// stored in one does not reach the next. The language and the unit system are global and do
// outlive a test, hence the resets. The usual course is to set these two, build the page, type
// into fields found by object name, and read the labels back.
class ToolsViewTest : public QObject {
    Q_OBJECT

private slots:
    // The first test needs this, because cleanup runs only after a test and not before the first.
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Runs after a failed test too. A failed QVERIFY leaves the slot at once, so resets at the end
    // of a test body might never be reached, and the next test would start in the wrong language
    // or units.
    void cleanup() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Checks the functions behind the cards without a page. The expected densities are given to
    // two decimals, so the tolerance of 0.006 is half of the last digit and a little over.
    void densityLevels() {
        const ostrakel::DiveEnvironment salt(0, ostrakel::WaterType::salt);
        struct Case {
            const char* name;
            ostrakel::Gas gas;
            double depth;
            double grams;
            ToolsMath::DensityLevel level;
        };
        // The three gases fall one into each level. Air at 30 m, 5.21 g/L, is chosen to lie just
        // past the 5.2 limit, so a small drift in the density would move it to another level.
        const Case cases[] = {
            {"trimix at 40 m", {0.21, 0.35}, 40, 4.61, ToolsMath::DensityLevel::fine},
            {"air at 30 m", {0.21, 0}, 30, 5.21, ToolsMath::DensityLevel::dense},
            {"air at 60 m", {0.21, 0}, 60, 9.11, ToolsMath::DensityLevel::tooDense},
        };
        for (const Case& c : cases) {
            const double rho = ToolsMath::density(c.gas, c.depth, salt);
            QVERIFY2(std::fabs(rho - c.grams) < 0.006, c.name);
            QVERIFY2(ToolsMath::densityLevel(rho) == c.level, c.name);
        }
        // Both limits belong to the lower level: exactly 5.2 is still fine and exactly 6.2 is
        // still dense. Changing a comparison from "at most" to "below" would break these two lines
        // and none of the cases above.
        QVERIFY(ToolsMath::densityLevel(5.2) == ToolsMath::DensityLevel::fine);
        QVERIFY(ToolsMath::densityLevel(6.2) == ToolsMath::DensityLevel::dense);
        // The third argument is the time in minutes. Zero minutes has to give a rate of 0, not the
        // infinity that a plain division by the time would produce.
        QCOMPARE(ToolsMath::breathingRate(60, 11.1, 0, 15, salt), 0.0);
        // No ascent part when the target is not shallower.
        QCOMPARE(ToolsMath::minimumGas(30, 30, 30, 40, salt), 2 * 30 * salt.pressureAtDepth(30));
    }

    // Reads a freshly built metric page with nothing typed, so the figures depend on the default
    // inputs as much as on the formulas. A change to a default depth, gas or pressure will show up
    // here.
    void workedNumbersOfTheCards() {
        Folders folders;
        Session session(folders);
        ToolsView view(*session.store);
        view.resize(1100, 900);
        view.show();
        struct Case {
            const char* label;
            QString text;
        };
        // Most expected texts are built from the message templates with the numbers filled in, so
        // rewording a message does not break them while a changed figure does. The figures are
        // related: 1261 L is 52.5 bar in a 24 L cylinder, 113.6 in 11.1 L and 84.1 in 15 L, shown
        // as 53, 114 and 84, which is to the nearest bar.
        const Case cases[] = {
            {"tools.gasAtDepth.mod", "55 m"},
            {"tools.gasAtDepth.ppO2", "1.06"},
            {"tools.gasAtDepth.endO2", "22 m"},
            {"tools.gasAtDepth.endNoO2", "18 m"},
            {"tools.gasAtDepth.ead", "18 m"},
            {"tools.gasAtDepth.density", "4.61 g/L"},
            {"tools.gasAtDepth.surface", text(248)},
            {"tools.bestMix.best", QString::fromStdString(ostrakel::I18n::text(250, "Tx27/20"))},
            {"tools.bestMix.nitrox",
             QString::fromStdString(ostrakel::I18n::text(506, "EAN27", "40 m"))},
            {"tools.topUp.result",
             QString::fromStdString(ostrakel::I18n::text(2645, "21.0", "17.5"))},
            {"tools.topUp.added", QString::fromStdString(ostrakel::I18n::text(2646, "100 bar"))},
            {"tools.topUp.mod", QString::fromStdString(ostrakel::I18n::text(2647, "55 m", "65 m"))},
            {"tools.topUp.atMod",
             QString::fromStdString(ostrakel::I18n::text(2648, "44 m", "7.23 g/L"))},
            {"tools.minGas.litres", QString::fromStdString(ostrakel::I18n::text(265, "1261"))},
            // Each cylinder's name holds together on one line.
            {"tools.minGas.bar",
             QString::fromStdString(ostrakel::I18n::text(20200, "53", "24\u00a0L", "114",
                                                         "11.1\u00a0L", "84", "15\u00a0L"))},
            {"tools.sac.rate", QString::fromStdString(ostrakel::I18n::text(272, "8.8"))},
            {"tools.nitrox.100.0", "5 m"},
            {"tools.nitrox.100.1", "3 m"},
            {"tools.nitrox.100.2", "1 m"},
            {"tools.nitrox.50.0", "21 m"},
            {"tools.nitrox.50.2", "13 m"},
            {"tools.nitrox.21.0", "65 m"},
            {"tools.nitrox.21.1", "55 m"},
            {"tools.nitrox.21.2", "46 m"},
            {"tools.blend.noPrices", text(1286)},
        };
        // The failure text carries the label's name and what it really shows, since the bare
        // condition would not tell which row of the table went wrong.
        for (const Case& c : cases) {
            QVERIFY2(shown(view, c.label) == c.text,
                     qPrintable(QStringLiteral("%1: %2").arg(c.label, shown(view, c.label))));
        }
        // One value that must warn and one that must not. The top-up line names 7.23 g/L, which is
        // beyond the 6.2 limit tested above, while a ppO2 of 1.06 is an ordinary figure.
        QVERIFY(red(view, "tools.topUp.atMod"));
        QVERIFY(!red(view, "tools.gasAtDepth.ppO2"));

        // The seventh card stands alone in the fourth row, first column.
        auto* grid = view.findChild<QWidget*>("tools.card.nitrox")->parentWidget()->layout();
        QVERIFY(grid);
        // getItemPosition hands back its answer through four references by pointer, so the two
        // spans are needed although they are not checked. Row and column start at -1, which no
        // cell has, so a card that was never found cannot pass as row 3, column 0.
        int row = -1, column = -1, rs = 0, cs = 0;
        // Widgets in a nested layout are children of the widget that owns the outer layout, so the
        // card's parent is the page itself. The card grid is the third item of the page's layout.
        // Putting another item ahead of it shifts the index 2 used here.
        auto* cells = qobject_cast<QGridLayout*>(view.findChild<QWidget*>("tools.card.nitrox")
                                                     ->parentWidget()
                                                     ->layout()
                                                     ->itemAt(2)
                                                     ->layout());
        QVERIFY(cells);
        cells->getItemPosition(cells->indexOf(view.findChild<QWidget*>("tools.card.nitrox")), &row,
                               &column, &rs, &cs);
        // Rows and columns count from 0. In a grid of two columns six cards fill rows 0 to 2, so
        // the seventh begins row 3 at column 0.
        QCOMPARE(row, 3);
        QCOMPARE(column, 0);
    }

    // Two ways of counting the same gas give slightly different rates, and the card shows both.
    // The expected log figure is not typed in by hand alone: it is worked out by the log's own
    // summary, so the card and the log cannot drift apart unnoticed.
    void aDivesRateNamesTheLogsFigureForTheSameDive() {
        using ostrakel::UnitQuantity;
        Folders folders;
        Session session(folders);
        ToolsView view(*session.store);
        view.show();
        // 60 bar of 11.1 L in 30 min at 15 m: 8.8 L/min as the planners count gas; the log,
        // which also counts the surface pressure, reads the same dive 8.9.
        QCOMPARE(shown(view, "tools.sac.rate"),
                 QString::fromStdString(ostrakel::I18n::text(272, "8.8")));
        // The last two pressures are the start and the end, so 60 to 0 bar stands for 60 bar
        // breathed. That is 60 × 11.1 = 666 L, or 22.2 L a minute over 30 minutes at depth, before
        // the pressure at 15 m is divided out.
        const ostrakel::LoggedCylinder cylinder("Air", 11.1, false, ostrakel::CylinderUse::bottom,
                                                60.0, 0.0, std::nullopt);
        // Takes the water and surface pressure from the page itself, so that both sides of the
        // comparison breathe at the same ambient pressure.
        const auto logged = ostrakel::GasUse::summary({cylinder}, ostrakel::BreathingMode::oc, 30,
                                                      15, 15, view.env());
        // Both the summary and the rate in it may be absent, so they are checked before the value
        // is read.
        QVERIFY(logged && logged->rmvLpm);
        QCOMPARE(ostrakel::Units::format(*logged->rmvLpm, UnitQuantity::gasRate, 1),
                 std::string("8.9 L/min"));
        QCOMPARE(shown(view, "tools.sac.logRate"),
                 QString::fromStdString(ostrakel::I18n::text(25802, "8.9 L/min")));
        // In imperial the note names the log's figure as the log writes it, in its unit.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // Gives the page the chance to handle whatever the change of units has queued before its
        // inputs are read again.
        QCoreApplication::processEvents();
        // The untouched fields now hold the round figures of these units.
        const auto& in = view.inputs();
        // The inputs are kept in litres, bar and metres whatever units are on show, so they go
        // into the log's cylinder unconverted. They are read from the page because the defaults
        // have just changed with the units, and the metric 60 bar and 11.1 L no longer apply.
        const ostrakel::LoggedCylinder typed("Air", in.sacL, false, ostrakel::CylinderUse::bottom,
                                             in.sacBar, 0.0, std::nullopt);
        const auto imperial = ostrakel::GasUse::summary(
            {typed}, ostrakel::BreathingMode::oc, in.sacMin, in.sacDepth, in.sacDepth, view.env());
        QVERIFY(imperial && imperial->rmvLpm);
        const QString note = shown(view, "tools.sac.logRate");
        QVERIFY2(note.contains(QString::fromStdString(
                     ostrakel::Units::format(*imperial->rmvLpm, UnitQuantity::gasRate))),
                 qPrintable(note));
        // A figure in cubic feet could still stand beside a leftover metric one, which the check
        // above would not notice.
        QVERIFY2(!note.contains("L/min"), qPrintable(note));
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    // Guards against rounding twice. At ppO2 1.4 air reaches its limit a little short of 56 m, cut
    // down to 55 m. In feet that same depth gives 183, whereas converting the 55 already cut would
    // give 180, so the imperial row fails if any card rounds in metres first.
    void everyCardShowsOneModForOneGas() {
        // 21 % at ppO₂ 1.4 in the gas-at-depth card, the top-up result and the table; 1.6 in the
        // last two; oxygen at 1.6 in the table. Each cut down once, in the unit shown.
        struct Case {
            ostrakel::UnitSystem units;
            const char* at14;
            const char* at16;
            const char* oxygen16;
        };
        for (const Case& c : {Case{ostrakel::UnitSystem::metric, "55 m", "65 m", "5 m"},
                              Case{ostrakel::UnitSystem::imperial, "183 ft", "214 ft", "19 ft"}}) {
            // Set before the page is built, so its fields and labels are made in these units from
            // the start.
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            ToolsView view(*session.store);
            view.resize(1100, 900);
            view.show();
            const QString at14 = QString::fromLatin1(c.at14);
            const QString at16 = QString::fromLatin1(c.at16);
            QCOMPARE(shown(view, "tools.gasAtDepth.mod"), at14);
            QCOMPARE(shown(view, "tools.nitrox.21.1"), at14);
            QCOMPARE(shown(view, "tools.nitrox.21.0"), at16);
            QCOMPARE(shown(view, "tools.nitrox.100.0"), QString::fromLatin1(c.oxygen16));
            QCOMPARE(shown(view, "tools.topUp.mod"),
                     QString::fromStdString(ostrakel::I18n::text(2647, c.at14, c.at16)));
        }
    }

    void numbersFollowTheLanguagesDecimalMark() {
        // Every text of the page, the table's headers too, in a comma language and in English.
        struct Case {
            const char* language;
            const char* head;
            QRegularExpression foreign;
        };
        // Each pattern looks for the other language's decimal mark between two digits, so full
        // stops and commas that end a phrase do not count. In English this also rules out a comma
        // as thousands separator, so a figure such as 3,000 would fail.
        const Case cases[] = {
            {"ru", "1,6", QRegularExpression(QStringLiteral("\\d\\.\\d"))},
            {"en", "1.6", QRegularExpression(QStringLiteral("\\d,\\d"))},
        };
        // A default-constructed QLocale is a copy of the current default, kept here to be put back
        // at the end. The cleanup slot resets the language and the units but knows nothing of the
        // locale.
        const QLocale saved;
        for (const Case& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            // Qt's default locale is separate from the language of the texts, and it is taken up
            // by locale objects made after this call. It therefore has to be set before the page
            // is created.
            QLocale::setDefault(QLocale(QString::fromLatin1(c.language)));
            Folders folders;
            Session session(folders);
            ToolsView view(*session.store);
            view.resize(1100, 900);
            view.show();
            QCOMPARE(shown(view, "tools.nitrox.head.0"), QString::fromLatin1(c.head));
            // The loops below walk the children directly and not through the helpers, so the stale
            // ones have to go first or a text already replaced would be examined too.
            dropStale();
            for (auto* label : view.findChildren<QLabel*>()) {
                // Asks whether the label would show once the page does, which leaves out widgets
                // hidden on purpose but keeps those merely scrolled out of sight.
                if (label->isVisibleTo(&view)) {
                    QVERIFY2(
                        !c.foreign.match(label->text()).hasMatch(),
                        qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
                }
            }
            for (auto* edit : view.findChildren<QLineEdit*>()) {
                if (edit->isVisibleTo(&view)) {
                    QVERIFY2(!c.foreign.match(edit->text()).hasMatch(),
                             qPrintable(edit->objectName() + QStringLiteral(": ") + edit->text()));
                }
            }
        }
        QLocale::setDefault(saved);
    }

    // One page goes through a chain of edits, and later steps use what earlier ones left. The 17 %
    // oxygen typed near the start, for example, is still in force when the depth goes to 100 m, so
    // reordering the steps changes the expected results.
    void editsShowInEveryCard() {
        Folders folders;
        Session session(folders);
        ToolsView view(*session.store);
        view.resize(1100, 900);
        view.show();
        // One depth for both cards.
        type(view, "tools.bestMix.depth", "30");
        // The depth was typed into the best-mix card, and the other card's field has to take it
        // over although nobody touched it.
        QCOMPARE(view.findChild<NumField*>("tools.gasAtDepth.depth")->value(), 30.0);
        QCOMPARE(shown(view, "tools.gasAtDepth.ppO2.label"),
                 QString::fromStdString(ostrakel::I18n::text(241, "30 m")));
        // Hypoxic at 17 %, breathable at 18 %.
        auto* o2 = view.findChild<IntField*>("tools.gasAtDepth.gas.o2");
        QVERIFY(o2);
        o2->lineEdit()->selectAll();
        QTest::keyClicks(o2->lineEdit(), "17");
        QTest::keyClick(o2->lineEdit(), Qt::Key_Return);
        QCOMPARE(shown(view, "tools.gasAtDepth.surface"),
                 QString::fromStdString(ostrakel::I18n::text(505, "0.17")));
        // Beyond the range: refused in words, the last number kept, nothing recalculated.
        o2->lineEdit()->selectAll();
        QTest::keyClicks(o2->lineEdit(), "2000");
        QTest::keyClick(o2->lineEdit(), Qt::Key_Return);
        // The three checks go together: the value stays at 17, the field shows 17 again instead of
        // the refused 2000, and the refusal quotes what was typed so the diver can see what was
        // turned down.
        QCOMPARE(o2->value(), 17);
        QCOMPARE(o2->lineEdit()->text(), QStringLiteral("17"));
        QVERIFY2(o2->rejected().contains(QStringLiteral("2000")), qPrintable(o2->rejected()));
        QVERIFY(view.findChild<QLabel*>("tools.gasAtDepth.gas.o2.err"));
        QCOMPARE(view.findChild<QLabel*>("tools.gasAtDepth.gas.o2.err")->text(), o2->rejected());
        QCOMPARE(shown(view, "tools.gasAtDepth.surface"),
                 QString::fromStdString(ostrakel::I18n::text(505, "0.17")));
        // Top-up errors, each its own text.
        type(view, "tools.topUp.final", "100");
        QCOMPARE(shown(view, "tools.topUp.error"), text(2650));
        QVERIFY(red(view, "tools.topUp.error"));
        // Puts the final pressure right first. It was equal to the 100 bar the cylinder starts
        // with, which leaves nothing to add, and that error must be out of the way for the next
        // one to be seen.
        type(view, "tools.topUp.final", "200");
        // 60 % oxygen and 50 % helium make 110 %, which no gas can be. The single figures are both
        // possible, so the fault lies in their sum and is reported by the card, with a message
        // other than the one for the pressure.
        type(view, "tools.topUp.startO2", "60");
        type(view, "tools.topUp.startHe", "50");
        QCOMPARE(shown(view, "tools.topUp.error"), text(2652));
        // Results are kept between edits: a line gone from the card is gone, a warning colour
        // does not stay on a value that no longer warns.
        type(view, "tools.topUp.startO2", "21");
        type(view, "tools.topUp.startHe", "35");
        QVERIFY(!view.findChild<QLabel*>("tools.topUp.error"));
        QVERIFY(!shown(view, "tools.topUp.result").startsWith("<none"));
        type(view, "tools.gasAtDepth.depth", "100"); // 17 % oxygen: ppO2 1.87
        QVERIFY(red(view, "tools.gasAtDepth.ppO2"));
        type(view, "tools.gasAtDepth.depth", "30");
        QVERIFY(!red(view, "tools.gasAtDepth.ppO2"));
        // A typed density changes the pressure at depth, and only here.
        const QString before = shown(view, "tools.minGas.litres");
        // Taken before the density is typed and compared afterwards, to show that the water chosen
        // on this page does not leak into the defaults new plans start from.
        const auto defaults = session->kits().planDefaults();
        type(view, "waterDensity", "1.000");
        QVERIFY(view.env().water() == ostrakel::WaterType::fresh);
        QVERIFY(shown(view, "tools.minGas.litres") != before);
        QCOMPARE(session->kits().planDefaults(), defaults);
    }

    // Covers targets deeper than the problem, equal to it and shallower, because equal depths
    // leave no ascent and must be refused as well.
    void anAscentTargetNotAboveTheProblemGivesNoFigure() {
        // A target at or below the problem would leave only the minute at depth: refused in
        // words, with no figure a diver could take for the gas to keep.
        const struct {
            const char* language;
            ostrakel::UnitSystem units;
            const char* problem;
            const char* target;
            bool refused;
        } cases[] = {
            {"en", ostrakel::UnitSystem::metric, "45", "50", true},
            {"en", ostrakel::UnitSystem::metric, "45", "45", true},
            {"en", ostrakel::UnitSystem::metric, "45", "42", false},
            {"ru", ostrakel::UnitSystem::metric, "30", "60", true},
            {"en", ostrakel::UnitSystem::imperial, "150", "150", true},
            {"en", ostrakel::UnitSystem::imperial, "150", "160", true},
            {"ru", ostrakel::UnitSystem::imperial, "150", "70", false},
        };
        for (const auto& c : cases) {
            // The first call to arg fills three places at once and the second fills the remaining
            // one. The text names the case in each failure message.
            const QString what = QStringLiteral("%1 %2 → %3 (%4)")
                                     .arg(c.problem, c.target, c.language)
                                     .arg(c.units == ostrakel::UnitSystem::imperial ? "ft" : "m");
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(c.units);
            ToolsView view(*session.store);
            view.resize(1100, 900);
            view.show();
            // The target first where it would pass the problem on its way.
            type(view, "tools.minGas.depth", c.problem);
            type(view, "tools.minGas.to", c.target);
            auto* to = view.findChild<NumField*>("tools.minGas.to");
            // The target by itself lies within its field's range and must be accepted there. The
            // refusal comes from comparing two fields, so it belongs to the card and not to the
            // field.
            QVERIFY2(to && to->rejected().isEmpty(), qPrintable(what));
            const QString refusal = shown(view, "tools.minGas.refused");
            // An allowed target must show both figures and no refusal. The rest of the loop body
            // concerns refused targets, hence the early continue.
            if (!c.refused) {
                QVERIFY2(refusal.startsWith("<none"), qPrintable(what + ": " + refusal));
                QVERIFY2(!shown(view, "tools.minGas.litres").startsWith("<none"), qPrintable(what));
                QVERIFY2(!shown(view, "tools.minGas.bar").startsWith("<none"), qPrintable(what));
                continue;
            }
            // Read back from the field, not parsed from the table, so the depth in the expected
            // message goes through the same formatting in either unit system.
            const auto problem = view.findChild<NumField*>("tools.minGas.depth")->value();
            QCOMPARE(refusal, QString::fromStdString(
                                  ostrakel::I18n::text(28520, ostrakel::I18n::text(263),
                                                       ToolsText::depth(problem).toStdString())));
            QVERIFY2(red(view, "tools.minGas.refused"), qPrintable(what));
            QVERIFY2(shown(view, "tools.minGas.litres").startsWith("<none"), qPrintable(what));
            QVERIFY2(shown(view, "tools.minGas.bar").startsWith("<none"), qPrintable(what));
            // A target above the problem again gives the figure back, and the refusal goes.
            type(view, "tools.minGas.to",
                 c.units == ostrakel::UnitSystem::imperial ? QStringLiteral("30")
                                                           : QStringLiteral("9"));
            QVERIFY2(shown(view, "tools.minGas.refused").startsWith("<none"), qPrintable(what));
            // The litres label was absent a moment ago, so this shows that it is made again once
            // the inputs make sense.
            QVERIFY2(!shown(view, "tools.minGas.litres").startsWith("<none"), qPrintable(what));
        }
    }

    void aRefusalReadsInsideItsCardBelowItsFieldAndMovesNothing() {
        // The breathing-rate card's first field refused, the focus gone on to the next one by
        // Tab: the message is grouped as the card's other figures, lies inside the card under
        // the field, covers no control of the card and moves none.
        const struct {
            const char* language;
            ostrakel::UnitSystem units;
            // Holds the field's upper limit as the message must print it, with a narrow no-break
            // space between thousands and a no-break space before the unit. The limit is one and
            // the same: 300 bar × 14.504 is 4351 psi.
            const char* bound;
        } cases[] = {
            {"en", ostrakel::UnitSystem::imperial, "4\u202f351\u00a0psi"},
            {"ru", ostrakel::UnitSystem::imperial, "4\u202f351\u00a0psi"},
            {"en", ostrakel::UnitSystem::metric, "300\u00a0bar"},
        };
        for (const auto& c : cases) {
            const QString what = QString::fromLatin1(c.language) +
                                 (c.units == ostrakel::UnitSystem::imperial ? " imperial" : "");
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(c.units);
            ToolsView view(*session.store);
            view.resize(1200, 800);
            view.show();
            view.activateWindow();
            // Keyboard focus only moves within an active window. Without this wait the Tab below
            // might move nothing, and the test would depend on the speed of the window system.
            QVERIFY(QTest::qWaitForWindowActive(&view));
            auto* card = view.findChild<QWidget*>("tools.card.sac");
            auto* field = view.findChild<NumField*>("tools.sac.bar");
            QVERIFY(card && field);
            // The card in view, as the diver scrolls to it.
            auto* scroll = view.findChild<QScrollArea*>("tools.scroll");
            scroll->ensureWidgetVisible(card, 0, 0);
            // Lets the scrolling and the layout settle, so the positions recorded next are final
            // ones.
            QCoreApplication::processEvents();
            auto* page = scroll->widget();
            // Collected before the refusal exists, so a note created by it is not in the list and
            // is not later compared with itself.
            const auto controls = card->findChildren<QWidget*>();
            std::vector<std::pair<QWidget*, QPoint>> before;
            // Global positions are noted because they change both when the layout shifts and when
            // the page scrolls. Positions within the card would miss the scrolling.
            for (QWidget* each : controls) {
                if (each->isVisible()) {
                    before.emplace_back(each, each->mapToGlobal(QPoint(0, 0)));
                }
            }
            QLineEdit* edit = field->lineEdit();
            // The last function tells when the step is complete: the note has to exist and be
            // visible. The pointer is tested first, since the field has no note until something is
            // refused.
            QVERIFY(staysStill(
                edit,
                [&] {
                    edit->setFocus();
                    edit->selectAll();
                    // 99999 is far beyond the limit in psi and in bar, so one figure serves all
                    // cases. Tab both commits it and carries the focus to the next control, the
                    // situation in which a note could cover what the diver uses next.
                    QTest::keyClicks(edit, QStringLiteral("99999"));
                    QTest::keyClick(edit, Qt::Key_Tab);
                },
                [&] { return field->note() != nullptr && field->note()->isVisible(); }, what));
            QLabel* note = field->note();
            QVERIFY2(note->text().contains(QString::fromUtf8(c.bound)),
                     qPrintable(what + ": " + note->text()));
            // The limit must not appear a second time without its grouping, as it would if one
            // part of the message were formatted by another route.
            QVERIFY2(!note->text().contains(QStringLiteral("4351")), qPrintable(note->text()));
            // The rectangles of the card and the field are brought into the page's coordinates.
            // The note's own geometry is used as it stands, which fits only as long as the note is
            // a direct child of the page.
            const QRect cardAt(card->mapTo(page, QPoint(0, 0)), card->size());
            const QRect fieldAt(field->mapTo(page, QPoint(0, 0)), field->size());
            QVERIFY2(cardAt.contains(note->geometry()),
                     qPrintable(what + QStringLiteral(": note %1,%2 %3×%4 outside the card")
                                           .arg(note->geometry().x())
                                           .arg(note->geometry().y())
                                           .arg(note->width())
                                           .arg(note->height())));
            // QRect's bottom is the last row inside the rectangle, so a greater top means the note
            // begins on the first row below the field or lower.
            QVERIFY2(note->geometry().top() > fieldAt.bottom(), qPrintable(what));
            QWidget* focus = QApplication::focusWidget();
            // The focus has to be on some widget other than the refused field. This confirms that
            // Tab went through and that the refusal did not pull the diver back.
            QVERIFY(focus != nullptr && focus != edit);
            for (QWidget* each : controls) {
                // Widgets that cannot take the focus, such as labels and frames, may lie beneath
                // the note. Fields and buttons that can take it must stay uncovered.
                if (each->isVisible() && each->focusPolicy() != Qt::NoFocus) {
                    const QRect at(each->mapTo(page, QPoint(0, 0)), each->size());
                    QVERIFY2(!note->geometry().intersects(at),
                             qPrintable(what + ": covers " + each->objectName()));
                }
            }
            // Unlike the loop above, this one includes labels and plain containers: no visible
            // part of the card may have shifted.
            for (const auto& [each, at] : before) {
                QCOMPARE(each->mapToGlobal(QPoint(0, 0)), at);
            }
        }
    }

    void theMinimumGasSpeaksOneUnitSystemPerLine() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            QStringList present;
            QStringList absent;
        };
        // Imperial cylinders are named by the gas they hold at their rated pressure, 3000 psi,
        // which the line states: 11.1 L is 81 cu ft there (78 cu ft would be its gas at 200 bar).
        const Case cases[] = {
            {"en",
             ostrakel::UnitSystem::imperial,
             {"psi", "175 cu ft @ 3", "81 cu ft @ 3", "110 cu ft @ 3"},
             {" L", "bar", "11.1", "78 cu ft"}},
            {"ru",
             ostrakel::UnitSystem::imperial,
             {"psi", "175 куб. фт @ 3", "81 куб. фт @ 3"},
             {" л", "бар", "11,1"}},
            {"en",
             ostrakel::UnitSystem::metric,
             {"bar", "24 L", "11.1 L", "15 L"},
             {"psi", "cu ft"}},
            {"ru", ostrakel::UnitSystem::metric, {"бар", "24 л", "11,1 л"}, {"psi", "куб. фт"}},
        };
        // The cubic feet in the table follow from 3000 psi being 206.8 bar and a cubic foot 28.32
        // L. So 24 L holds 24 × 206.8 / 28.32 = 175 cu ft, 11.1 L holds 81 and 15 L holds 110.
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            ToolsView view(*session.store);
            view.show();
            // No-break spaces become plain ones so that the fragments can be written with ordinary
            // spaces. The fragments stop at "@ 3" because the thousands separator that follows is
            // a thin space.
            const QString line = shown(view, "tools.minGas.bar").replace(QChar(0x00a0), ' ');
            const auto units = ostrakel::toString(c.units);
            const QString where =
                QStringLiteral("%1 %2: %3")
                    .arg(QString::fromLatin1(c.language),
                         QString::fromUtf8(units.data(), qsizetype(units.size())), line);
            for (const auto& part : c.present) {
                QVERIFY2(line.contains(part), qPrintable(where + " lacks " + part));
            }
            // Looks for the other system's units and also for bare metric sizes, since a line
            // could show the right units and still name a cylinder by its litres.
            for (const auto& part : c.absent) {
                QVERIFY2(!line.contains(part), qPrintable(where + " holds " + part));
            }
            // The breathing-rate card names its cylinder the same way.
            auto* size = view.findChild<QLineEdit*>("tools.sac.litres.field");
            QVERIFY2(size, qPrintable(where));
            // Fields take and show a full stop in every language.
            QCOMPARE(size->text(), c.units == ostrakel::UnitSystem::imperial
                                       ? QStringLiteral("81")
                                       : QStringLiteral("11.1"));
        }
    }

    void theMinimumGasIsWorkedOutWithTheAscentItNames() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* rate;
            double metresPerUnit;
        };
        // The plans' default ascent in the diver's units: in feet the round 30 ft/min a plan
        // ascends at, never 9 m/min read as 29.5 ft/min beside it.
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::imperial, "30 ft/min", 0.3048},
            {"ru", ostrakel::UnitSystem::imperial, "30 фт/мин", 0.3048},
            {"en", ostrakel::UnitSystem::metric, "9 m/min", 1.0},
            {"de", ostrakel::UnitSystem::metric, "9 m/min", 1.0},
        };
        // Goes through three steps for one figure: the note names the speed and keeps it in one
        // piece, the litres agree with a calculation at that speed, and a new plan ascends at it.
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            ToolsView view(*session.store);
            view.show();
            QString note = shown(view, "tools.minGas.note");
            const QString where =
                QStringLiteral("%1: %2").arg(QString::fromLatin1(c.language), note);
            // However narrow the card, the speed is never broken across lines.
            auto* label = view.findChild<QLabel*>(QStringLiteral("tools.minGas.note"));
            QVERIFY(label);
            // Tries many widths in small steps, because a bad break shows only when the edge of
            // the line happens to fall within the speed.
            for (int width = 40; width <= 420; width += 4) {
                // Lays the text out separately in the label's own font, so the widths can be tried
                // without resizing the page. Word wrapping breaks only where the text allows it,
                // so the result depends on the joining characters in the note.
                QTextLayout layout(note, label->font());
                QTextOption option;
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                QList<int> starts;
                for (QTextLine line = layout.createLine(); line.isValid();
                     line = layout.createLine()) {
                    line.setLineWidth(width);
                    // Keeps the index of each line's first character, to be compared with the
                    // place of the speed in the text.
                    starts << line.textStart();
                }
                layout.endLayout();
                QString plain = note;
                // Both replacements put one character in place of one, so an index in this copy is
                // still valid in the note, where the line starts were measured. Removing the
                // joiners here would shift the indices and spoil the comparison.
                plain.replace(QChar(0x2060), QChar(0x7f)).replace(QChar(0xa0), QLatin1Char(' '));
                QString rate = QString::fromUtf8(c.rate);
                // The note has an invisible joiner after the slash, which the copy shows as 0x7f.
                // The text searched for needs the same character in the same place, or it would
                // not be found.
                rate.replace(QLatin1Char('/'), QStringLiteral("/\x7f"));
                const int from = plain.indexOf(rate);
                QVERIFY2(from >= 0, qPrintable(where));
                for (const int start : starts) {
                    // A line may begin with the speed or after it, but not inside it. "30 ft/min"
                    // with its joiner is 10 characters: found at index 50, it allows a line to
                    // start at 50 or 60 and forbids 51 to 59.
                    QVERIFY2(start <= from || start >= from + rate.size(),
                             qPrintable(QStringLiteral("%1 at %2 px").arg(where).arg(width)));
                }
            }
            // From here on only the wording matters, so the joiners can go. This must come after
            // the layout loop, which needs the note as the label shows it.
            note.remove(QChar(0x2060)).replace(QChar(0xa0), QLatin1Char(' '));
            QVERIFY2(note.contains(QString::fromUtf8(c.rate)), qPrintable(where));
            QString figure = QString::fromUtf8(c.rate).section(QLatin1Char(' '), 0, 0);
            const double named = figure.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            // By hand at the named speed, from the card's own figures (round ones of the units).
            const auto& in = view.inputs();
            // The card has one breathing rate, so it is entered for the bottom and for the ascent.
            // The expected litres use the plan settings' own functions for both rates instead of
            // the bare input, so they follow those functions if they change.
            ostrakel::PlanSettings rates;
            rates.sacBottom = in.mgSac;
            rates.sacDeco = in.mgSac;
            const double pD = view.env().pressureAtDepth(in.mgDepth);
            const double pT = view.env().pressureAtDepth(in.mgTo);
            // The speed is turned into metres a minute, since the inputs are in metres. From 45 m
            // to 21 m at 9 m/min takes 24 / 9 = 2.67 minutes, and from 150 ft to 70 ft at 30
            // ft/min takes 80 / 30, the same.
            const double minutes = (in.mgDepth - in.mgTo) / (named * c.metresPerUnit);
            // One minute at the depth of the problem plus the ascent at the mean of its two end
            // pressures, doubled for two breathing.
            const double litres =
                2 * (rates.calcSacBottom() * pD + minutes * (pT + pD) * 0.5 * rates.calcSacDeco());
            const auto expected = QString::number(qRound(litres)).toStdString();
            QCOMPARE(shown(view, "tools.minGas.litres"),
                     QString::fromStdString(ostrakel::I18n::text(265, expected)));
            // One figure: a new plan of these units ascends at the speed the card names.
            session->plans().newTechPlan(false);
            // Compared in the units on show, so a speed kept in metres has to come back as exactly
            // the round figure the note names.
            QCOMPARE(ostrakel::Units::display(session->tech().settings.ascentRate,
                                              ostrakel::UnitQuantity::speed),
                     named);
        }
    }

    void theTopGasReadsAsAWordOfTheSentence() {
        // The chooser lists air as a name; the line that tells how much to add uses it as a
        // common noun, in the sentence's own case.
        struct Case {
            const char* language;
            const char* line;
            const char* choice;
        };
        const Case cases[] = {{"ru", "Долить воздух: ", "Воздух"},
                              {"en", "Top up with air: ", "Air"},
                              {"de", "Auffüllen mit Luft: ", "Luft"}};
        // The sentence and the chooser share one object name, and only the widget type passed to
        // findChild tells them apart. Only the start of the line is compared, because the amount
        // to add follows it.
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            ostrakel::I18n::setLanguage(c.language);
            ToolsView view(*session.store);
            view.resize(1100, 900);
            view.show();
            const QString line = shown(view, "tools.blend.top");
            QVERIFY2(line.startsWith(QString::fromUtf8(c.line)),
                     qPrintable(QStringLiteral("%1: %2").arg(c.language, line)));
            auto* pick = view.findChild<QComboBox*>("tools.blend.top");
            QVERIFY(pick);
            QCOMPARE(pick->currentText(), QString::fromUtf8(c.choice));
        }
    }

    void imperialFiguresAreTheOnesTyped() {
        // Each figure is converted once from the unrounded value: 100 ft typed reads 100 ft,
        // not the 98 ft of 30 whole metres, and a 3000 psi fill adds up to 3000 psi, not 3002.
        const QString thinSpace(QChar(0x202f));
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* label;
            QString text;
        };
        const auto imperial = ostrakel::UnitSystem::imperial;
        const auto metric = ostrakel::UnitSystem::metric;
        // A rounding on the way would show. 100 ft is 30.48 m, and 30 m read back is 98 ft. 3000
        // psi is 206.8 bar, and 207 bar read back is 3002 psi. The metric rows pin the rounding of
        // the turn: two thirds of 200 is 133.3, which is taken up to 134.
        const Case cases[] = {
            {"en", imperial, "tools.gasAtDepth.ppO2.label", "ppO₂ at 100 ft"},
            {"en", imperial, "tools.blend.check", "Adds up to 3" + thinSpace + "000 psi"},
            {"en", imperial, "tools.minGas.thirds",
             "Thirds from 3" + thinSpace + "000 psi: turn at 2" + thinSpace +
                 "000 psi; halves: turn at 1" + thinSpace + "500 psi"},
            {"ru", imperial, "tools.gasAtDepth.ppO2.label", "ppO₂ на 100 фт"},
            {"ru", imperial, "tools.minGas.thirds",
             "Правило третей от 3" + thinSpace + "000 psi: разворот на 2" + thinSpace +
                 "000 psi; половина — на 1" + thinSpace + "500 psi"},
            {"en", metric, "tools.gasAtDepth.ppO2.label", "ppO₂ at 30 m"},
            {"en", metric, "tools.blend.check", "Adds up to 200 bar"},
            {"en", metric, "tools.minGas.thirds",
             "Thirds from 200 bar: turn at 134 bar; halves: turn at 100 bar"},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            session->kits().setUnits(c.units);
            ToolsView view(*session.store);
            view.resize(1100, 900);
            view.show();
            // Sets the depth in the unit of the case. The blend and thirds rows do not depend on
            // it and check the untouched defaults of those cards.
            type(view, "tools.gasAtDepth.depth", c.units == imperial ? "100" : "30");
            QVERIFY2(shown(view, c.label) == c.text,
                     qPrintable(QStringLiteral("%1 %2: %3")
                                    .arg(QString::fromLatin1(c.language),
                                         QString::fromLatin1(c.label), shown(view, c.label))));
        }
        // A change of units rewrites the line of the rule of thirds as well.
        Folders folders;
        Session session(folders);
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(metric);
        session->kits().setUnits(metric);
        ToolsView view(*session.store);
        view.show();
        session->kits().setUnits(imperial);
        // Tries again until the text has changed or the time runs out, because the page may
        // rewrite the line only after the event loop has run. The check for "bar" can follow
        // without waiting, as the new line is then in place.
        QTRY_VERIFY2(shown(view, "tools.minGas.thirds").contains("psi"),
                     qPrintable(shown(view, "tools.minGas.thirds")));
        QVERIFY(!shown(view, "tools.minGas.thirds").contains("bar"));
    }

    void theThirdsTurnIsThePlannersTurn() {
        // One turn for one fill: the card's thirds turn is the one the technical planner's gas
        // tab and a cave plan by thirds name, all taken up (134 bar of 200, never 133).
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            QString turn;
        };
        const QString thinSpace(QChar(0x202f));
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, "134 bar"},
            {"ru", ostrakel::UnitSystem::metric, QString::fromUtf8("134 бар")},
            {"en", ostrakel::UnitSystem::imperial, "2" + thinSpace + "000 psi"},
        };
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            session->kits().setUnits(c.units);
            ToolsView view(*session.store);
            view.show();
            // The fill follows the units in force, 200 bar or 3000 psi, so it has to be asked for
            // after they are set.
            const double fill = ToolsView::ratedBar();
            // A default cave plan turns by thirds. Its turn is formatted by the cave planner's own
            // function and then searched for in the other places, so a different rounding in any
            // of them would fail.
            const std::string turn =
                ostrakel::VizuFormat::turnPressure(ostrakel::VizuPlan{}.turnPressure(fill), fill) +
                " " + ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
            // Pins the shared figure to a known value first. Otherwise the places could agree with
            // each other on a wrong one.
            QCOMPARE(QString::fromStdString(turn), c.turn);
            const QString card = shown(view, "tools.minGas.thirds");
            QVERIFY2(card.contains(QString::fromStdString(turn)), qPrintable(card));
            // The sample's bottom cylinder holds the same round fill.
            const ostrakel::PlanInput& plan = session->tech();
            // Were the sample plan filled to another pressure, its turn would differ for a good
            // reason and the comparison below would mean nothing.
            QCOMPARE(plan.cylinders.front().startPressureBar, fill);
            const auto lines = GasView::openCircuitLines(plan, nullptr);
            QVERIFY(lines);
            QVERIFY2(lines->second.find(turn) != std::string::npos, lines->second.c_str());
        }
    }

    void untouchedFieldsStartOnTheRoundFiguresOfTheDiversUnits() {
        Folders folders;
        Session session(folders);
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        ToolsView view(*session.store);
        view.show();
        // Removes both kinds of grouping so the table can hold plain digits. A missing field gives
        // a text that equals none of the figures.
        const auto field = [&view](const char* stem) {
            auto* edit = view.findChild<QLineEdit*>(QString::fromLatin1(stem) + ".field");
            // The figure without its thousands grouping.
            return edit ? edit->text().remove(QLatin1Char(',')).remove(QChar(0x202f))
                        : QStringLiteral("<none %1>").arg(stem);
        };
        // The pairs are round in each system and mostly not conversions of each other: 50 bar
        // would be 725 psi but the field starts at 750, and 45 m would be 148 ft but it starts at
        // 150. Converting the metric defaults would therefore fail.
        const struct {
            const char* stem;
            const char* imperial;
            const char* metric;
        } cases[] = {
            {"tools.blend.startBar", "750", "50"},   {"tools.blend.targetBar", "3000", "200"},
            {"tools.topUp.startBar", "1450", "100"}, {"tools.topUp.final", "3000", "200"},
            {"tools.gasAtDepth.depth", "130", "40"}, {"tools.bestMix.end", "100", "30"},
            {"tools.minGas.depth", "150", "45"},     {"tools.minGas.to", "70", "21"},
        };
        for (const auto& c : cases) {
            QCOMPARE(field(c.stem), QString(c.imperial));
        }
        // A typed figure is the diver's: it stays through a change of units.
        type(view, "tools.blend.targetBar", "2500");
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        QCoreApplication::processEvents();
        for (const auto& c : cases) {
            // The typed field is left out here, because it must not fall back to its default of
            // 200. It is checked on its own below.
            if (QString(c.stem) != "tools.blend.targetBar") {
                QCOMPARE(field(c.stem), QString(c.metric));
            }
        }
        QCOMPARE(field("tools.blend.targetBar"), QString("172"));
        // The field shows 172 but the input still holds 2500 / 14.504 = 172.37 bar. Keeping the
        // unrounded value is what lets 2500 psi come back unchanged when the units are switched
        // again.
        QVERIFY(std::abs(view.inputs().targetBar - 2500 / ostrakel::Units::psiPerBar) < 1e-9);
    }

    void pricesOfABlend() {
        Folders folders;
        Session session(folders);
        ostrakel::GasPrices prices;
        // Only the fee is set, so the cost on the card is exactly the fee. The prices are stored
        // before the page is built, which then shows a cost instead of the line about missing
        // prices.
        prices.fillFee = 7;
        session->kits().setGasPrices(prices);
        ToolsView view(*session.store);
        view.show();
        QCOMPARE(shown(view, "tools.blend.cost"),
                 QString::fromStdString(ostrakel::I18n::text(1283, "7.00 EUR")));
        QVERIFY(!view.findChild<QLabel*>("tools.blend.drain"));
        QVERIFY(!red(view, "tools.blend.check"));
    }

    void theMinimumGasCardNamesItsOwnRate() {
        // The rule lines read "RMV 20 × 2": the card says the rate is its own field, so the
        // figure is not taken for the planners' deco rate of the Settings page.
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            Folders folders;
            Session session(folders);
            ostrakel::I18n::setLanguage(language);
            ToolsView view(*session.store);
            view.show();
            QCOMPARE(shown(view, "tools.minGas.rateSource"),
                     QString::fromStdString(ostrakel::I18n::text(28920)));
            type(view, "tools.minGas.sac", "17");
            // The figure has to move with the field. A text that merely quoted the default rate
            // would pass the check above but fail here.
            QVERIFY2(shown(view, "tools.minGas.rule").contains(QStringLiteral("17")), language);
            auto* source = view.findChild<QLabel*>(QStringLiteral("tools.minGas.rateSource"));
            auto* rule = view.findChild<QLabel*>(QStringLiteral("tools.minGas.rule"));
            QVERIFY(source && rule);
            // Both positions are mapped to the page, because the labels' own coordinates count
            // from their parents and might not be comparable. The source has to be read before the
            // rule that uses the figure.
            QVERIFY2(source->mapTo(&view, QPoint()).y() < rule->mapTo(&view, QPoint()).y(),
                     language);
        }
    }

    void buttonsWriteIntoThePlanners() {
        Folders folders;
        Session session(folders);
        // The session has to be at rest before the plan is copied, or later differences might not
        // come from the buttons.
        QVERIFY(session.settled());
        ToolsView view(*session.store);
        view.show();
        // A copy and not a reference, since the clicks below change the live plan and this is what
        // they are measured against.
        const auto before = session->tech();
        view.findChild<QPushButton*>("tools.bestMix.use")->click();
        QCOMPARE(session->tech().cylinders.front().gas, ostrakel::Gas(0.27, 0.20));
        // The mix goes into the first cylinder alone, and there it replaces the gas but not the
        // size of the cylinder.
        for (std::size_t i = 1; i < before.cylinders.size(); ++i) {
            QCOMPARE(session->tech().cylinders[i], before.cylinders[i]);
        }
        QCOMPARE(session->tech().cylinders.front().volumeL, before.cylinders.front().volumeL);
        QVERIFY(session->showUndoMessage());
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().cylinders.front().gas, before.cylinders.front().gas);

        // Kept as a number before the click, so that the undo can be checked for the recreational
        // planner as well.
        const double recBefore = session->recPlanner().rec().sac;
        view.findChild<QPushButton*>("tools.sac.use")->click();
        // The card measures 8.8 L/min and the planners take whole litres, hence 9. The deco rate
        // is left as it was, because the figure was measured as a bottom rate.
        QCOMPARE(session->tech().settings.sacBottom, 9.0);
        QCOMPARE(session->recPlanner().rec().sac, 9.0);
        QCOMPARE(session->tech().settings.sacDeco, before.settings.sacDeco);
        // Both planners changed at one press: the notice says so, names the rate as the card
        // beside it does and what each planner took, and Undo takes both back.
        QCOMPARE(session->message(), ostrakel::I18n::text(25801, "8.8", "9", "9"));
        QVERIFY(session->showUndoMessage());
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().settings.sacBottom, before.settings.sacBottom);
        QCOMPARE(session->recPlanner().rec().sac, recBefore);
        // An offer made since by another change takes back only that change.
        session->kits().takeToolRate(30);
        session->kits().useToolGas(ostrakel::Gas(0.32, 0));
        session->plans().undoPlanChange();
        // Undo took back the gas, the later change. If the earlier offer were still held, the rate
        // would have fallen back as well.
        QCOMPARE(session->tech().settings.sacBottom, 30.0);
        QCOMPARE(session->recPlanner().rec().sac, 30.0);

        // In any units and language the notice's measured figure is the card's, to the digit.
        const struct {
            ostrakel::UnitSystem units;
            const char* language;
        } shownIn[] = {{ostrakel::UnitSystem::imperial, "en"},
                       {ostrakel::UnitSystem::imperial, "ru"},
                       {ostrakel::UnitSystem::metric, "de"}};
        for (const auto& c : shownIn) {
            session->kits().changeLanguage(c.language);
            session->kits().setUnits(c.units);
            QCoreApplication::processEvents();
            // Read before the click, so the notice is compared with what the diver saw when
            // pressing.
            const QString card = shown(view, "tools.sac.rate");
            // Drops the first word and the space after it, leaving the figure with its unit.
            // Without any space the search gives -1, and adding 1 keeps the whole text.
            const QString figure = card.mid(card.indexOf(QLatin1Char(' ')) + 1);
            view.findChild<QPushButton*>("tools.sac.use")->click();
            const QString notice = QString::fromStdString(session->message());
            QVERIFY2(notice.contains(figure), qPrintable(card + " | " + notice));
            if (c.units == ostrakel::UnitSystem::imperial && QString(c.language) == "en") {
                // The planners keep the figure the card shows, as the notice says.
                const QString kept = QString::fromStdString(ostrakel::Units::format(
                    session->tech().settings.sacBottom, ostrakel::UnitQuantity::gasRate));
                QCOMPARE(kept, figure);
                // Once for the measured rate and once for each of the two planners, which here all
                // read the same.
                QCOMPARE(notice.count(figure), 3);
            }
        }
        session->kits().changeLanguage("en");
        session->kits().setUnits(ostrakel::UnitSystem::metric);

        // Whole litres, halves up, and never beyond each planner's range.
        struct Case {
            double measured;
            double tech;
            double rec;
        };
        // 63.7 rounds to 64 and is then held to 60 in the technical planner and 50 in the
        // recreational one. 4.2 rounds to 4 and is raised to the lower limit of 5. A value that is
        // not a number also ends at 5 and does not reach a plan.
        const Case cases[] = {
            {12.5, 13, 13}, {12.49, 12, 12}, {63.7, 60, 50}, {4.2, 5, 5}, {std::nan(""), 5, 5}};
        for (const Case& c : cases) {
            session->kits().takeToolRate(c.measured);
            QCOMPARE(session->tech().settings.sacBottom, c.tech);
            QCOMPARE(session->recPlanner().rec().sac, c.rec);
        }
    }
};

// Comes after the complete class, as does the .moc file included at the end: a class with Q_OBJECT
// defined in a source file needs its generated code in that same file.
TREVANOR_QT_MAIN(ToolsViewTest)
} // namespace trevanor::tests::tools_view_test
#include "tools_view_test.moc"
