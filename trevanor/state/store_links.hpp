// Links and shared plans in the state: links the system opens the application with, share links
// made by the account server, and received share texts and links taken over as the current plan.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/docs/plan_share_link.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/sync/deep_link.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; the record a link asks for is announced
/// as the state's `Field::pendingLink`.
class StoreLinks {
public:
    explicit StoreLinks(Store& store);

    /// Takes a link the system opened the application with: a share link is fetched and taken
    /// over as `receivePlanText` does; a record link becomes `pendingLink`, and one naming a
    /// saved plan (its id compared without letter case) also makes that plan `tech`. Any other
    /// text is ignored without a message.
    void open(std::string_view link);
    /// Asks the account server for a share link of `plan` off the main thread; `done` gets the
    /// link, or the failure kept so that it reads in the language it is shown in, on the main
    /// thread while the state lives.
    void createShareLink(
        const ostrakel::PlanInput& plan,
        std::function<void(std::optional<ostrakel::PlanShareLink> link, Said failure)> done);
    /// Takes in any text that may hold a shared plan: the first share text in it, else the
    /// first share link, fetched off the main thread. A plan found becomes `tech` under a new
    /// identity, with the plan it replaced kept for undo; every failure becomes the message.
    /// `done` gets whether a plan was taken over, on the main thread while the state lives.
    void receivePlanText(std::string_view text, std::function<void(bool taken)> done = {});
    /// A record the window is asked to show; set when a received plan was taken over.
    const std::optional<ostrakel::DeepLink>& pendingLink() const { return pendingLink_; }
    void setPendingLink(std::optional<ostrakel::DeepLink> link);

private:
    void takeOverSharedPlan(ostrakel::PlanInput plan, const std::string& shownName);

    Store& store_;
    std::optional<ostrakel::DeepLink> pendingLink_;
};

} // namespace trevanor
