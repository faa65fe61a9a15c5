// One shortfall, one count of cylinders: the shortage banner, the gas-left line, the gas-set
// card and the cave what-if rows of a plan name the same cylinders to add, each saying what it
// counts, in metric and imperial, English and Russian.
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/output/outputs_agree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/guided/gas_left_block.hpp"
#include "trevanor/guided/plan_summary_text.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace trevanor::tests::cylinder_counts_agree_test {

using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using namespace outputs_agree_fixture;

/// The cylinders to add that a text names, in the language shown; absent without a count.
std::optional<int> moreIn(const QString& text, bool banner) {
    const bool ru = ostrakel::I18n::language() == "ru";
    const QRegularExpression pattern(ru ? (banner ? QStringLiteral("ещё (\\d+) баллон")
                                                  : QStringLiteral("это ещё (\\d+) баллон"))
                                        : (banner ? QStringLiteral("(\\d+) more cylinder")
                                                  : QStringLiteral("takes (\\d+) more cylinder")));
    const auto match = pattern.match(text);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

/// A count of cylinders that does not say whether it counts those to add or all of them.
bool unnamedCount(const QString& text) {
    const bool ru = ostrakel::I18n::language() == "ru";
    const QRegularExpression any(ru ? QStringLiteral("(\\d+) баллон")
                                    : QStringLiteral("(\\d+) cylinders?\\b"));
    const QRegularExpression named(
        ru ? QStringLiteral("(ещё|всего) (\\d+) баллон")
           : QStringLiteral("(\\d+) more cylinders?|(\\d+) cylinders?[^()]* in all"));
    return any.globalMatch(text).hasNext() && !named.match(text).hasMatch();
}

QStringList labels(const QWidget& root) {
    QStringList out;
    for (const auto* label : root.findChildren<QLabel*>()) {
        out << label->text();
    }
    return out;
}

struct Plan {
    const char* name;
    ostrakel::ModeTree tree;
};

/// Plans whose one bottom gas runs out by more than its fill: a guided cave line on 4 × 12 L
/// of EAN32 (the walked set), a technical open-circuit dive and a deep no-stop-mode dive.
std::vector<Plan> shortPlans() {
    ostrakel::ManualGas set{"EAN32", std::nullopt, 12.0, 4};
    set.role = "bottom";
    auto cave = guidedTree(ostrakel::ProvMode::vizu, {set}, 30, 30);
    cave.answers.routeOn = true;
    cave.answers.routeEntry = 6;
    cave.answers.routePenetration = 1000;
    auto tech = guidedTree(ostrakel::ProvMode::ocTech, {{"Air", std::nullopt, 12.0, 1}}, 40, 60);
    auto twin = guidedTree(ostrakel::ProvMode::ocTech, {{"EAN32", std::nullopt, 12.0, 2}}, 30, 90);
    return {{"guided cave 4 × 12 L", cave},
            {"technical open circuit 12 L", tech},
            {"technical open circuit twin 12 L", twin}};
}

struct Setting {
    const char* language;
    ostrakel::UnitSystem units;
};
constexpr Setting settings[] = {{"en", ostrakel::UnitSystem::metric},
                                {"ru", ostrakel::UnitSystem::metric},
                                {"en", ostrakel::UnitSystem::imperial}};

class CylinderCountsAgreeTest : public QObject {
    Q_OBJECT

private slots:
    // The walk read "12 more cylinders" on the banner beside "16 cylinders of 12 L" on the
    // gas-left line and "(2 cylinders)" on the set card, for one shortfall.
    void theBannerAndTheGasLeftLineNameOneCount() {
        for (const auto& plan : shortPlans()) {
            for (const auto& s : settings) {
                const ScopedUnits units(s.units);
                const ScopedLanguage language(s.language);
                const QString name =
                    QStringLiteral("%1 · %2 · %3").arg(plan.name, s.language).arg(int(s.units));
                const auto run = guidedRun(plan.tree, s.units);
                QVERIFY2(!run.result.error, qPrintable(name));
                const auto split = PlanSummaryText::shortageSplit(
                    run.summary, &run, ostrakel::PlanCodes::cylinderNames(plan.tree, run.input));
                QVERIFY2(split.need.size() == 1, qPrintable(name));
                const auto banner = moreIn(QString::fromStdString(split.need.front()), true);
                QVERIFY2(banner && *banner >= 1,
                         qPrintable(name + ": " + QString::fromStdString(split.need.front())));

                GasLeftBlock block;
                block.show(
                    run.input, run.result, ostrakel::GasRemaining::Scenario::plan,
                    [](const ostrakel::GasRemaining::Row&) { return std::string("Gas"); }, true);
                std::set<int> counts;
                for (const auto& text : labels(block)) {
                    QVERIFY2(!unnamedCount(text), qPrintable(name + ": " + text));
                    if (const auto n = moreIn(text, false)) {
                        counts.insert(*n);
                    }
                }
                QVERIFY2(counts == std::set<int>{*banner},
                         qPrintable(name + ": banner " + QString::number(*banner) + "\n" +
                                    labels(block).join('\n')));
            }
        }
    }

    // The no-stop result read "1 more cylinder needed" beside "(more than one fill: 2 cylinders
    // at 200 bar)": the same count said two ways.
    void aNoStopShortfallIsCountedAsItsBannerCountsIt() {
        for (const auto& s : settings) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(s.language);
            const ScopedUnits units(s.units);
            Folders folders;
            Session session(folders);
            const QString name = QStringLiteral("%1 · %2").arg(s.language).arg(int(s.units));
            // Long enough at 18 m that the recreational cylinder runs out.
            std::optional<ostrakel::DuzeduridRun> run;
            for (const double time : {45.0, 60.0, 80.0}) {
                run = computed(*session.store, ostrakel::ProvMode::rec, 18, time);
                QVERIFY2(run && !run->result.error, qPrintable(name));
                if (std::any_of(run->result.gasUsage.begin(), run->result.gasUsage.end(),
                                [](const auto& u) { return u.barRemaining < -0.5; })) {
                    break;
                }
            }
            const auto split =
                PlanSummaryText::shortageSplit(run->summary, &*run, ostrakel::PlanCodes::Names{});
            QVERIFY2(split.need.size() == 1, qPrintable(name));
            const auto banner = moreIn(QString::fromStdString(split.need.front()), true);
            QVERIFY2(banner, qPrintable(name + ": " + QString::fromStdString(split.need.front())));
            GasLeftBlock block;
            block.show(
                run->input, run->result, ostrakel::GasRemaining::Scenario::plan,
                [](const ostrakel::GasRemaining::Row&) { return std::string("Gas"); }, true);
            std::set<int> counts;
            for (const auto& text : labels(block)) {
                QVERIFY2(!unnamedCount(text), qPrintable(name + ": " + text));
                if (const auto n = moreIn(text, false)) {
                    counts.insert(*n);
                }
            }
            QVERIFY2(counts == std::set<int>{*banner},
                     qPrintable(name + ": banner " + QString::number(*banner) + "\n" +
                                labels(block).join('\n')));
        }
    }

    // The card of a proposed set counts its shortfall as the banner of the plan it proposes.
    void theSetCardCountsAsTheBannerOfItsPlan() {
        ostrakel::ManualGas set{"EAN32", std::nullopt, 12.0, 4};
        auto tree = guidedTree(ostrakel::ProvMode::vizu, {set}, 30, 30);
        tree.answers.branch = ostrakel::GasBranch::calc;
        tree.answers.routeOn = true;
        tree.answers.routeEntry = 6;
        tree.answers.routePenetration = 1000;
        std::size_t checked = 0;
        for (const auto& s : settings) {
            const ScopedUnits units(s.units);
            const ScopedLanguage language(s.language);
            ostrakel::DuzeduridContext context(
                ostrakel::Units::planningSettings({}, s.units),
                ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
            for (const auto& card : ostrakel::DuzeduridGasFork::calcCards(tree, context)) {
                const auto lowest = card.minEndBar();
                if (!lowest || *lowest > -card.lowestFill.bar - 0.5) {
                    continue;
                }
                const QString figure =
                    QString::fromStdString(ostrakel::GasWords::left(*lowest, card.lowestFill));
                const auto cardCount = moreIn(figure, false);
                QVERIFY2(cardCount, qPrintable(figure));
                auto picked = ostrakel::Duzedurid::setCalcPick(tree, card.pick);
                picked.answers.branch = ostrakel::GasBranch::calc;
                const auto run = ostrakel::DuzeduridMapper::run(picked, context);
                const auto split = PlanSummaryText::shortageSplit(
                    run.summary, &run, ostrakel::PlanCodes::cylinderNames(picked, run.input));
                QVERIFY2(!split.need.empty(), qPrintable(figure));
                std::set<int> banners;
                for (const auto& need : split.need) {
                    if (const auto n = moreIn(QString::fromStdString(need), true)) {
                        banners.insert(*n);
                    }
                }
                QVERIFY2(banners.contains(*cardCount),
                         qPrintable(figure + " / " + QString::fromStdString(split.need.front())));
                ++checked;
            }
        }
        QVERIFY(checked > 0);
    }

    // The what-if rows of a cave line, the donor's among them: every count names the cylinders
    // to add, and a smaller shortfall of the back gas never takes more, whatever reserve or floor
    // its row names (the walk read 204 bar short taking 6, 321 bar short taking 4).
    void whatIfCountsGrowWithTheShortfall() {
        for (const auto& s : settings) {
            const ScopedUnits units(s.units);
            const ScopedLanguage language(s.language);
            const auto run = caveRun(s.units, Extra::none, 2000);
            QVERIFY(run.vizu && !run.vizu->error);
            auto plan = run.input;
            plan.name = "Line";
            const auto table = ostrakel::VizuWhatIf::table(plan, &*run.vizu, std::nullopt);
            struct Need {
                double bar;
                int count;
                QString text;
            };
            std::vector<Need> needs;
            for (const auto& row : table.rows) {
                const auto back = ostrakel::VizuWhatIf::backText(row);
                for (const QString& text : {back ? QString::fromStdString(*back) : QString(),
                                            QString::fromStdString(row.reason)}) {
                    QVERIFY2(!unnamedCount(text), qPrintable(text));
                }
                if (back && row.backExitBar && *row.backExitBar < -0.5) {
                    if (const auto n = moreIn(QString::fromStdString(*back), false)) {
                        needs.push_back({-*row.backExitBar, *n, QString::fromStdString(*back)});
                    }
                }
            }
            QVERIFY2(needs.size() >= 2, s.language);
            for (const auto& a : needs) {
                for (const auto& b : needs) {
                    QVERIFY2(!(std::ceil(a.bar) < std::floor(b.bar) && a.count > b.count),
                             qPrintable(a.text + " / " + b.text));
                }
            }
        }
    }
};

TREVANOR_QT_MAIN(CylinderCountsAgreeTest)
} // namespace trevanor::tests::cylinder_counts_agree_test
#include "cylinder_counts_agree_test.moc"
