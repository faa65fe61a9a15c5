// Helpers shared by the files of the application state; not for screens.
#pragma once

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <exception>
#include <optional>
#include <string>

namespace trevanor {

/// The user text of an error: its own description.
std::string describe(const std::exception_ptr& error);
/// The user text of a failed account server exchange in the language of the moment; empty for
/// a cancelled one.
std::string syncFailureNow(const std::exception_ptr& error);
/// The same kept, so that it reads in the language it is shown in.
Said syncFailure(const std::exception_ptr& error);
/// `describe` kept, so that it reads in the language it is shown in.
Said described(const std::exception_ptr& error);
/// Whether every level's open-circuit gas stays within the plan's bottom ppO₂ at its depth: a
/// kit whose gas does not is no new plan to start from.
bool breathedWithin(const ostrakel::PlanInput& plan);
/// A new plan's gas: the diver's main kit stays when it is their own and, with `atDepth`,
/// breathable at the plan's depth; otherwise a fresh proposal within `limits` takes its place.
/// A proposal is nobody's own choice yet: the plan loses the own-equipment mark with the kit,
/// and `kitGaveWay` says that the diver's kit was there (so nobody asks for it again).
ostrakel::PlanInput withNewPlanGas(ostrakel::PlanInput plan, bool atDepth,
                                   const std::optional<ostrakel::CertCapabilities>& limits,
                                   bool& kitGaveWay);
/// The whole cave engine the app runs: rock-bottom turn, through-trips and the extended-limits
/// analysis.
ostrakel::Vizu::EngineHooks vizuEngineHooks();

template <class Body, class Done>
void Store::runDetached(std::chrono::nanoseconds timeout, Body body, Done done,
                        std::function<void()> failed) {
    auto* run = new OffMainRun(calcPool_, this);
    ++detachedRuns_;
    run->start(
        std::chrono::milliseconds(0), timeout, std::move(body),
        [this, run, done = std::move(done)](auto value) mutable {
            run->deleteLater();
            --detachedRuns_;
            done(std::move(value));
        },
        [this, run, failed = std::move(failed)](std::exception_ptr) {
            run->deleteLater();
            --detachedRuns_;
            if (failed) {
                failed();
            }
        });
}

} // namespace trevanor
