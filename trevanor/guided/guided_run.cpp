// Waiting for a guided plan's run on the main thread, and logging it as a dive.
#include "trevanor/guided/guided_run.hpp"

#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace trevanor::GuidedRun {

void await(Store& store, ostrakel::ProvMode mode, QObject* context,
           std::function<void(std::optional<ostrakel::DuzeduridRun>)> done) {
    auto once = std::make_shared<std::function<void(std::optional<ostrakel::DuzeduridRun>)>>(
        std::move(done));
    QPointer<QObject> guard(context);
    const auto deliver = [once, guard](std::optional<ostrakel::DuzeduridRun> run) {
        if (!*once || !guard) {
            return;
        }
        auto f = std::move(*once);
        *once = nullptr;
        f(std::move(run));
    };
    QTimer::singleShot(ostrakel::DuzeduridViewModel::runTimeout, context,
                       [deliver] { deliver(std::nullopt); });
    store.guided().duzedurid().runAsync(mode, deliver);
}

void logDive(Store& store, ostrakel::ProvMode mode, ostrakel::ModeTree tree, QObject* context,
             std::function<void(bool)> after) {
    Store* s = &store;
    await(store, mode, context,
          [s, mode, tree = std::move(tree),
           after = std::move(after)](std::optional<ostrakel::DuzeduridRun> run) {
              bool logged = false;
              // A plan stopped at an unreadable answer is no dive: logged, it read as 0 m on
              // the default gas.
              if (!run || run->result.error) {
                  s->say(int(PlanSummaryText::Word::noRun));
              } else if (s->guided().addLogFromDuzedurid(*run, tree)) {
                  s->guided().duzedurid().markDived(mode);
                  logged = true;
              }
              if (after) {
                  after(logged);
              }
          });
}

} // namespace trevanor::GuidedRun
