// The step page over a real guided model: the rows each mode lists with their markers, notes and
// bodies, the cave circuit and route, marks of a plan out of date, the header's actions, rows
// and an open editor kept across redraws, and the page in Russian and imperial units.
#include "tests/trevanor/guided/tree/tree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/editors/node_editor.hpp"
#include "trevanor/guided/pane/screenshots.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>

#include <cstdlib>
#include <map>

namespace trevanor::tests::step_tree_page_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

class StepTreePageTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Screenshots::overrideForTests({}); }

    void nextStaysUnderThePointerWhenTheOutOfDatePlateComes() {
        // After a result, a step opened again and typed into: the click on Next took the focus
        // from the field, the plate came above the steps and Next dropped from under the pointer.
        struct Case {
            const char* name;
            ProvMode mode;
            ProvNode node;
            const char* field;
            const char* typed;
            const char* language;
            /// The interface's font size; 0 keeps the platform's.
            double points;
        };
        // Languages of other scripts and other font sizes: a line's height is its font's.
        const Case cases[] = {
            {"recreational gas", ProvMode::rec, ProvNode::rgas, "plan.recGas", "EAN32", "en", 0},
            {"technical site", ProvMode::ocTech, ProvNode::site, "plan.site", "Quarry", "en", 0},
            {"technical site, Russian", ProvMode::ocTech, ProvNode::site, "plan.site", "Quarry",
             "ru", 0},
            {"recreational gas, Chinese", ProvMode::rec, ProvNode::rgas, "plan.recGas", "EAN32",
             "zh", 0},
            {"technical site, 11.5 pt", ProvMode::ocTech, ProvNode::site, "plan.site", "Quarry",
             "en", 11.5},
            {"recreational gas, 13 pt", ProvMode::rec, ProvNode::rgas, "plan.recGas", "EAN32", "en",
             13},
            {"technical site, Russian, 15 pt", ProvMode::ocTech, ProvNode::site, "plan.site",
             "Quarry", "ru", 15},
        };
        const QFont platformFont = QApplication::font();
        for (const auto& c : cases) {
            QFont font = platformFont;
            if (c.points > 0) {
                font.setPointSizeF(c.points);
            }
            QApplication::setFont(font);
            const auto keepFont = qScopeGuard([&] { QApplication::setFont(platformFont); });
            TreeWorld world;
            // After the world, which starts in English.
            const ostrakel::tests::ScopedLanguage language(c.language);
            QVERIFY2(computed(*world.session.store, c.mode, 18, 40), c.name);
            world.vm().open(c.mode, c.node);
            // Tall enough that the page does not scroll: nothing can make up for a plate.
            auto page = std::make_unique<StepTreePage>(world.ctx, c.mode);
            page->resize(900, 1400);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            settle(*page);
            QVERIFY2(shown<QWidget>(*page, "plan.stale") == nullptr, c.name);
            auto* field = shown<QLineEdit>(*page, QString::fromLatin1(c.field));
            QVERIFY2(field, c.name);
            const QPointer<QPushButton> next = shown<QPushButton>(*page, "plan.next");
            QVERIFY2(next, c.name);
            const QPoint at = next->rect().center();
            const QPoint before = next->mapToGlobal(at);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            QSignalSpy clicked(next, &QPushButton::clicked);
            QTest::mouseMove(next, at);
            QTest::mousePress(next, Qt::LeftButton, {}, at);
            QVERIFY2(waitFor([&] {
                         return !page->redrawPending() && shown<QWidget>(*page, "plan.stale");
                     }),
                     c.name);
            settle(*page);
            QVERIFY2(next, c.name);
            // Next is where it was to the pixel once the plate's lines are laid out (a busy
            // machine may deliver them in more than one pass): the room kept is the plate's own
            // height.
            QTRY_VERIFY2(next->mapToGlobal(at) == before,
                         qPrintable(QStringLiteral("%1: Next moved from y %2 to %3")
                                        .arg(QString::fromLatin1(c.name))
                                        .arg(before.y())
                                        .arg(next->mapToGlobal(at).y())));
            QTest::mouseRelease(next, Qt::LeftButton, {}, at);
            QCOMPARE(clicked.count(), 1);
        }
    }

    void theFirstCalculationMovesNoStepAboveTheOpenOne() {
        // The room for the out-of-date plate came with the first plan and pushed every step,
        // pencil and button of the list down by its height.
        struct Case {
            const char* name;
            ProvMode mode;
            const char* language;
        };
        const Case cases[] = {
            {"recreational", ProvMode::rec, "en"},
            {"recreational, Russian", ProvMode::rec, "ru"},
            {"technical", ProvMode::ocTech, "en"},
            {"technical, Russian", ProvMode::ocTech, "ru"},
        };
        for (const auto& c : cases) {
            TreeWorld world;
            // After the world, which starts in English.
            const ostrakel::tests::ScopedLanguage language(c.language);
            world.answerDt(c.mode, 30, 20);
            // A technical plan asks for its gases; the planner's choice lets it be planned.
            world.vm().edit(c.mode, ProvNode::gas, [](ostrakel::TreeAnswers a) {
                a.branch = ostrakel::GasBranch::calc;
                return a;
            });
            auto page = openPage(world, c.mode);
            const auto ready = [&] {
                auto* fast = shown<QPushButton>(*page, "plan.fast");
                return fast != nullptr && fast->isEnabled();
            };
            // On through the steps the defaults answer, to the first the button plans from.
            for (int i = 0; i < 12 && !ready(); ++i) {
                world.vm().next(c.mode);
                settle(*page);
            }
            QVERIFY2(ready(), c.name);
            QVERIFY2(!world.tree(c.mode).summary, c.name);
            settleLayouts();
            // Each row and each named part of it (marker, pencil, value), by where it is drawn.
            const auto places = [&] {
                std::map<QString, QPoint> out;
                for (auto* row : page->findChildren<StepRow*>()) {
                    if (row->objectName().isEmpty() || !row->isVisible()) {
                        continue;
                    }
                    out[row->objectName()] = row->mapToGlobal(QPoint(0, 0));
                    for (auto* part : row->findChildren<QWidget*>()) {
                        if (!part->objectName().isEmpty() && part->isVisible()) {
                            out[row->objectName() + "/" + part->objectName()] =
                                part->mapToGlobal(QPoint(0, 0));
                        }
                    }
                }
                return out;
            };
            // The plan answers the step open for editing and closes it: the steps below close
            // up by its height, as they must. The steps down to it, and its own line, stay.
            int openAt = -1;
            for (auto* row : page->findChildren<StepRow*>()) {
                if (row->isVisible() && row->body() == StepRow::Body::editor) {
                    openAt = row->mapToGlobal(QPoint(0, 0)).y();
                }
            }
            QVERIFY2(openAt >= 0, c.name);
            const auto before = places();
            press(*page, "plan.fast");
            QVERIFY2(waitFor([&] {
                         return world.tree(c.mode).summary.has_value() && !world.vm().computing() &&
                                !page->redrawPending();
                     }),
                     c.name);
            settle(*page);
            settleLayouts();
            const auto after = places();
            int compared = 0;
            for (const auto& [what, at] : before) {
                const auto now = after.find(what);
                const auto row = before.find(what.section(QLatin1Char('/'), 0, 0));
                if (now == after.end() || row->second.y() > openAt) {
                    continue;
                }
                ++compared;
                QVERIFY2(now->second == at,
                         qPrintable(QStringLiteral("%1: %2 moved from y %3 to %4")
                                        .arg(QString::fromLatin1(c.name), what)
                                        .arg(at.y())
                                        .arg(now->second.y())));
            }
            // The mode chooser, depth and time and the open step at least.
            QVERIFY2(compared >= 3, c.name);
        }
    }

    void eachModeListsItsStepsAndMarksTheOpenOne() {
        TreeWorld world;
        using N = ProvNode;
        const struct {
            ProvMode mode;
            std::vector<ProvNode> steps;
        } cases[] = {
            {ProvMode::rec, {N::mode, N::dt, N::gf, N::env, N::rgas, N::site, N::plan}},
            {ProvMode::ocTech,
             {N::mode, N::dt, N::gf, N::env, N::gas, N::team, N::opts, N::site, N::plan}},
            {ProvMode::ccrTech,
             {N::mode, N::dt, N::gf, N::env, N::dil, N::gas, N::opts, N::site, N::plan}},
            {ProvMode::vizu,
             {N::mode, N::dt, N::gf, N::env, N::rule, N::gas, N::team, N::opts, N::site, N::plan}},
        };
        for (const auto& c : cases) {
            const QByteArray which(std::string(ostrakel::rawValue(c.mode)).c_str());
            auto page = openPage(world, c.mode);
            QVERIFY2(listed(*page) == c.steps, which);
            QCOMPARE(tone(*page, N::mode), QString("green"));
            QCOMPARE(tone(*page, N::dt), QString("blue"));
            QCOMPARE(tone(*page, N::plan), QString("secondary"));
            // Only the last row ends its line; future rows are dashed and dimmed.
            for (auto node : c.steps) {
                auto* marker = page->findChild<QWidget*>("plan.marker." + raw(node));
                QVERIFY2(marker->property("last").toBool() == (node == N::plan), which);
                const bool future = node != N::mode && node != N::dt;
                QVERIFY2(marker->property("future").toBool() == future, which);
                QVERIFY2((page->row(node)->graphicsEffect() != nullptr) == future, which);
            }
            // The open step carries its editor; the mode step its title; future ones nothing.
            QVERIFY(page->row(N::dt)->findChild<NodeEditor*>());
            QCOMPARE(shown<QLabel>(*page, "plan.value.mode")->text(),
                     QString::fromStdString(ostrakel::PT::mode(c.mode)));
            QCOMPARE(page->row(N::gf)->body(), StepRow::Body::none);
            QVERIFY(shown<QLabel>(*page, "plan.fastNeedsGas") == nullptr);
        }
    }

    void aBailoutStepLeftToThePlannerNamesTheSetThePlanTook() {
        // The bailout step passed with nothing picked read "—" in green, while the result
        // planned bailout on cylinders the diver never saw named.
        TreeWorld world;
        const auto mode = ProvMode::ccrTech;
        world.answerDt(mode, 60, 25);
        auto& vm = world.vm();
        vm.edit(mode, ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.diluent = "Tx 18/45";
            a.setpointLow = 0.7;
            a.setpointHigh = 1.3;
            a.spDescentDepth = 10;
            a.spAscentDepth = 6;
            a.diluentVolumeL = 3;
            a.o2VolumeL = 2;
            a.o2Bar = 200;
            return a;
        });
        for (int i = 0; i < 12 && world.tree(mode).current != ProvNode::plan; ++i) {
            vm.next(mode);
        }
        QCOMPARE(world.tree(mode).current, ProvNode::plan);
        QVERIFY(ostrakel::NodeValue::proposes(world.tree(mode)));
        vm.computePlan(mode, false, false);
        QVERIFY(world.tree(mode).summary);
        auto page = openPage(world, mode);
        const QString proposed =
            QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{28421}, ""));
        QTRY_VERIFY_WITH_TIMEOUT(
            shown<QLabel>(*page, "plan.value.gas") &&
                shown<QLabel>(*page, "plan.value.gas")->text().startsWith(proposed),
            workBoundMs);
        const QString step = shown<QLabel>(*page, "plan.value.gas")->text();
        const auto run = vm.cachedRun(mode);
        QVERIFY(run && run->bailout && !run->bailout->error);
        // The step names each cylinder the bailout plan takes, as the result names it.
        int named = 0;
        for (const auto& cylinder : run->input.cylinders) {
            if (cylinder.role == ostrakel::GasRole::bailout) {
                const auto label =
                    QString::fromStdString(ostrakel::CylinderLabels::label(cylinder));
                QVERIFY2(step.contains(label), qPrintable(label + " / " + step));
                ++named;
            }
        }
        QVERIFY(named > 0);
        // And the result's gas left after bailout names the same cylinders.
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChildren<QLabel*>("plan.bailoutGas.title").isEmpty(),
                                 workBoundMs);
        QStringList titles;
        for (auto* title : page->findChildren<QLabel*>("plan.bailoutGas.title")) {
            titles << title->text();
        }
        for (const auto& cylinder : run->input.cylinders) {
            if (cylinder.role == ostrakel::GasRole::bailout) {
                const auto label =
                    QString::fromStdString(ostrakel::CylinderLabels::label(cylinder));
                QVERIFY2(titles.filter(label).size() == 1, qPrintable(titles.join(" | ")));
            }
        }
    }

    void theFoldedTeamStepOffersTheTeamAndNothingElse() {
        TreeWorld world;
        auto page = openPage(world, ProvMode::ocTech);
        auto* team = page->row(ProvNode::team);
        QCOMPARE(team->body(), StepRow::Body::addTeam);
        const auto texts = [&] {
            QStringList all;
            for (auto* label : team->findChildren<QLabel*>()) {
                if (label->isVisibleTo(team)) {
                    all << label->text();
                }
            }
            return all;
        };
        QVERIFY(texts().contains("optional"));
        // Its title does nothing while folded.
        press(*page, "plan.node.team");
        QCOMPARE(world.tree(ProvMode::ocTech).current, ProvNode::dt);
        press(*page, "plan.addTeam");
        settle(*page);
        const auto tree = world.tree(ProvMode::ocTech);
        QCOMPARE(tree.current, ProvNode::team);
        QVERIFY(tree.answers.teamOn);
        QCOMPARE(team->body(), StepRow::Body::editor);
        QCOMPARE(tone(*page, ProvNode::team), QString("blue"));
        QVERIFY(texts().contains("optional"));
    }

    void theCaveTreeSwitchesItsCircuitAndAddsItsRoute() {
        TreeWorld world;
        auto page = openPage(world, ProvMode::vizu);
        QCOMPARE(listed(*page).size(), std::size_t(10));
        // No route offer while depth and time is the open step.
        QVERIFY(shown<QPushButton>(*page, "plan.addRoute") == nullptr);
        world.answerDt(ProvMode::vizu);
        settle(*page);
        QVERIFY(shown<QPushButton>(*page, "plan.addRoute") != nullptr);
        QVERIFY(shown<QAbstractButton>(*page, "plan.circuit.0")->isChecked());

        press(*page, "plan.circuit.1");
        settle(*page);
        QCOMPARE(world.tree(ProvMode::vizu).answers.circuit, ostrakel::ProvCircuit::ccr);
        QTRY_COMPARE(listed(*page).size(), std::size_t(11));
        auto steps = listed(*page);
        QCOMPARE(steps[4], ProvNode::dil);
        QCOMPARE(steps[3], ProvNode::env);
        QVERIFY(shown<QAbstractButton>(*page, "plan.circuit.1")->isChecked());

        const int made = page->rowsMade();
        press(*page, "plan.addRoute");
        settle(*page);
        steps = listed(*page);
        QCOMPARE(steps.size(), std::size_t(12));
        QCOMPARE(steps[2], ProvNode::route);
        QVERIFY(shown<QPushButton>(*page, "plan.addRoute") == nullptr);
        // A longer list makes only the new row.
        QCOMPARE(page->rowsMade(), made + 1);
    }

    void aChangedPlanMarksTheEditedStepAndTheLaterOnesThatChanged() {
        TreeWorld world;
        auto& vm = world.vm();
        vm.edit(ProvMode::ocTech, ProvNode::site, [](ostrakel::TreeAnswers a) {
            a.site = "Quarry";
            a.water = "fresh";
            return a;
        });
        QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
        auto page = openPage(world, ProvMode::ocTech);
        QVERIFY(shown<QWidget>(*page, "plan.stale") == nullptr);
        QCOMPARE(page->row(ProvNode::plan)->body(), StepRow::Body::summary);
        QCOMPARE(tone(*page, ProvNode::gf), QString("green"));

        vm.edit(ProvMode::ocTech, ProvNode::gf, [](ostrakel::TreeAnswers a) {
            a.gfLow = 40;
            return a;
        });
        settle(*page);
        QCOMPARE(tone(*page, ProvNode::mode), QString("green"));
        QCOMPARE(tone(*page, ProvNode::dt), QString("green"));
        QCOMPARE(tone(*page, ProvNode::gf), QString("orange"));
        QCOMPARE(shown<QLabel>(*page, "plan.note.gf")->text(), QString("changed"));
        QVERIFY(shown<QLabel>(*page, "plan.note.dt") == nullptr);
        // Later steps whose own answers did not move are not marked: only the GF changed.
        for (auto node : {ProvNode::env, ProvNode::gas, ProvNode::opts, ProvNode::site}) {
            QCOMPARE(tone(*page, node), QString("green"));
            QVERIFY(shown<QLabel>(*page, "plan.note." + raw(node)) == nullptr);
        }
        vm.edit(ProvMode::ocTech, ProvNode::site, [](ostrakel::TreeAnswers a) {
            a.site = "Reef";
            return a;
        });
        settle(*page);
        QCOMPARE(tone(*page, ProvNode::site), QString("yellow"));
        QCOMPARE(shown<QLabel>(*page, "plan.note.site")->text(),
                 QString("changed — the plan is out of date"));
        QCOMPARE(tone(*page, ProvNode::gas), QString("green"));
        // The plan result stays in the plan row while it is out of date.
        QCOMPARE(page->row(ProvNode::plan)->body(), StepRow::Body::summary);
        QVERIFY(shown<QWidget>(*page, "plan.stale") != nullptr);
        QVERIFY(shown<QLabel>(*page, "plan.staleChanges")->text().contains("40"));

        press(*page, "plan.undoEdit");
        settle(*page);
        QVERIFY(!world.tree(ProvMode::ocTech).stale);
        QVERIFY(shown<QWidget>(*page, "plan.stale") == nullptr);
        QCOMPARE(tone(*page, ProvNode::gf), QString("green"));
        QVERIFY(shown<QLabel>(*page, "plan.note.gf") == nullptr);
    }

    void filledSiteAndWaterWithoutAnswersWarnInOrange() {
        TreeWorld world;
        const struct {
            const char* name;
            std::optional<std::string> site;
            std::optional<std::string> water;
            const char* siteTone;
            const char* envTone;
        } cases[] = {
            {"no site, no water", std::nullopt, std::nullopt, "orange", "orange"},
            {"empty site", std::string(), std::string("salt"), "orange", "green"},
            {"named site", std::string("Blue Hole"), std::string("salt"), "green", "green"},
            // A water the planner cannot read stops the plan: its step is not complete.
            {"unreadable water", std::string("Blue Hole"), std::string("sea"), "green", "red"},
        };
        for (const auto& c : cases) {
            world.vm().update(ProvMode::rec, [&](ostrakel::ModeTree t) {
                t.answers.site = c.site;
                t.answers.water = c.water;
                t.filled.insert(ProvNode::site);
                t.filled.insert(ProvNode::env);
                t.current = ProvNode::gf;
                return t;
            });
            auto page = openPage(world, ProvMode::rec);
            QVERIFY2(tone(*page, ProvNode::site) == c.siteTone, c.name);
            QVERIFY2(tone(*page, ProvNode::env) == c.envTone, c.name);
            const QString value = shown<QLabel>(*page, "plan.value.site")->text();
            const QString expected = !c.site ? QString("\u2014") : QString::fromStdString(*c.site);
            QVERIFY2(value == expected, c.name);
        }
    }

    // A ppO₂ over the limit is the gas step's warning: its own marker shows it, no other step's.
    void theGasStepsMarkerCarriesItsCylindersWarning() {
        TreeWorld world;
        const struct {
            const char* name;
            const char* gas;
            const char* gasTone;
        } cases[] = {
            {"air at 60 m", "Air", "orange"},
            {"trimix within its limit", "Tx18/45", "green"},
        };
        for (const auto& c : cases) {
            world.vm().update(ProvMode::ocTech, [&](ostrakel::ModeTree t) {
                t.answers.depth = 60;
                t.answers.time = 20;
                t.answers.water = "salt";
                t.answers.branch.reset();
                t.answers = t.answers.withMemory(
                    ostrakel::GasBranch::manual, [&](ostrakel::BranchMemory m) {
                        m.manual = std::vector<ostrakel::ManualGas>{{c.gas, {}, 12.0, 1, 200}};
                        return m;
                    });
                for (const auto node :
                     {ProvNode::mode, ProvNode::dt, ProvNode::gf, ProvNode::env, ProvNode::gas}) {
                    t.filled.insert(node);
                }
                t.current = ProvNode::plan;
                return t;
            });
            auto page = openPage(world, ProvMode::ocTech);
            QVERIFY2(tone(*page, ProvNode::gas) == c.gasTone, c.name);
            QVERIFY2(tone(*page, ProvNode::env) == QString("green"), c.name);
            QVERIFY2(tone(*page, ProvNode::dt) == QString("green"), c.name);
        }
    }

    void theHeaderLeadsBackPicksModesAndOpensSteps() {
        TreeWorld world;
        world.ctx.update([](PlanTabState& s) {
            s.started = true;
            s.menuOff = true;
        });
        world.answerDt(ProvMode::ocTech);
        auto page = openPage(world, ProvMode::ocTech);
        QVERIFY(shown<QAbstractButton>(*page, "plan.modeSwitch.1")->isChecked());
        QCOMPARE(shown<QPushButton>(*page, "plan.tree.back")->text().contains("Back"), true);
        QVERIFY(shown<QWidget>(*page, "plan.circuit") == nullptr);

        press(*page, "plan.node.dt");
        QCOMPARE(world.tree(ProvMode::ocTech).current, ProvNode::dt);
        press(*page, "plan.node.mode");
        QVERIFY(world.ctx.state().showModes);
        press(*page, "plan.modeSwitch.3");
        QCOMPARE(world.vm().activeMode(), std::optional(ProvMode::vizu));
        press(*page, "plan.tree.back");
        QVERIFY(!world.ctx.state().started);
        QVERIFY(!world.ctx.state().menuOff);

        // A screenshot run has no way back.
        Screenshots::overrideForTests("provoc");
        StepTreePage still(world.ctx, ProvMode::ocTech);
        QVERIFY(still.findChild<QWidget*>("plan.tree.back") == nullptr);
        Screenshots::overrideForTests({});
    }

    void aKindSwitchKeepsEachKindsAnswersAndAsksNothing() {
        // Each kind holds its own interview: switching loses nothing, so there is nothing to
        // ask before it.
        TreeWorld world;
        world.answerDt(ProvMode::ocTech, 45, 30);
        world.vm().next(ProvMode::ocTech);
        const auto tech = world.tree(ProvMode::ocTech);
        auto page = openPage(world, ProvMode::ocTech);
        press(*page, "plan.modeSwitch.0");
        QCOMPARE(world.vm().activeMode(), std::optional(ProvMode::rec));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        world.answerDt(ProvMode::rec, 18, 40);
        auto rec = openPage(world, ProvMode::rec);
        press(*rec, "plan.modeSwitch.1");
        QCOMPARE(world.vm().activeMode(), std::optional(ProvMode::ocTech));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const auto back = world.tree(ProvMode::ocTech);
        QCOMPARE(back.answers.depth, 45.0);
        QCOMPARE(back.answers.time, 30.0);
        QVERIFY(back.filled == tech.filled);
        QCOMPARE(back.current, tech.current);
        QCOMPARE(world.tree(ProvMode::rec).answers.depth, 18.0);
        QCOMPARE(world.tree(ProvMode::rec).answers.time, 40.0);
    }

    void redrawsAreGatheredAndKeepRowsAndTheOpenEditorsFocus() {
        TreeWorld world;
        auto page = openPage(world, ProvMode::rec);
        auto* editor = page->row(ProvNode::dt)->findChild<NodeEditor*>();
        QVERIFY(editor);
        // The editor's own field when it has one, else the editor itself.
        QWidget* focused = editor->findChild<QLineEdit*>();
        if (!focused) {
            focused = editor;
            editor->setFocusPolicy(Qt::StrongFocus);
        }
        QApplication::setActiveWindow(page.get());
        focused->setFocus();
        QVERIFY(waitFor([&] { return focused->hasFocus(); }));
        const int made = page->rowsMade();
        const int before = page->redraws();
        for (double depth : {12.0, 13.0, 14.0}) {
            world.vm().edit(ProvMode::rec, ProvNode::dt, [depth](ostrakel::TreeAnswers a) {
                a.depth = depth;
                return a;
            });
        }
        settle(*page);
        QCOMPARE(page->redraws(), before + 1);
        QCOMPARE(page->rowsMade(), made);
        QCOMPARE(page->row(ProvNode::dt)->findChild<NodeEditor*>(), editor);
        QVERIFY(focused->hasFocus());
        // Moving on hands the editor to the next step.
        world.vm().next(ProvMode::rec);
        settle(*page);
        QCOMPARE(page->row(ProvNode::dt)->body(), StepRow::Body::value);
        QVERIFY(page->row(ProvNode::gf)->findChild<NodeEditor*>());
        QCOMPARE(page->rowsMade(), made);
    }

    // "Next" closes the step it sits in: the focus goes to the next step's first control in
    // Tab order, never back to the header or out of the page.
    void nextHandsTheFocusToTheNextStepsFirstControl() {
        TreeWorld world;
        auto page = openPage(world, ProvMode::rec);
        QApplication::setActiveWindow(page.get());
        QVERIFY(waitFor([&] { return page->isActiveWindow(); }));
        for (const auto& [from, to] :
             {std::pair{ProvNode::dt, ProvNode::gf}, std::pair{ProvNode::gf, ProvNode::env}}) {
            auto* next = shown<QPushButton>(*page->row(from), "plan.next");
            QVERIFY2(next && next->isEnabled(), qPrintable(raw(from)));
            next->setFocus(Qt::TabFocusReason);
            QVERIFY(waitFor([&] { return next->hasFocus(); }));
            QTest::keyClick(next, Qt::Key_Space);
            settle(*page);
            QCOMPARE(world.tree(ProvMode::rec).current, to);
            auto* editor = page->row(to)->findChild<NodeEditor*>();
            QVERIFY2(editor, qPrintable(raw(to)));
            QVERIFY2(
                waitFor([&] {
                    auto* focus = QApplication::focusWidget();
                    return focus != nullptr && editor->isAncestorOf(focus);
                }),
                qPrintable(raw(to) + " focus: " +
                           (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                        : QStringLiteral("none"))));
            // The first of the step's controls a Tab reaches, not one further on.
            QWidget* first = editor;
            do {
                first = first->nextInFocusChain();
            } while (first != editor &&
                     !(editor->isAncestorOf(first) && first->isVisible() && first->isEnabled() &&
                       (first->focusPolicy() & Qt::TabFocus) != 0));
            QCOMPARE(QApplication::focusWidget(), first);
        }
    }

    void followsTheLanguageAndTheUnits() {
        TreeWorld world;
        world.answerDt(ProvMode::ocTech, 30, 25);
        auto page = openPage(world, ProvMode::ocTech);
        QVERIFY(shown<QLabel>(*page, "plan.value.dt")->text().contains("30 m"));
        world.session.store->kits().setUnits(ostrakel::UnitSystem::imperial);
        settle(*page);
        QVERIFY(shown<QLabel>(*page, "plan.value.dt")->text().contains("ft"));

        ostrakel::I18n::setLanguage("ru");
        page->redraw();
        QCOMPARE(shown<QPushButton>(*page, "plan.addTeam")->text(), QString("+ Добавить команду"));
        QCOMPARE(shown<QWidget>(*page, "plan.modeSwitch")->accessibleName(),
                 QString("Сменить режим"));
        QCOMPARE(shown<QAbstractButton>(*page, "plan.modeSwitch.0")->text(),
                 QString::fromStdString(ostrakel::PT::modeShort(ProvMode::rec)));
        QVERIFY(shown<QPushButton>(*page, "plan.tree.back")->text().contains("Назад"));
        QVERIFY(shown<QPushButton>(*page, "plan.fast")->text().contains("Рассчитать план"));
        world.session.store->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void aPlanAUnitsChangeMovedStaysOutOfDateUntilItIsCalculatedAgain() {
        // The unanswered reserve and fill take the round figures of the new units, so answers
        // taken back to what they were are still not the plan on screen.
        struct Case {
            const char* name;
            bool editedBefore;
        };
        for (const Case c :
             {Case{"edited after the change", false}, Case{"edited before the change", true}}) {
            const ostrakel::tests::ScopedUnits metric(ostrakel::UnitSystem::metric);
            TreeWorld world;
            auto& vm = world.vm();
            QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
            auto page = openPage(world, ProvMode::ocTech);
            QVERIFY2(shown<QWidget>(*page, "plan.stale") == nullptr, c.name);
            const auto gfLow = [&](std::int64_t value) {
                vm.edit(ProvMode::ocTech, ProvNode::gf, [value](ostrakel::TreeAnswers a) {
                    a.gfLow = value;
                    return a;
                });
                settle(*page);
            };
            const auto before = world.tree(ProvMode::ocTech).answers.gfLow;
            if (c.editedBefore) {
                gfLow(before + 10);
            }
            world.session.store->kits().setUnits(ostrakel::UnitSystem::imperial);
            settle(*page);
            // A change of units alone is said in the bar at the foot; with an edit, the plate
            // names the edit.
            const auto unitsWord = [&] {
                auto* hint = shown<QLabel>(*page, "plan.fastHint");
                return hint != nullptr && hint->text().endsWith(q(StepTreeText::unitsOutOfDate()));
            };
            const auto says = [&](bool plate) {
                return (shown<QWidget>(*page, "plan.stale") != nullptr) == plate &&
                       unitsWord() == !plate;
            };
            QVERIFY2(says(c.editedBefore), c.name);
            if (!c.editedBefore) {
                gfLow(before + 10);
                QVERIFY2(says(true), c.name);
            }
            gfLow(before);
            QVERIFY2(says(false), c.name);
            QVERIFY2(world.tree(ProvMode::ocTech).stale, c.name);
            // Undone is the plan of the metric defaults again: still out of date.
            gfLow(before + 5);
            QVERIFY2(says(true), c.name);
            press(*page, "plan.undoEdit");
            settle(*page);
            QVERIFY2(says(false), c.name);
            QCOMPARE(world.tree(ProvMode::ocTech).answers.gfLow, before);

            press(*page, "plan.recalc");
            QVERIFY2(waitFor([&] { return !world.tree(ProvMode::ocTech).stale; }), c.name);
            settle(*page);
            QVERIFY2(shown<QWidget>(*page, "plan.stale") == nullptr, c.name);
        }
    }

    void aChangeOfUnitsMovesNoControlOfThePageWhenItsWordComesOrGoes() {
        // The units are changed in Settings, away from the page: no control under the pointer
        // holds it, so the word that the plan is out of date must take no room above the steps.
        const ostrakel::tests::ScopedUnits metric(ostrakel::UnitSystem::metric);
        TreeWorld world;
        QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
        auto page = openPage(world, ProvMode::ocTech);
        auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
        QVERIFY(scroll && scroll->widget());
        // Every control of the page by its name and place among those of that name; the frames
        // that hold them take the view's height, which the bar at the foot shares. The result
        // itself stays where it is, its content following the plan's state (an out-of-date
        // plan offers no suggestions).
        const auto places = [&] {
            QCoreApplication::sendPostedEvents();
            std::map<QString, QRect> out;
            std::map<QString, int> seen;
            for (auto* summary : scroll->widget()->findChildren<PlanSummaryView*>()) {
                if (summary->isVisible()) {
                    out[QStringLiteral("summary#%1").arg(seen[QStringLiteral("summary")]++)] =
                        QRect(summary->mapToGlobal(QPoint(0, 0)), QSize(1, 1));
                }
            }
            const auto inSummary = [](const QWidget* widget) {
                for (auto* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
                    if (qobject_cast<const PlanSummaryView*>(up) != nullptr) {
                        return true;
                    }
                }
                return false;
            };
            for (auto* each : scroll->widget()->findChildren<QWidget*>()) {
                const bool control = qobject_cast<QAbstractButton*>(each) != nullptr ||
                                     qobject_cast<QLabel*>(each) != nullptr ||
                                     qobject_cast<QLineEdit*>(each) != nullptr;
                if (!control || !each->isVisible() || each->objectName().isEmpty() ||
                    inSummary(each)) {
                    continue;
                }
                const QString name = each->objectName();
                out[name + QStringLiteral("#%1").arg(seen[name]++)] =
                    QRect(each->mapToGlobal(QPoint(0, 0)), each->size());
            }
            return out;
        };
        const auto before = places();
        QVERIFY(before.size() > 5);
        const auto unitsWord = [&] {
            auto* hint = shown<QLabel>(*page, "plan.fastHint");
            return hint != nullptr && hint->text().endsWith(q(StepTreeText::unitsOutOfDate()));
        };

        world.session.store->kits().setUnits(ostrakel::UnitSystem::imperial);
        settle(*page);
        QVERIFY(world.tree(ProvMode::ocTech).staleByUnits);
        QTRY_VERIFY(shown<QPushButton>(*page, "plan.recalc") != nullptr);
        const auto stale = places();
        for (const auto& [name, rect] : before) {
            const auto now = stale.find(name);
            QVERIFY2(now != stale.end(), qPrintable(name + QStringLiteral(" went")));
            QVERIFY2(now->second == rect, qPrintable(name + QStringLiteral(" moved")));
        }
        QVERIFY(unitsWord());
        QVERIFY(shown<QWidget>(*page, "plan.stale") == nullptr);

        // Back to the units it was calculated in: the word goes, and nothing moves either.
        world.session.store->kits().setUnits(ostrakel::UnitSystem::metric);
        settle(*page);
        QVERIFY(!world.tree(ProvMode::ocTech).stale);
        QTRY_VERIFY(!unitsWord());
        QVERIFY(places() == before);
    }

    void aPlanIsOutOfDateByUnitsOnlyWhileTheUnitsDifferFromThoseItWasCalculatedIn() {
        struct Case {
            const char* name;
            bool editedInBetween;
        };
        for (const Case c : {Case{"unchanged", false}, Case{"edited in between", true}}) {
            const ostrakel::tests::ScopedUnits metric(ostrakel::UnitSystem::metric);
            TreeWorld world;
            auto& vm = world.vm();
            QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
            auto page = openPage(world, ProvMode::ocTech);
            const auto calculated = world.tree(ProvMode::ocTech).summary;
            QVERIFY2(calculated, c.name);
            world.session.store->kits().setUnits(ostrakel::UnitSystem::imperial);
            settle(*page);
            QVERIFY2(world.tree(ProvMode::ocTech).staleByUnits, c.name);
            if (c.editedInBetween) {
                vm.edit(ProvMode::ocTech, ProvNode::gf, [](ostrakel::TreeAnswers a) {
                    a.gfLow += 10;
                    return a;
                });
                settle(*page);
            }
            world.session.store->kits().setUnits(ostrakel::UnitSystem::metric);
            settle(*page);
            const auto back = world.tree(ProvMode::ocTech);
            QVERIFY2(!back.staleByUnits, c.name);
            if (c.editedInBetween) {
                // Out of date by the edit alone, and said so in those words.
                QVERIFY2(back.stale, c.name);
                auto* plate = shown<QLabel>(*page, "plan.stale");
                QVERIFY2(plate != nullptr, c.name);
                QVERIFY2(!plate->text().contains("units"), qPrintable(plate->text()));
            } else {
                QVERIFY2(!back.stale, c.name);
                QVERIFY2(shown<QWidget>(*page, "plan.stale") == nullptr, c.name);
                QVERIFY2(back.summary == calculated, c.name);
            }
        }
    }

    void anImperialDiversDefaultsAreRoundImperialFigures() {
        TreeWorld world;
        world.session.store->kits().setUnits(ostrakel::UnitSystem::imperial);
        world.answerDt(ProvMode::ocTech, 30, 25);
        const auto env = QString::fromStdString(
            ostrakel::NodeValue::text(world.tree(ProvMode::ocTech), ProvNode::env, world.vm()));
        QVERIFY2(env.contains("reserve 750 psi"), qPrintable(env));
        const auto settings =
            ostrakel::DuzeduridMapper::settings(world.tree(ProvMode::ocTech), world.vm().context());
        QCOMPARE(QString::fromStdString(ostrakel::Units::number(settings.reserveBar,
                                                                ostrakel::UnitQuantity::pressure)),
                 QString("750"));
        world.session.store->kits().setUnits(ostrakel::UnitSystem::metric);
        const auto metric = QString::fromStdString(
            ostrakel::NodeValue::text(world.tree(ProvMode::ocTech), ProvNode::env, world.vm()));
        QVERIFY2(metric.contains("reserve 50.0 bar") || metric.contains("reserve 50 bar"),
                 qPrintable(metric));
    }
};

TREVANOR_QT_MAIN(StepTreePageTest)

} // namespace trevanor::tests::step_tree_page_test

#include "step_tree_page_test.moc"
