// Fixed switches deciding which features this release shows.
#include "ostrakel/docs/deferred_features.hpp"

#include "ostrakel/docs/menu_three_actions.hpp"

namespace ostrakel::DeferredFeatures {

bool threeActionMenu(bool isolated, const LaunchEnvironment& env) {
    return MenuThreeActions::isEnabled(isolated, env);
}

} // namespace ostrakel::DeferredFeatures
