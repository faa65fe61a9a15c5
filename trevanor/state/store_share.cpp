// Plans handed between people: share links made by the account server, and received share
// texts and links taken over as the current plan.
#include "trevanor/state/store_links.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/docs/plan_share_link.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_replies.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/date.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Turns plans into share links and received texts back into the current plan. Creating a link runs
// on the account client in the background and hands over either the link or a message for the
// failure. A received text is first tried as a whole plan and then as a link, whose plan is
// fetched in the background. Both ways end in takeOverSharedPlan, which gives the plan a new
// identity, makes it current, asks for it to be shown and offers an undo.
void StoreLinks::createShareLink(
    const ostrakel::PlanInput& plan,
    std::function<void(std::optional<ostrakel::PlanShareLink>, Said)> done) {
    auto made = std::make_shared<std::optional<ostrakel::PlanShareLink>>();
    auto* client = store_.sync_.get();
    store_.inBackground(
        [made, client, plan, lang = ostrakel::I18n::language()] {
            *made = client->createShare(ostrakel::PlanShare::record(plan), lang);
        },
        [made, done = std::move(done)](std::exception_ptr error) {
            // Without a callback the outcome is dropped, a failure included.
            if (!done) {
                return;
            }
            if (!error) {
                done(*made, {});
                return;
            }
            // Rethrown only to learn its type: an exception not derived from std::exception is
            // replaced by a runtime_error, so syncFailure is given a standard exception in either
            // case.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception&) {
                done(std::nullopt, syncFailure(error));
            } catch (...) {
                done(std::nullopt, syncFailure(std::make_exception_ptr(std::runtime_error(""))));
            }
        });
}

void StoreLinks::setPendingLink(std::optional<ostrakel::DeepLink> link) {
    pendingLink_ = std::move(link);
    store_.publish(Field::pendingLink);
}

void StoreLinks::takeOverSharedPlan(ostrakel::PlanInput plan, const std::string& shownName) {
    // The new identity comes first: its failure must leave the state as it was.
    ostrakel::PlanInput fresh =
        ostrakel::PlanShare::asNewPlan(std::move(plan), ostrakel::Date::now());
    // The undo needs the plan as it is now, so it is remembered before setTech replaces it.
    store_.plans().setPlanBeforeChange(store_.tech_);
    fresh.settings.gasSetProposed.reset();
    // Raises a shorter switch time to one minute: 0.5 becomes 1, while 3 stays 3.
    fresh.settings.gasSwitchMinutes = std::max(fresh.settings.gasSwitchMinutes, 1.0);
    // Copied now because the plan is moved away on the next line; the link set afterwards then
    // names a plan that is already the current one.
    const std::string id = fresh.id.text();
    store_.setTech(std::move(fresh));
    setPendingLink(ostrakel::DeepLink{ostrakel::DeepLink::Kind::plan, id});
    store_.sayWithUndo(1198, shownName);
}

// The callback gets true only once the plan has been taken over. A plan text or an unusable text
// is answered before this returns, a link only when its fetch has ended.
void StoreLinks::receivePlanText(std::string_view text, std::function<void(bool)> done) {
    auto finish = [done](bool taken) {
        if (done) {
            done(taken);
        }
    };
    try {
        // The name is copied before the plan is moved, since it is still needed for the message.
        if (auto plan = ostrakel::PlanShare::decode(text)) {
            const std::string name = plan->name;
            takeOverSharedPlan(std::move(*plan), name);
            finish(true);
            return;
        }
    } catch (const std::exception&) {
        // Only the random source of a new identity can fail here.
        store_.say(syncFailure(std::current_exception()));
        finish(false);
        return;
    }
    // Reached only when the text holds no plan itself; a text without a link id either is reported
    // as invalid and nothing is fetched.
    const auto id = ostrakel::PlanShare::linkId(text);
    if (!id) {
        store_.say(ostrakel::ShareText::invalid);
        finish(false);
        return;
    }
    auto fetched = std::make_shared<std::optional<ostrakel::SharedPlan>>();
    auto* client = store_.sync_.get();
    store_.inBackground([fetched, client, id = *id] { *fetched = client->fetchShare(id); },
                        [this, fetched, finish](std::exception_ptr error) {
                            if (!error) {
                                auto& shared = **fetched;
                                // The name sent with the share goes first, and the plan's own name
                                // stands in when there is none.
                                const std::string name = shared.name.value_or(shared.plan.name);
                                try {
                                    takeOverSharedPlan(std::move(shared.plan), name);
                                    finish(true);
                                    return;
                                } catch (...) {
                                    // A failure while taking the plan over joins the path of a
                                    // failed fetch, so both end in one message and one call with
                                    // false.
                                    error = std::current_exception();
                                }
                            }
                            try {
                                std::rethrow_exception(error);
                            } catch (const std::exception&) {
                                store_.say(syncFailure(error));
                            } catch (...) {
                                store_.say(
                                    syncFailure(std::make_exception_ptr(std::runtime_error(""))));
                            }
                            finish(false);
                        });
}

} // namespace trevanor
