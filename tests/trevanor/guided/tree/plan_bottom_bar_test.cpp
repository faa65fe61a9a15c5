// The bar under the step list over a real guided model: what blocks the computation, the busy
// label of the computing mode, the quick road that stops at the gas step with its red row and
// one announcement, the road that reaches the plan, hand-entered cylinders not yet filled in,
// the recalculation with its plate, and the button that stays where it was pressed.
#include "tests/trevanor/guided/tree/tree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/guided/pane/screenshots.hpp"
#include "trevanor/guided/tree/plan_bottom_bar.hpp"
#include "trevanor/shell/notice_bar.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/guided/guided_texts.hpp"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace trevanor::tests::plan_bottom_bar_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace {

bool idle(TreeWorld& world) {
    return waitFor([&] { return !world.vm().computing().has_value(); });
}

} // namespace

class PlanBottomBarTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Screenshots::overrideForTests({}); }

    void depthAndTimeComeBeforeTheModelInTheHint() {
        TreeWorld world;
        auto page = openPage(world, ProvMode::rec);
        auto* fast = shown<QPushButton>(*page, "plan.fast");
        QVERIFY(fast && !fast->isEnabled());
        // The open step shows its depth and time: they are not what is missing.
        QCOMPARE(world.tree(ProvMode::rec).current, ProvNode::dt);
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint")->text(),
                 QString("A decompression model (GF) is needed"));
        world.vm().open(ProvMode::rec, ProvNode::gf);
        settle(*page);
        QVERIFY(!fast->isEnabled());
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint")->text(),
                 QString("Depth and time are needed"));
        world.vm().open(ProvMode::rec, ProvNode::dt);
        world.answerDt(ProvMode::rec);
        settle(*page);
        QVERIFY(!fast->isEnabled());
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint")->text(),
                 QString("A decompression model (GF) is needed"));
        world.vm().next(ProvMode::rec);
        settle(*page);
        QVERIFY(fast->isEnabled());
        QVERIFY(shown<QLabel>(*page, "plan.fastHint") == nullptr);
        QVERIFY(shown<QPushButton>(*page, "plan.recalc") == nullptr);
    }

    void theGasHintNamesOnlyButtonsTheGasStepShows() {
        // Each quoted name in the hint is the text of a button the diver sees on the step.
        static const QRegularExpression quoted(QStringLiteral("[“«„「]([^”»“」]+)[”»“」]"));
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            TreeWorld world;
            world.answerDt(ProvMode::ocTech);
            world.vm().next(ProvMode::ocTech);
            world.vm().next(ProvMode::ocTech);
            auto page = openPage(world, ProvMode::ocTech);
            QCOMPARE(world.tree(ProvMode::ocTech).current, ProvNode::gas);
            auto* hint = shown<QLabel>(*page, "plan.fastHint");
            QVERIFY2(hint, language);
            QStringList buttons;
            for (auto* button : page->findChildren<QPushButton*>()) {
                if (button->isVisibleTo(page.get())) {
                    buttons << button->text();
                }
            }
            int named = 0;
            for (const auto& match : quoted.globalMatch(hint->text())) {
                ++named;
                QVERIFY2(buttons.contains(match.captured(1)),
                         qPrintable(QStringLiteral("%1: %2 not among %3")
                                        .arg(language, match.captured(1), buttons.join(u'|'))));
            }
            QVERIFY2(named == 2, qPrintable(hint->text()));
        }
        ostrakel::I18n::setLanguage("en");
    }

    void anUntouchedBailoutStepIsPlannedByTheButtonAsByTheSteps() {
        // The button refused a rebreather plan whose bailout step was left to the planner,
        // while going on through the steps planned the proposed set: the button plans it too.
        const auto mode = ProvMode::ccrTech;
        TreeWorld world;
        world.answerDt(mode, 45, 25);
        world.vm().edit(mode, ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.diluent = "Tx 21/35";
            a.spDescentDepth = 12;
            a.spAscentDepth = 6;
            a.diluentVolumeL = 3;
            a.o2VolumeL = 3;
            a.o2Bar = 200;
            a.setpointHigh = 1.3;
            return a;
        });
        auto page = openPage(world, mode);
        for (int i = 0; i < 12 && world.tree(mode).current != ProvNode::gas; ++i) {
            world.vm().next(mode);
        }
        settle(*page);
        QCOMPARE(world.tree(mode).current, ProvNode::gas);
        QVERIFY(!world.tree(mode).answers.branch);
        auto* fast = shown<QPushButton>(*page, "plan.fast");
        QVERIFY(fast && fast->isEnabled());
        QVERIFY(shown<QLabel>(*page, "plan.fastHint") == nullptr);
        press(*page, "plan.fast");
        QVERIFY(idle(world));
        QVERIFY(waitFor([&] { return world.tree(mode).summary.has_value(); }));
        QVERIFY(!world.ctx.state().gasAsk.has_value());
        QCOMPARE(world.tree(mode).current, ProvNode::plan);
    }

    void anUnansweredRebreatherStepBlocksTheButtonWithItsReason() {
        // On the rebreather step with a question open, a press changed nothing on screen and the
        // step's own reason lay out of view: the button is off with the reason under it.
        const auto mode = ProvMode::ccrTech;
        TreeWorld world;
        world.answerDt(mode, 60, 25);
        auto page = openPage(world, mode);
        for (int i = 0; i < 12 && world.tree(mode).current != ProvNode::dil; ++i) {
            world.vm().next(mode);
        }
        settle(*page);
        QCOMPARE(world.tree(mode).current, ProvNode::dil);
        world.vm().edit(mode, ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.diluent = "Tx 18/45";
            a.setpointLow = 0.7;
            a.setpointHigh = 1.3;
            a.spDescentDepth = 12;
            a.spAscentDepth = std::nullopt;
            a.diluentVolumeL = 3;
            a.o2VolumeL = 3;
            a.o2Bar = 200;
            return a;
        });
        const auto step = ostrakel::PT::node(ProvNode::dil, true);
        struct Case {
            const char* name;
            std::optional<double> ascentSwitch;
            std::optional<int> reason;
        };
        const Case cases[] = {{"ascent switch unanswered", std::nullopt, 28860},
                              {"ascent switch below the descent switch", 15.0, 28861},
                              {"every question answered", 3.0, std::nullopt}};
        for (const Case& c : cases) {
            world.vm().edit(mode, ProvNode::dil, [&](ostrakel::TreeAnswers a) {
                a.spAscentDepth = c.ascentSwitch;
                return a;
            });
            settle(*page);
            QCOMPARE(world.tree(mode).current, ProvNode::dil);
            auto* fast = shown<QPushButton>(*page, "plan.fast");
            QVERIFY2(fast, c.name);
            auto* hint = page->findChild<QLabel*>(QStringLiteral("plan.fastHint"));
            QVERIFY2(hint, c.name);
            QCOMPARE(fast->isEnabled(), !c.reason.has_value());
            QCOMPARE(hint->isVisibleTo(page.get()), c.reason.has_value());
            if (c.reason) {
                QCOMPARE(hint->text(),
                         QString::fromStdString(ostrakel::I18n::text(*c.reason, step)));
            }
        }
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint"), nullptr);
        press(*page, "plan.fast");
        QVERIFY(idle(world));
        QVERIFY(waitFor([&] { return world.tree(mode).summary.has_value(); }));
    }

    void handEnteredCylindersNotFilledInBlockTheComputationInEveryLanguage() {
        TreeWorld world;
        world.answerDt(ProvMode::ocTech);
        world.vm().next(ProvMode::ocTech);
        auto page = openPage(world, ProvMode::ocTech);
        // Open at the gas step with no way of choosing taken, the button says what it waits for.
        world.vm().next(ProvMode::ocTech);
        settle(*page);
        QCOMPARE(world.tree(ProvMode::ocTech).current, ProvNode::gas);
        QVERIFY(!shown<QPushButton>(*page, "plan.fast")->isEnabled());
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint")->text(),
                 QString::fromStdString(VizuUxText::text("FAST_NEEDS_GAS")));
        world.vm().selectBranch(ProvMode::ocTech, ostrakel::GasBranch::manual);
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            page->redraw();
            settle(*page);
            auto* fast = shown<QPushButton>(*page, "plan.fast");
            QVERIFY2(fast && !fast->isEnabled(), language);
            auto* hint = shown<QLabel>(*page, "plan.fastHint");
            QVERIFY2(hint, language);
            QCOMPARE(hint->text(), QString::fromStdString(ostrakel::I18n::text(22101)));
        }
        ostrakel::I18n::setLanguage("en");
        page->redraw();
        settle(*page);
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint")->text(),
                 QString("Fill in the cylinders first"));
        world.vm().setManual(ProvMode::ocTech, {ostrakel::ManualGas{"Air", {}, 12.0, 1, 200}});
        settle(*page);
        QVERIFY(shown<QPushButton>(*page, "plan.fast")->isEnabled());
        QVERIFY(shown<QLabel>(*page, "plan.fastHint") == nullptr);
        press(*page, "plan.fast");
        QVERIFY(idle(world));
        QVERIFY(waitFor([&] { return world.tree(ProvMode::ocTech).summary.has_value(); }));
        QVERIFY(world.ctx.announcements().isEmpty());
    }

    // Cylinders already listed (as a seeded kit lists them) with no way of choosing taken: the
    // button waits only for what the list lacks, and plans the list as the road does.
    void listedCylindersWithNoChoiceTakenAreWhatTheButtonWaitsOn() {
        TreeWorld world;
        world.answerDt(ProvMode::ocTech);
        world.vm().next(ProvMode::ocTech);
        auto page = openPage(world, ProvMode::ocTech);
        world.vm().next(ProvMode::ocTech);
        settle(*page);
        QCOMPARE(world.tree(ProvMode::ocTech).current, ProvNode::gas);
        const auto list = [&](std::vector<ostrakel::ManualGas> rows) {
            world.vm().edit(ProvMode::ocTech, ProvNode::gas, [rows](ostrakel::TreeAnswers a) {
                a.branch.reset();
                return a.withMemory(ostrakel::GasBranch::manual, [rows](ostrakel::BranchMemory m) {
                    m.manual = rows;
                    return m;
                });
            });
            settle(*page);
            QVERIFY(!world.tree(ProvMode::ocTech).answers.branch);
        };
        list({ostrakel::ManualGas{"Air", {}, std::nullopt, 1, 200}});
        QVERIFY(!shown<QPushButton>(*page, "plan.fast")->isEnabled());
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint")->text(),
                 QString::fromStdString(ostrakel::I18n::text(22101)));
        list({ostrakel::ManualGas{"Air", {}, 12.0, 1, 200}});
        QVERIFY(shown<QPushButton>(*page, "plan.fast")->isEnabled());
        QVERIFY(shown<QLabel>(*page, "plan.fastHint") == nullptr);
        press(*page, "plan.fast");
        QVERIFY(idle(world));
        QVERIFY(waitFor([&] { return world.tree(ProvMode::ocTech).summary.has_value(); }));
        QVERIFY(world.ctx.announcements().isEmpty());
    }

    void onlyTheComputingModeShowsItsBusyLabel() {
        TreeWorld world;
        world.answerDt(ProvMode::rec);
        world.vm().next(ProvMode::rec);
        world.answerDt(ProvMode::ocTech);
        world.vm().next(ProvMode::ocTech);
        auto rec = openPage(world, ProvMode::rec);
        auto other = openPage(world, ProvMode::ocTech);
        press(*rec, "plan.fast");
        // The run's answer needs the event loop: until then the model computes for rec.
        QCOMPARE(world.vm().computing(), std::optional(ProvMode::rec));
        rec->redraw();
        other->redraw();
        QVERIFY(shown<QWidget>(*rec, "plan.computing") != nullptr);
        QVERIFY(!shown<QPushButton>(*rec, "plan.fast")->isEnabled());
        auto* plain = shown<QPushButton>(*other, "plan.fast");
        QVERIFY(shown<QWidget>(*other, "plan.computing") == nullptr);
        QVERIFY(!plain->isEnabled());
        QVERIFY(plain->text().contains("Calculate plan"));
        QVERIFY(idle(world));
        settle(*rec);
        // With a plan and nothing stale the button keeps its place, with nothing to compute.
        QVERIFY(world.tree(ProvMode::rec).summary.has_value());
        QVERIFY(rec->findChild<PlanBottomBar*>()->isVisibleTo(rec.get()));
        auto* done = shown<QPushButton>(*rec, "plan.fast");
        QVERIFY(done && !done->isEnabled());
        QVERIFY(shown<QWidget>(*rec, "plan.computing") == nullptr);
    }

    void theButtonStaysWherePressedWhenTheResultAndANoticeCome() {
        // Once the plan came the bar left the page: the step list and the window's notice bar
        // took its room under the pointer that had just pressed it.
        struct Case {
            const char* name;
            ProvMode mode;
            bool toPlan; ///< else the quick road stops at the gas step
        };
        const Case cases[] = {{"the plan reached", ProvMode::rec, true},
                              {"stopped at the gas step", ProvMode::ocTech, false}};
        for (const Case& c : cases) {
            TreeWorld world;
            world.answerDt(c.mode);
            world.vm().next(c.mode);
            QWidget over;
            auto* column = new QVBoxLayout(&over);
            column->setContentsMargins(0, 0, 0, 0);
            auto* page = new StepTreePage(world.ctx, c.mode, &over);
            column->addWidget(page);
            NoticeBar bar(*world.session.store, &over);
            over.resize(700, 560);
            over.show();
            QVERIFY(QTest::qWaitForWindowExposed(&over));
            settle(*page);
            auto* fast = shown<QPushButton>(*page, "plan.fast");
            QVERIFY2(fast && fast->isEnabled(), c.name);
            const QRect before(fast->mapToGlobal(QPoint(0, 0)), fast->size());
            bool said = false;
            const auto answered = [&] {
                const bool reached = c.toPlan ? world.tree(c.mode).summary.has_value()
                                              : world.ctx.state().gasAsk.has_value();
                if (world.vm().computing() || !reached || page->redrawPending()) {
                    return false;
                }
                if (!said) {
                    said = true;
                    world.session.store->sayAsGiven("Plan saved.");
                    bar.showNotice();
                }
                return bar.isVisible();
            };
            QVERIFY2(staysStill(
                         fast, [&] { QTest::mouseClick(fast, Qt::LeftButton); }, answered,
                         QString::fromLatin1(c.name)),
                     c.name);
            QVERIFY2(fast->isVisible(), c.name);
            QCOMPARE(QRect(fast->mapToGlobal(QPoint(0, 0)), fast->size()), before);
            // Nothing to compute: the plan is there, or the gases are to be chosen first.
            QVERIFY2(!fast->isEnabled(), c.name);
            const auto onPage = [&](QWidget* widget) {
                return QRect(widget->mapTo(&over, QPoint(0, 0)), widget->size());
            };
            QTRY_VERIFY2(!onPage(&bar).intersects(onPage(fast)), c.name);
        }
    }

    void theQuickRoadAsksForGasesOnceAndForgetsOnceThePlanIsReached() {
        TreeWorld world;
        world.answerDt(ProvMode::ocTech);
        world.vm().next(ProvMode::ocTech);
        auto page = openPage(world, ProvMode::ocTech);
        auto rec = openPage(world, ProvMode::rec);
        press(*page, "plan.fast");
        QVERIFY(idle(world));
        QVERIFY(waitFor([&] { return world.ctx.state().gasAsk.has_value(); }));
        settle(*page);
        // The road opened the hand entry with nothing listed: the announcement, the row and the
        // bar under it give the gas step's own reason.
        const QString needs = QString::fromStdString(ostrakel::I18n::text(22101));
        QCOMPARE(shown<QLabel>(*page, "plan.fastHint")->text(), needs);
        QCOMPARE(world.ctx.state().gasAsk, std::optional(ProvMode::ocTech));
        QCOMPARE(world.ctx.announcements(), QStringList{needs});
        QCOMPARE(tone(*page, ProvNode::gas), QString("red"));
        QCOMPARE(shown<QLabel>(*page, "plan.fastNeedsGas")->text(), needs);
        auto* mark = shown<QLabel>(*page, "plan.needsGasMark");
        QVERIFY(mark);
        QCOMPARE(mark->accessibleName(), needs);
        // Another mode's page never shows the question.
        settle(*rec);
        QVERIFY(shown<QLabel>(*rec, "plan.fastNeedsGas") == nullptr);

        world.vm().selectBranch(ProvMode::ocTech, ostrakel::GasBranch::calc);
        settle(*page);
        press(*page, "plan.fast");
        QVERIFY(idle(world));
        QVERIFY(waitFor([&] { return !world.ctx.state().gasAsk.has_value(); }));
        settle(*page);
        QCOMPARE(world.ctx.announcements().size(), 1);
        QVERIFY(world.tree(ProvMode::ocTech).summary.has_value());
        QVERIFY(shown<QLabel>(*page, "plan.fastNeedsGas") == nullptr);
        QCOMPARE(page->row(ProvNode::plan)->body(), StepRow::Body::summary);
    }

    // Pressed on the water step, Calculate planned on without the gas step's checks run there;
    // the road stops at the first step that blocks, opens it and says why in its own words, the
    // words its bar then gives; a gas the gas step lets through is planned as from there.
    void calculateFromTheWaterStepRunsTheChecksOfTheStepsAfterIt() {
        struct Case {
            const char* name;
            ProvMode mode;
            std::optional<std::vector<ostrakel::ManualGas>> rows; ///< listed, no way chosen
            std::optional<ProvNode> stops;                        ///< none: the plan is made
            std::string reason;
        };
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        const auto step = ostrakel::PT::node(ProvNode::dil, true);
        const Case cases[] = {
            {"no cylinder", ProvMode::ocTech, std::nullopt, ProvNode::gas,
             ostrakel::I18n::text(22101)},
            {"a cylinder without its size", ProvMode::ocTech,
             std::vector{ostrakel::ManualGas{"Air", {}, std::nullopt, 1, 200}}, ProvNode::gas,
             ostrakel::I18n::text(22101)},
            {"a rebreather step unanswered", ProvMode::ccrTech, std::nullopt, ProvNode::dil,
             ostrakel::I18n::text(28860, step)},
            {"a sound gas", ProvMode::ocTech,
             std::vector{ostrakel::ManualGas{"Tx 18/45", {}, 24.0, 1, 230}}, std::nullopt, ""},
            // Past its MOD the gas step warns and goes on: the plan is made, as from there.
            {"a gas past its MOD", ProvMode::ocTech,
             std::vector{ostrakel::ManualGas{"EAN32", {}, 24.0, 1, 230}}, std::nullopt, ""},
        };
        for (const Case& c : cases) {
            TreeWorld world;
            world.answerDt(c.mode, 50, 20);
            world.vm().next(c.mode);
            if (c.rows) {
                world.vm().edit(c.mode, ProvNode::gas, [&c](ostrakel::TreeAnswers a) {
                    a.branch.reset();
                    return a.withMemory(ostrakel::GasBranch::manual,
                                        [&c](ostrakel::BranchMemory m) {
                                            m.manual = *c.rows;
                                            return m;
                                        });
                });
            }
            auto page = openPage(world, c.mode);
            QCOMPARE(world.tree(c.mode).current, ProvNode::env);
            auto* fast = shown<QPushButton>(*page, "plan.fast");
            QVERIFY2(fast && fast->isEnabled(), c.name);
            press(*page, "plan.fast");
            QVERIFY2(idle(world), c.name);
            settle(*page);
            if (!c.stops) {
                QVERIFY2(waitFor([&] { return world.tree(c.mode).summary.has_value(); }), c.name);
                QVERIFY2(world.ctx.announcements().isEmpty(), c.name);
                continue;
            }
            const QString reason = QString::fromStdString(c.reason);
            QVERIFY2(waitFor([&] { return !world.ctx.announcements().isEmpty(); }), c.name);
            QVERIFY2(!world.tree(c.mode).summary, c.name);
            QCOMPARE(world.tree(c.mode).current, *c.stops);
            QCOMPARE(world.ctx.announcements(), QStringList{reason});
            auto* hint = shown<QLabel>(*page, "plan.fastHint");
            QVERIFY2(hint, c.name);
            QCOMPARE(hint->text(), reason);
            QVERIFY2(!shown<QPushButton>(*page, "plan.fast")->isEnabled(), c.name);
            if (c.stops == ProvNode::gas) {
                QCOMPARE(shown<QLabel>(*page, "plan.fastNeedsGas")->text(), reason);
            }
        }
    }

    void recalculationShowsWhatChangedUntilKeptOrRestored() {
        TreeWorld world;
        QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
        auto page = openPage(world, ProvMode::ocTech);
        const auto first = *world.tree(ProvMode::ocTech).summary;
        const auto deeper = [&] {
            world.vm().edit(ProvMode::ocTech, ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 36;
                return a;
            });
            settle(*page);
        };
        deeper();
        // A plan out of date asks to be recalculated even with its old plan present.
        QVERIFY(world.tree(ProvMode::ocTech).summary.has_value());
        QVERIFY(shown<QPushButton>(*page, "plan.fast") == nullptr);
        press(*page, "plan.recalc");
        QVERIFY(waitFor([&] { return world.vm().lastDiff().has_value(); }));
        settle(*page);
        QVERIFY(shown<QWidget>(*page, "plan.stale") == nullptr);
        QVERIFY(shown<QWidget>(*page, "plan.diff") != nullptr);
        QVERIFY(shown<QLabel>(*page, "plan.diffChanges")->text().contains("36"));
        QVERIFY(shown<QLabel>(*page, "plan.diffRuntime")->text().startsWith("Runtime "));
        QVERIFY(shown<QLabel>(*page, "plan.diffSecond")->text().startsWith("TTS "));
        QVERIFY(shown<QLabel>(*page, "plan.diffGas") != nullptr);
        // The difference belongs to this mode's plan: another mode's page leaves it alone.
        auto rec = openPage(world, ProvMode::rec);
        QVERIFY(shown<QWidget>(*rec, "plan.diff") == nullptr);

        press(*page, "plan.revert");
        settle(*page);
        QVERIFY(!world.vm().lastDiff());
        QVERIFY(shown<QWidget>(*page, "plan.diff") == nullptr);
        QCOMPARE(world.tree(ProvMode::ocTech).answers.depth, 30.0);
        QCOMPARE(*world.tree(ProvMode::ocTech).summary, first);

        deeper();
        press(*page, "plan.recalc");
        QVERIFY(waitFor([&] { return world.vm().lastDiff().has_value(); }));
        settle(*page);
        press(*page, "plan.keep");
        settle(*page);
        QVERIFY(shown<QWidget>(*page, "plan.diff") == nullptr);
        QCOMPARE(world.tree(ProvMode::ocTech).answers.depth, 36.0);
        QVERIFY(!(*world.tree(ProvMode::ocTech).summary == first));
    }
};

TREVANOR_QT_MAIN(PlanBottomBarTest)

} // namespace trevanor::tests::plan_bottom_bar_test

#include "plan_bottom_bar_test.moc"
