// Small helpers shared by the community cave card screens: the site of a card, the text of a
// failed card request, the day text sent to the server and the request that opens the form.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QDate>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace trevanor {

namespace VizuCardSites {
/// `known` unchanged; else a new cave site named and placed after the card, identified by the
/// card site's UUID, else by its OpenStreetMap key, else its Wikidata key, else at random.
ostrakel::DiveSite site(const ostrakel::VizuCard& card,
                        const std::optional<ostrakel::DiveSite>& known);
/// The first of the diver's sites whose id is the card site's key or the card's place key,
/// letter case ignored.
std::optional<ostrakel::DiveSite> known(const ostrakel::VizuCard& card,
                                        const std::vector<ostrakel::DiveSite>& sites);
} // namespace VizuCardSites

namespace VizuCardErrors {
/// One line for the user: sign-in problems ask to sign in, server refusals name their code,
/// anything else is a connection failure.
std::string text(const std::exception_ptr& error);
} // namespace VizuCardErrors

namespace VizuCardDates {
/// "yyyy-MM-dd" with Western digits whatever the interface language.
std::string string(const QDate& day);
} // namespace VizuCardDates

/// Opens the card form; a fresh id each time so that asking again opens a new form.
struct VizuCardFormRequest {
    ostrakel::Uuid id = ostrakel::Uuid::random();
    std::optional<ostrakel::VizuCard> original{}; ///< none for a new card
    ostrakel::VizuCard card{};
};

} // namespace trevanor
