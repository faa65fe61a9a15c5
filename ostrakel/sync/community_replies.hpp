// The replies of the account server's community calls: caves, cave cards, atlas submissions
// and the photo reading service.
#pragma once

#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/caveplan/vizu_atlas_submission.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_card_proposal.hpp"
#include "ostrakel/caveplan/vizu_card_summary.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Readers of reply bodies, with the bounds of `parseJson`: they throw `JsonReadError` for text
/// that is not such JSON and `DecodingError` for a reply without its required member; one list
/// element that does not read fails the whole list.
namespace ostrakel::CommunityReplies {

/// "items": community caves.
std::vector<SharedVizu> sharedCaves(std::string_view body);
/// "profile": a cave profile's stored JSON form, which must be an object; returned as it came.
nlohmann::json sharedProfile(std::string_view body);
/// "items": card list rows.
std::vector<VizuCardSummary> cardSummaries(std::string_view body);
/// The card object itself.
VizuCard card(std::string_view body);
/// "items": the user's card proposals.
std::vector<VizuCardProposal> proposals(std::string_view body);
/// "items": the user's atlas submissions.
std::vector<VizuAtlasSubmit::Submission> submissions(std::string_view body);

/// The recipient named by a status reply of the photo reading service: the body is a JSON
/// object whose "available" is true and whose "recipient" is a text of 1 to 253 characters as
/// the user sees them; nothing otherwise. Never throws but for lack of memory.
std::optional<std::string> photoRecipient(std::string_view body);

} // namespace ostrakel::CommunityReplies
