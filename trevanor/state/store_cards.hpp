// The community cave cards in the state: the server client, private profiles of a card's place,
// a plan calculated from a card and opening it.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace ostrakel {
class SyncClient;
struct VizuCard;
namespace VizuCards {
struct Calculation;
}
} // namespace ostrakel

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread.
class StoreCards {
public:
    explicit StoreCards(Store& store);

    /// The account server client of every server feature; an empty server address is first
    /// set to the default one (outside the isolated build) and the account published.
    ostrakel::SyncClient& cardClient();
    /// Signed in to a server, outside the isolated build: contributions are offered.
    bool cardContributions() const;
    /// One of the diver's cave profiles belongs to the given site or to the card's place.
    bool hasPrivateProfile(const ostrakel::VizuCard& card,
                           const std::optional<ostrakel::DiveSite>& site) const;
    using CardCalculated = std::function<void(std::optional<ostrakel::VizuCards::Calculation>)>;
    /// The planner's plan as it is now, routed over the card to the target and calculated off
    /// the main thread with its own time-out. `done` runs on the main thread while `receiver`
    /// lives, with none when no route leads there, the plan follows an atlas route, or the run
    /// failed or timed out. Nothing published changes.
    void calculateCard(const ostrakel::VizuCard& card, const std::optional<std::string>& targetId,
                       bool withStages, QObject* receiver, CardCalculated done);
    /// The plan calculated from a card becomes the planner's plan, with the site as its site.
    bool openCardPlan(ostrakel::PlanInput plan, const ostrakel::DiveSite& site);

private:
    Store& store_;
};

} // namespace trevanor
