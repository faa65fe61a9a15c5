// A guided result and its slate list one set of warnings: the same lines, in the same words,
// each once; a line of one output missing from the other reads as two plans.
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/guided/plan_slate_sheet.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/planner/results/bailout_view.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/docs/scenario_comparison.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace trevanor::tests::outputs_agree_slate_warnings_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::tests::ScopedUnits;

namespace {

/// The warning lines of the result screen, marks taken off, in the order drawn.
QStringList screenWarnings(QWidget& view) {
    QStringList out;
    for (const char* name : {"plan.gasShort", "plan.danger", "plan.gasTight", "plan.warning"}) {
        for (auto* label : view.findChildren<QLabel*>(QString::fromLatin1(name))) {
            if (!label->isVisibleTo(&view)) {
                continue;
            }
            QString text = label->text();
            for (const QString& mark : {QStringLiteral("\u203C "), QStringLiteral("\u26A0 ")}) {
                if (text.startsWith(mark)) {
                    text = text.mid(mark.size());
                }
            }
            out << text;
        }
    }
    return out;
}

/// The slate's warning lines (those opening with a grade mark), marks taken off.
QStringList slateWarnings(const std::string& slate) {
    QStringList out;
    for (const QString& line : q(slate).split(QLatin1Char('\n'))) {
        for (const QString& mark :
             {QStringLiteral("\u203C "), QStringLiteral("! "), QStringLiteral("\u00B7 ")}) {
            if (line.startsWith(mark)) {
                out << line.mid(mark.size());
            }
        }
    }
    return out;
}

} // namespace

