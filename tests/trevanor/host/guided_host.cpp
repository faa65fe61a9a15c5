// A small window that shows the guided step editors over a real state on a temporary data and
// configuration folder, to walk them by hand: "guided_host [ru|en|…] [imperial] [page]".
#include "trevanor/guided/bailout_block.hpp"
#include "trevanor/guided/calc_cards_view.hpp"
#include "trevanor/guided/diluent_node.hpp"
#include "trevanor/guided/gas_left_block.hpp"
#include "trevanor/guided/kit_review_sheet.hpp"
#include "trevanor/guided/last_plan_view.hpp"
#include "trevanor/guided/manual_gas_view.hpp"
#include "trevanor/guided/onboarding_view.hpp"
#include "trevanor/guided/opt_number_field.hpp"
#include "trevanor/guided/plan_summary_view.hpp"
#include "trevanor/guided/ppo2_limits_view.hpp"
#include "trevanor/guided/today_plan_card.hpp"
#include "trevanor/guided/turn_rule_view.hpp"
#include "trevanor/state/defaults.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/widgets/wheel_guard.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace trevanor;
using ostrakel::ProvMode;

namespace {

// Puts a view into a scrolling column no wider than 760 pixels. The area comes back without a
// parent; callers hand it to addTab(), which takes it over, and the holder, layout and content go
// with it, so nothing here is deleted by hand.
QWidget* scrolled(QWidget* content) {
    auto* area = new QScrollArea;
    // Lets the holder follow the window's width up to its maximum; otherwise it would keep its own
    // preferred size inside the area.
    area->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(content);
    // Takes up the spare height, so a short view stays at the top at its natural size and is not
    // stretched down the page.
    column->addStretch(1);
    holder->setMaximumWidth(760);
    area->setWidget(holder);
    return area;
}

// Fills in a closed-circuit plan through the store's shared model, computes it, then starts the
// asynchronous run and waits for its callback. The result is empty when the callback delivers
// nothing or 30 seconds pass first, and main() then leaves the bailout tab out.
std::optional<ostrakel::DuzeduridRun> rebreatherRun(Store& store) {
    auto& model = store.guided().duzedurid();
    model.selectBranch(ProvMode::ccrTech, ostrakel::GasBranch::manual);
    model.setManual(ProvMode::ccrTech, {ostrakel::ManualGas{"Tx 21/35", {}, 11.1, 1, 200},
                                        ostrakel::ManualGas{"EAN50", 21.0, 7.0, 1, 200, "deco"}});
    // The edit gets the answers by value and must return the changed copy. The diluent is named
    // exactly as the first manual gas above, "Tx 21/35", so the two strings have to be changed
    // together.
    model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dil, [](ostrakel::TreeAnswers a) {
        a.diluent = "Tx 21/35";
        a.setpointLow = 0.7;
        a.setpointHigh = 1.3;
        a.spDescentDepth = 10;
        a.spAscentDepth = 6;
        a.diluentVolumeL = 3;
        a.o2VolumeL = 3;
        a.o2Bar = 200;
        return a;
    });
    model.computePlan(ProvMode::ccrTech, true, false);
    std::optional<ostrakel::DuzeduridRun> out;
    // A flag apart from the result, because the run may deliver an empty one: waiting for "out" to
    // be filled would then last the whole 30 seconds.
    bool done = false;
    model.runAsync(ProvMode::ccrTech, [&](std::optional<ostrakel::DuzeduridRun> run) {
        out = std::move(run);
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    // The application's own event loop has not started yet, so queued events have to be handled
    // here for the callback to arrive. Each pass spends at most about 20 ms on them before the
    // flag and the clock are looked at again.
    while (!done && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return out;
}

} // namespace

// The pages share one store, and each step below seeds the model before the page that shows it is
// built, so moving a step can change what a page opens with. Arguments go by position: the
// language first, the page number third, so "en imperial 3" opens "last".
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WheelGuard::install(app);
    const QStringList args = app.arguments();
    // Both temporary folders are removed by their destructors. They are declared before the store
    // and so outlive it, which keeps the files in place until the store is gone.
    QTemporaryDir data(QDir::tempPath() + "/trevanor-uitest-XXXXXX");
    QTemporaryDir config(QDir::tempPath() + "/trevanor-config-XXXXXX");
    // Has to come before configFolder() is asked on the next line, so that a lookup through this
    // variable lands in the temporary folder and not in the user's own settings.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Defaults defaults(Defaults::configFolder());
    Store store(Store::Setup{.dir = std::filesystem::path(data.path().toStdString()),
                             .defaults = defaults,
                             .env = {},
                             .isolated = true,
                             .timing = {}});
    ostrakel::I18n::setLanguage(args.size() > 1 ? args[1].toStdString() : "en");
    if (args.contains("imperial")) {
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
    }

    // Declared after the store, so it is destroyed first and takes its pages, which are built over
    // that store, with it.
    QTabWidget tabs;
    tabs.resize(900, 760);
    tabs.addTab(new OnboardingView(store), "onboarding");
    auto* manual = new QWidget;
    auto* manualColumn = new QVBoxLayout(manual);
    // These gases stay in the shared model: the open-circuit plan computed near the end selects
    // this mode's manual branch.
    store.guided().duzedurid().setManual(ProvMode::ocTech,
                                         {ostrakel::ManualGas{"Tx 18/45", {}, 12.0, 2, 200},
                                          ostrakel::ManualGas{"EAN50", 21.0, 7.0, 1, 200, "deco"},
                                          ostrakel::ManualGas{"O2", 9.0, 7.0, 1, 200, "deco"}});
    manualColumn->addWidget(new ManualGasView(store.guided(), ProvMode::ocTech));
    auto* chips = new OptChipNumberField({.title = "Switch",
                                          .chips = {6, 10, 12},
                                          .depth = true,
                                          .low = 0,
                                          .high = 40,
                                          .deep = true,
                                          .id = "plan.host.sw"});
    // 13.5 lies within the field's 0 to 40 but is none of the chips 6, 10 and 12, so the control
    // is seen with a typed value instead of a chosen chip.
    chips->setValue(13.5);
    manualColumn->addWidget(chips);
    tabs.addTab(scrolled(manual), "gases");
    tabs.addTab(scrolled(new CalcCardsView(store, ProvMode::ocTech)), "cards");
    {
        auto& model = store.guided().duzedurid();
        // The loop value only picks a case and is not the depth that is planned: 40 gives a 12 m
        // plan saved as "Reef 12", 70 gives an 18 m plan saved as "Reef 18".
        for (const double metres : {40.0, 70.0}) {
            model.edit(ProvMode::rec, ostrakel::ProvNode::dt, [metres](ostrakel::TreeAnswers a) {
                a.depth = metres > 50 ? 18 : 12;
                return a;
            });
            model.computePlan(ProvMode::rec, true, true);
            model.savePlan(ProvMode::rec, metres > 50 ? "Reef 18" : "Reef 12");
        }
        // Changed after both saves, so the current answer of 30 m matches neither saved plan when
        // the next page is built.
        model.edit(ProvMode::rec, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 30;
            return a;
        });
    }
    tabs.addTab(scrolled(new LastPlanView(store.guided(), ProvMode::rec)), "last");
    tabs.addTab(scrolled(new DiluentNode(store.guided(), ProvMode::ccrTech)), "diluent");
    auto* rule = new QWidget;
    auto* ruleColumn = new QVBoxLayout(rule);
    ruleColumn->addWidget(new RuleNode(store, ProvMode::vizu));
    ruleColumn->addWidget(new TeamPreview(store, ProvMode::vizu));
    tabs.addTab(scrolled(rule), "rule");
    // Without a run or its bailout part this tab is missing and the later ones move down by one:
    // "kit" is page 7 with it and page 6 without.
    if (const auto run = rebreatherRun(store); run && run->summary.bailout) {
        auto* bailout = new BailoutBlock(store.guided(), ProvMode::ccrTech);
        bailout->show(*run, store.guided().duzedurid().tree(ProvMode::ccrTech));
        auto* gas = new QWidget;
        auto* gasColumn = new QVBoxLayout(gas);
        gasColumn->addWidget(bailout);
        auto* left = new GasLeftBlock;
        left->show(run->input, run->result, ostrakel::GasRemaining::Scenario::plan, {}, true);
        gasColumn->addWidget(left);
        tabs.addTab(scrolled(gas), "bailout");
    }
    auto* kit = new QWidget;
    auto* kitColumn = new QVBoxLayout(kit);
    auto* open = new QPushButton("Kit review");
    open->setObjectName("host.kitreview");
    // Each click builds a new sheet from fixed answers, with the page as its parent. The page is
    // also the connection's context, so the lambda cannot run with a page that is already gone.
    QObject::connect(open, &QPushButton::clicked, kit, [kit] {
        ostrakel::OnboardingAnswers answers;
        answers.mainCylinder = "twin";
        answers.stages = 1;
        answers.training = {"nx", "deco"};
        auto* sheet = new KitReviewSheet(*ostrakel::OnboardingSeed::kit(answers, "My kit"), answers,
                                         {}, {}, kit);
        sheet->open();
    });
    kitColumn->addWidget(open);
    kitColumn->addStretch(1);
    tabs.addTab(kit, "kit");
    // The end of the guided steps: the plan's result screen, and the log's today card.
    {
        auto& model = store.guided().duzedurid();
        model.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 45;
            a.time = 25;
            return a;
        });
        model.selectBranch(ProvMode::ocTech, ostrakel::GasBranch::manual);
        model.computePlan(ProvMode::ocTech, true, false);
        // The recreational depth was changed to 30 m after its last plan, so that plan is computed
        // again before its summary is built. The technical mode is selected last and is the
        // current one when the today card, which is given no mode, is made.
        model.computePlan(ProvMode::rec, true, true);
        model.selectMode(ProvMode::ocTech);
    }
    tabs.addTab(scrolled(new PlanSummaryView(store, ProvMode::ocTech)), "summary");
    tabs.addTab(scrolled(new PlanSummaryView(store, ProvMode::rec)), "summary rec");
    tabs.addTab(scrolled(new TodayPlanCard(store)), "today");
    if (args.size() > 3) {
        // A word that is not a number reads as 0 and opens the first tab.
        tabs.setCurrentIndex(args[3].toInt());
    }
    tabs.show();
    return QApplication::exec();
}
