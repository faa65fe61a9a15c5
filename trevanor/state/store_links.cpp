// Links the system opens the application with: share links of plans and links to the user's
// own records.
#include "trevanor/state/store_links.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/sync/deep_link.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace trevanor {

StoreLinks::StoreLinks(Store& store) : store_(store) {}

void StoreLinks::open(std::string_view link) {
    // A share link wins over the record routes: its path could also read as one.
    // So does an offline share text (a QR code holds the same), whatever surrounds it.
    if (ostrakel::PlanShare::linkId(link) || ostrakel::PlanShare::findPayload(link)) {
        receivePlanText(link);
        return;
    }
    auto parsed = ostrakel::DeepLink::parse(link);
    if (!parsed) {
        // A link that leads nowhere says so instead of doing nothing.
        store_.say(ostrakel::ShareText::invalid);
        return;
    }
    if (parsed->kind == ostrakel::DeepLink::Kind::plan) {
        const std::string wanted = ostrakel::lowerCased(parsed->id);
        const auto found =
            std::find_if(store_.saved_.begin(), store_.saved_.end(),
                         [&](const auto& plan) { return plan.id.lowercaseText() == wanted; });
        if (found != store_.saved_.end()) {
            // A copy: the change hook may rewrite the saved plans while it runs.
            store_.setTech(ostrakel::PlanInput(*found));
        }
    }
    setPendingLink(std::move(*parsed));
}

} // namespace trevanor