class OutputsAgreeSlateWarningsTest : public QObject {
    Q_OBJECT

private slots:
    void theGuidedSlateListsTheWarningsOfItsScreen() {
        // A 60 m plan on a trimix past its MOD with one cylinder of far too little gas: the
        // screen named the MOD and the slate did not, the slate named the bar needed and the
        // cylinders while the screen gave that line to its shortage banner.
        struct Case {
            const char* name;
            ProvMode mode;
            std::vector<ostrakel::ManualGas> rows;
            QString expected; ///< a part of a line both must list
            std::function<ostrakel::TreeAnswers(ostrakel::TreeAnswers)> answers = {};
        };
        // The bailout's own warnings stood under its schedule on the slate, among the plan's on
        // the screen.
        const auto rebreather = [](ostrakel::TreeAnswers a) {
            a.diluent = "Tx 18/45";
            a.spDescentDepth = 12;
            a.spAscentDepth = 6;
            a.diluentVolumeL = 3;
            a.o2VolumeL = 3;
            a.o2Bar = 200;
            a.setpointHigh = 1.3;
            return a;
        };
        const Case cases[] = {
            {"trimix past its MOD, short",
             ProvMode::ocTech,
             {{"Tx 21/35", std::nullopt, 12.0, 1, 200}, {"EAN50", 21.0, 11.1, 1, 200}},
             QStringLiteral("MOD")},
            {"trimix with deco gases, short",
             ProvMode::ocTech,
             {{"Tx 19/43", std::nullopt, 12.0, 1, 200},
              {"EAN50", 21.0, 11.1, 1, 200},
              {"O2", 6.0, 7.0, 1, 200}},
             QString()},
            {"rebreather with a bailout too small",
             ProvMode::ccrTech,
             {{"Tx 18/45", std::nullopt, 11.1, 1, 200}, {"EAN50", 21.0, 11.1, 1, 200}},
             QString(),
             rebreather},
        };
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const char* language : {"en", "ru"}) {
                for (const Case& c : cases) {
                    LocaleGuard locale;
                    ostrakel::I18n::setLanguage(language);
                    const ScopedUnits scopedUnits(units);
                    const QString name =
                        QStringLiteral("%1 · %2 · %3").arg(c.name, language).arg(int(units));
                    Folders folders;
                    Session session(folders);
                    auto& vm = session.store->guided().duzedurid();
                    vm.selectMode(c.mode);
                    vm.edit(c.mode, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                        a.depth = 60;
                        a.time = 25;
                        return a;
                    });
                    if (c.answers) {
                        vm.edit(c.mode, ostrakel::ProvNode::dil, c.answers);
                    }
                    vm.selectBranch(c.mode, ostrakel::GasBranch::manual);
                    vm.setManual(c.mode, c.rows);
                    vm.computePlan(c.mode, true, false);
                    QVERIFY2(vm.tree(c.mode).summary, qPrintable(name));
                    bool ran = false;
                    vm.runAsync(c.mode, [&](std::optional<ostrakel::DuzeduridRun>) { ran = true; });
                    QVERIFY2(waitFor([&] { return ran; }), qPrintable(name));

                    PlanSummaryView view(*session.store, c.mode);
                    view.resize(700, 1400);
                    view.show();
                    QVERIFY2(waitFor([&] {
                                 return view.findChild<QWidget*>("plan.summary") != nullptr &&
                                        view.findChild<QPushButton*>("plan.slate") != nullptr;
                             }),
                             qPrintable(name));
                    const QStringList screen = screenWarnings(view);
                    QTest::mouseClick(view.findChild<QPushButton*>("plan.slate"), Qt::LeftButton);
                    auto* sheet = qobject_cast<PlanSlateSheet*>(view.slateSheet());
                    QVERIFY2(sheet, qPrintable(name));
                    const QStringList slate = slateWarnings(sheet->slateText());
                    const QString both =
                        name + QStringLiteral("\nscreen: ") + screen.join(QStringLiteral(" | ")) +
                        QStringLiteral("\nslate: ") + slate.join(QStringLiteral(" | "));
                    // The plan is short of gas: said on both, once.
                    QVERIFY2(view.findChild<QLabel*>("plan.gasShort"), qPrintable(both));
                    QVERIFY2(!screen.isEmpty(), qPrintable(both));
                    QCOMPARE(slate, screen);
                    if (!c.expected.isEmpty()) {
                        QVERIFY2(std::any_of(screen.begin(), screen.end(),
                                             [&](const QString& line) {
                                                 return line.contains(c.expected);
                                             }),
                                 qPrintable(both));
                    }
                    QCOMPARE(QSet<QString>(slate.begin(), slate.end()).size(), slate.size());
                    sheet->close();
                }
            }
        }
    }

    void aRecreationalSlateSaysTheNoStopLimitIsPassedAsItsScreenDoes() {
        // 40 minutes typed at 30 m: the screen's red banner said decompression is required,
        // the slate only listed the stops.
        for (const char* language : {"en", "ru"}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            QVERIFY(computed(*session.store, ProvMode::rec, 30, 40));
            PlanSummaryView view(*session.store, ProvMode::rec);
            view.resize(700, 1400);
            view.show();
            QVERIFY(waitFor([&] { return view.findChild<QLabel*>("plan.ndlOver") != nullptr; }));
            const QString banner = view.findChild<QLabel*>("plan.ndlOver")->text();
            QTest::mouseClick(view.findChild<QPushButton*>("plan.slate"), Qt::LeftButton);
            auto* sheet = qobject_cast<PlanSlateSheet*>(view.slateSheet());
            QVERIFY(sheet);
            QCOMPARE(slateWarnings(sheet->slateText()).count(banner), 1);
            sheet->close();
        }
    }

    void theTechnicalBailoutTabListsTheWarningsOfTheSlatesBailout() {
        // A rebreather at 50 m on an air bailout: the bailout's run names the air's density at
        // the bottom twice, as its bottom limit and as its row's; the slate's bailout part says
        // it once, the bailout tab said it twice.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        auto tree = ostrakel::Duzedurid::setManual(ostrakel::Duzedurid::newTree(ProvMode::ccrTech),
                                                   {{"Air", std::nullopt, 11.1, 2, 200}});
        tree.answers.branch = ostrakel::GasBranch::manual;
        tree.answers.depth = 50;
        tree.answers.time = 25;
        tree.answers.diluent = "Tx 18/45";
        ostrakel::DuzeduridContext context(
            ostrakel::Units::planningSettings({}, ostrakel::UnitSystem::metric),
            ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
        const auto run = ostrakel::DuzeduridMapper::run(tree, context);
        QVERIFY(run.bailout && !run.bailout->error);
        const auto once = ostrakel::ShownWarnings::once(run.bailout->warnings);
        // The fixture shows the fault: the run carries a line the outputs give way.
        QVERIFY(once.size() < run.bailout->warnings.size());

        Folders folders;
        Session session(folders);
        BailoutView view(*session.store);
        view.present(run.input, *run.bailout);
        QStringList tab;
        for (const auto* line : view.findChildren<SeverityLine*>()) {
            tab << line->text();
        }
        QStringList slate;
        const auto part = ostrakel::PlanFormatter::slateSchedule(
            *run.bailout, &run.input, ostrakel::GasRemaining::Scenario::bailout, &run.result);
        for (const auto& warning : once) {
            const std::string line =
                ostrakel::PlanFormatter::severityMark(warning.severity) + " " + warning.text;
            QVERIFY2(std::count(part.begin(), part.end(), line) == 1, line.c_str());
            // The comparison of the two cases stands in the bailout notes above the tabs.
            if (!ostrakel::MacIssues::isScenarioComparison(warning.text)) {
                slate << q(warning.text);
            }
        }
        QCOMPARE(tab, slate);
    }
};

TREVANOR_QT_MAIN(OutputsAgreeSlateWarningsTest)

} // namespace trevanor::tests::outputs_agree_slate_warnings_test

#include "outputs_agree_slate_warnings_test.moc"
