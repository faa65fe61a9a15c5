// A window with the guided step page over a real state on a temporary data and configuration
// folder, to walk it by hand: "step_tree_host [ru|en|…] [imperial] [rec|ocTech|ccrTech|vizu]
// [ready|plan|stale|diff]".
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/tree/step_tree_page.hpp"
#include "trevanor/state/defaults.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

using namespace trevanor;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace {

// Handles events until the model stops computing or 30 seconds have passed. It returns the same
// way in both cases, so the caller is not told of a timeout.
void waitIdle(ostrakel::DuzeduridViewModel& model) {
    QElapsedTimer clock;
    clock.start();
    while (model.computing() && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

// Brings the model to the asked stage first and builds the page last, so the page opens on the
// finished state and does not change while it is watched.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir data(QDir::tempPath() + "/trevanor-uitest-XXXXXX");
    QTemporaryDir config(QDir::tempPath() + "/trevanor-config-XXXXXX");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ProvMode mode = ProvMode::ocTech;
    QString stage;
    std::string language = "en";
    // The words may come in any order, and each is tried as units, mode and stage in turn.
    // Whatever fits none is taken as the language, a misspelt stage included; of two words of one
    // kind the later wins. "stale ru" gives the technical mode, a stale plan and Russian.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "imperial") {
            ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        } else if (const auto m = ostrakel::fromRawValue<ProvMode>(arg.toStdString())) {
            mode = *m;
        } else if (arg == "ready" || arg == "plan" || arg == "stale" || arg == "diff") {
            stage = arg;
        } else {
            language = arg.toStdString();
        }
    }
    ostrakel::I18n::setLanguage(language);
    Defaults defaults(Defaults::configFolder());
    Store store(Store::Setup{.dir = std::filesystem::path(data.path().toStdString()),
                             .defaults = defaults,
                             .isolated = true});
    auto& model = store.guided().duzedurid();
    model.selectMode(mode);
    // Without a stage word the tree stays as the new store made it, with no answers filled in
    // here.
    if (!stage.isEmpty()) {
        model.edit(mode, ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 40;
            a.time = 20;
            return a;
        });
        if (stage == "ready") {
            // Depth, time and the model answered: the compute button is the next move.
            model.next(mode);
            model.next(mode);
        } else {
            // The stages "plan", "stale" and "diff" all start from a computed plan; the two blocks
            // below add to it.
            model.computePlan(mode, true, true);
        }
    }
    // Gradient factors edited after computing leave the plan behind its answers. "stale" stops
    // there, while "diff" goes on to calculate again.
    if (stage == "stale" || stage == "diff") {
        model.edit(mode, ProvNode::gf, [](ostrakel::TreeAnswers a) {
            a.gfLow = 40;
            a.gfHigh = 80;
            return a;
        });
    }
    if (stage == "diff") {
        model.recalcAsync(mode);
        // The calculation is asynchronous, so the page is held back until it ends or the wait runs
        // out.
        waitIdle(model);
    }
    // Must outlive the page that is built on it, hence declared first.
    PlanTabContext ctx(store, {});
    StepTreePage page(ctx, mode);
    page.setWindowTitle(QStringLiteral("Step tree"));
    page.resize(760, 900);
    page.show();
    return QApplication::exec();
}
