// A guided plan computed and run over a real state, for the result screen's suites.
#pragma once

#include "guided_fixture.hpp"

#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <functional>
#include <optional>

namespace trevanor::tests {

/// Events until `ready` holds or the work bound passes.
inline bool waitFor(const std::function<bool()>& ready) {
    return waitUntil(ready);
}

/// The mode's plan at `depth` m for `time` minutes, computed and its run cached.
inline std::optional<ostrakel::DuzeduridRun> computed(Store& store, ostrakel::ProvMode mode,
                                                      double depth, double time) {
    auto& model = store.guided().duzedurid();
    model.selectMode(mode);
    model.edit(mode, ostrakel::ProvNode::dt, [depth, time](ostrakel::TreeAnswers a) {
        a.depth = depth;
        a.time = time;
        return a;
    });
    model.computePlan(mode, true, true);
    std::optional<ostrakel::DuzeduridRun> out;
    bool done = false;
    model.runAsync(mode, [&](std::optional<ostrakel::DuzeduridRun> run) {
        out = std::move(run);
        done = true;
    });
    waitFor([&] { return done; });
    return out;
}

} // namespace trevanor::tests
