// The facts of a community cave card: the content a proposal sends to the account server.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/util/any_json.hpp"

namespace ostrakel::VizuCards {

/// The card's facts under the 19 keys: an absent optional value as null, enumerations as
/// their raw texts, the site, points, sumps and sources as objects with all their keys. The
/// identity and moderation fields are not facts. Never fails; a number that is not finite is
/// kept, and refused by the writer that sends it.
AnyJSON::Object facts(const VizuCard& card);

} // namespace ostrakel::VizuCards
