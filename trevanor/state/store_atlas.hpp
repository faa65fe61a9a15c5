// The current plan's atlas route in the state: editing, detaching and restoring it, and applying
// a chosen route to the current plan or to a new one.
#pragma once

namespace ostrakel {
struct VizuAtlasRoute;
}

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; every change goes through the state's
/// `setTech`.
class StoreAtlas {
public:
    explicit StoreAtlas(Store& store);

    /// The edited route as the current plan's route; the cave undo history starts again.
    void editAtlasRoute(const ostrakel::VizuAtlasRoute& route);
    /// Keeps the route's line as a plain cave line; nothing when the route cannot be dropped.
    void detachAtlasRoute();
    /// Puts the route's line back over hand-edited points.
    void restoreAtlasRoute();
    // (store_atlas_choice.cpp)
    /// The chosen atlas route applied to the current plan, each stage kept at its drop distance
    /// where it can be; the plan before is offered for undo. False, and nothing changed, when
    /// the route cannot be applied or changes nothing.
    bool applyAtlasRouteToCurrent(const ostrakel::VizuAtlasRoute& route);
    /// A new open-circuit cave plan from the route, named after its place (the current plan
    /// saved first when asked); the plan before is offered for undo.
    void newAtlasRoutePlan(const ostrakel::VizuAtlasRoute& route, bool saveFirst);

private:
    Store& store_;
};

} // namespace trevanor
