// The gas-left block: one entry per group of like cylinders, the group's title and volume
// left, and the reserve line coloured by what is left.
#include "guided_fixture.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/gas_left_block.hpp"

#include "ostrakel/deco/planning.hpp"

#include <QLabel>

namespace trevanor::tests::gas_left_block_test {

using namespace trevanor;
using namespace trevanor::tests;
using namespace planner_test;
namespace GR = ostrakel::GasRemaining;

namespace {

// Runs the real planner, then clears its error and swaps in the given usage. The test decides
// exactly what each cylinder gave, while the rest of the result stays as planned.
ostrakel::PlanResult resultWith(const ostrakel::PlanInput& p,
                                std::vector<ostrakel::GasUsage> usage) {
    auto result = ostrakel::Planning::plan(p);
    result.error.reset();
    result.gasUsage = std::move(usage);
    return result;
}

// The fifth argument is 200 less the bar used, so 230 bar used gives -30. That is how a test asks
// more of a cylinder than it holds.
ostrakel::GasUsage use(std::int64_t index, double litres, double bar) {
    return ostrakel::GasUsage(index, "gas", litres, bar, 200 - bar, true);
}

// findChildren matches the whole object name, and here only among direct children. Labels deeper
// in an entry, such as plan.gasLeft.title, are therefore not counted as entries.
QList<QWidget*> entries(GasLeftBlock& block, const QString& prefix) {
    QList<QWidget*> out;
    for (auto* w : block.findChildren<QWidget*>(prefix, Qt::FindDirectChildrenOnly)) {
        out << w;
    }
    return out;
}

} // namespace

class GasLeftBlockTest : public QObject {
    Q_OBJECT

private slots:
    void groupsTitlesAndReserveColours() {
        // The guard must be made before the language and units are set, because it reads the
        // values to put back when it is constructed.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        // The group volume is checked as 2400 below, which holds only with litres on display.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        auto p = plan({cylinder(ostrakel::Gas::air, ostrakel::GasRole::bottom),
                       cylinder(ostrakel::Gas::air, ostrakel::GasRole::bottom),
                       cylinder(ostrakel::Gas(0.5, 0), ostrakel::GasRole::deco, 7)},
                      {level(30, 20)});
        // A first run with almost no gas used reads the reserve that the code itself works out, so
        // the cases below need no fixed figure. Rows come one per cylinder, not per group, so
        // index 2 is the deco cylinder.
        const auto probe = GR::rows(
            p, resultWith(p, {use(0, 1, 0.1), use(1, 1, 0.1), use(2, 1, 0.1)}), GR::Scenario::plan);
        QCOMPARE(probe.size(), std::size_t{3});
        const double reserve = probe[2].reserveBar;
        struct Case {
            const char* name;
            double decoUsedBar;
            QColor colour;
            bool bold;
        };
        const QColor red(0xd0, 0x21, 0x1b);
        const QColor orange(0xd9, 0x6c, 0x00);
        GasLeftBlock block;
        // With 200 bar at the start, the first case leaves 20 bar more than the reserve and the
        // second 5 bar less. The third leaves 200 - 230 = -30 bar, which must turn red and not
        // just orange.
        const Case cases[] = {
            {"above the reserve", 200 - reserve - 20,
             block.palette().color(QPalette::PlaceholderText), false},
            {"into the reserve", 200 - reserve + 5, orange, true},
            {"more than it holds", 230, red, true},
        };
        for (const auto& c : cases) {
            // Litres are bar times cylinder size: 1200 L over 100 bar makes each bottom cylinder
            // 12 L, and the factor 7 matches the 7 L deco cylinder.
            const auto result = resultWith(p, {use(0, 1200, 100), use(1, 1200, 100),
                                               use(2, c.decoUsedBar * 7, c.decoUsedBar)});
            // The same block is shown again for each case, so the count of two entries below also
            // proves that show() replaces the earlier entries and does not add to them.
            block.show(p, result, GR::Scenario::plan, {}, false);
            QVERIFY2(!block.findChild<QLabel*>("plan.gasLeft.head"), c.name);
            const auto list = entries(block, "plan.gasLeft");
            QCOMPARE(list.size(), 2);
            const auto* title = list[0]->findChild<QLabel*>("plan.gasLeft.title");
            QVERIFY2(title->text().startsWith("2"), qPrintable(title->text()));
            const auto* groupLeft = list[0]->findChild<QLabel*>("plan.gasLeft.left");
            // Two cylinders of 12 L with 100 bar each left: 2,400 L in the group.
            QVERIFY2(groupLeft->text().contains("2400") || groupLeft->text().contains("2,400") ||
                         groupLeft->text().contains("2 400") ||
                         groupLeft->text().contains(QString::fromUtf8("2\u202F400")),
                     qPrintable(groupLeft->text()));
            const auto* decoTitle = list[1]->findChild<QLabel*>("plan.gasLeft.title");
            // The expected title is taken from the model's own default name for the row, so a
            // change of wording there does not break this test.
            QCOMPARE(decoTitle->text(),
                     q(GR::defaultName(p, GR::rows(p, result, GR::Scenario::plan)[2])));
            const auto* line = list[1]->findChild<QLabel*>("plan.gasLeft.reserve");
            // The first case expects the palette's placeholder colour and not a fixed one, so the
            // check holds under any theme.
            QVERIFY2(line->palette().color(QPalette::WindowText) == c.colour, c.name);
            QVERIFY2(line->font().bold() == c.bold, c.name);
        }
    }

    void emptyGroupLeftNeverBelowZeroAndBailoutHeading() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        auto p = plan({cylinder(ostrakel::Gas::air, ostrakel::GasRole::bottom),
                       cylinder(ostrakel::Gas::air, ostrakel::GasRole::bottom)},
                      {level(30, 20)});
        GasLeftBlock block;
        // Both 12 L cylinders give 230 bar, 2760 L each, out of 200 bar. Each is 30 bar short, so
        // a plain sum for the group would be negative.
        const auto result = resultWith(p, {use(0, 2760, 230), use(1, 2760, 230)});
        // The callback's name replaces the default title, and the last argument turns the heading
        // on; the test above passes false and expects no heading.
        block.show(
            p, result, GR::Scenario::plan, [](const GR::Row&) { return "Twin"; }, true);
        QVERIFY(block.findChild<QLabel*>("plan.gasLeft.head"));
        const auto list = entries(block, "plan.gasLeft");
        QCOMPARE(list.size(), 1);
        QVERIFY(list[0]->findChild<QLabel*>("plan.gasLeft.title")->text().contains("Twin"));
        const auto left = list[0]->findChild<QLabel*>("plan.gasLeft.left")->text();
        // Takes what follows the first separator. Without a separator this is empty, and the minus
        // checks would pass for nothing, hence the isEmpty test. Both the hyphen and the true
        // minus sign U+2212 are ruled out.
        const auto group = left.section(QStringLiteral(" · "), 1);
        QVERIFY2(!group.isEmpty() && !group.contains('-') && !group.contains(u'\u2212'),
                 qPrintable(left));
        // With no result the block hides and drops its entries, even though a heading is asked
        // for. One entry was there before, so the zero count shows it was removed.
        block.show(p, std::nullopt, GR::Scenario::plan, {}, true);
        QVERIFY(block.isHidden());
        QCOMPARE(block.entryCount(), 0);
    }
};

TREVANOR_QT_MAIN(GasLeftBlockTest)
} // namespace trevanor::tests::gas_left_block_test
#include "gas_left_block_test.moc"
