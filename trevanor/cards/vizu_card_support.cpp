// Small helpers shared by the community cave card screens.
#include "trevanor/cards/vizu_card_support.hpp"

#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/community/vizu_card_check.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

namespace trevanor {

// Links a card to a dive site, words a failed request for the diver and writes a date as text.
// `known` searches the given sites for one that carries a key of the card; its result can go into
// `site`, which returns it or builds a new site from the card. The helpers keep no state between
// calls.
std::optional<ostrakel::DiveSite>
VizuCardSites::known(const ostrakel::VizuCard& card, const std::vector<ostrakel::DiveSite>& sites) {
    std::vector<std::string> keys;
    if (card.site.siteId) {
        // Keys and site ids are both lower-cased, so a difference in letter case does not hide a
        // match.
        keys.push_back(ostrakel::lowerCased(*card.site.siteId));
    }
    if (auto key = ostrakel::VizuCards::siteId(card)) {
        keys.push_back(ostrakel::lowerCased(*key));
    }
    // Sites are the outer loop, so list order decides: if the first site matches the second key
    // and the second site matches the first key, the first site wins.
    for (const auto& site : sites) {
        const std::string id = site.id.lowercaseText();
        for (const auto& key : keys) {
            if (id == key) {
                return site;
            }
        }
    }
    return std::nullopt;
}

ostrakel::DiveSite VizuCardSites::site(const ostrakel::VizuCard& card,
                                       const std::optional<ostrakel::DiveSite>& known) {
    // A known site is returned as it stands; nothing from the card overwrites the diver's own
    // data.
    if (known) {
        return *known;
    }
    ostrakel::DiveSite site;
    site.name = ostrakel::firstGraphemes(card.site.name.empty() ? card.name : card.site.name, 120);
    site.latitude = card.site.latitude;
    site.longitude = card.site.longitude;
    // An id that does not parse counts as absent, so the OSM or Wikidata id gets its turn. With
    // none of them usable, the site keeps the id it was constructed with.
    const auto own = card.site.siteId ? ostrakel::Uuid::parse(*card.site.siteId) : std::nullopt;
    if (own) {
        site.id = *own;
    } else if (card.site.osmId) {
        // An OSM id of 123 gives "osm:123", which both derives the site id and is kept in the
        // notes.
        const std::string key = "osm:" + *card.site.osmId;
        site.id = ostrakel::PublicSites::stableID(key);
        site.source = ostrakel::SiteSource::osm;
        site.notes = key;
    } else if (card.site.wikidataId) {
        const std::string key = "wikidata:" + *card.site.wikidataId;
        site.id = ostrakel::PublicSites::stableID(key);
        site.source = ostrakel::SiteSource::wikidata;
        site.notes = key;
    }
    site.region = ostrakel::firstGraphemes(card.site.region, 120);
    site.type = ostrakel::SiteType::vizu;
    site.maxDepthM = card.maxDepthM;
    // Every water value other than salt becomes fresh.
    site.water = card.water == ostrakel::VizuWater::salt ? ostrakel::WaterType::salt
                                                         : ostrakel::WaterType::fresh;
    return site;
}

// Rethrows the stored exception to get its type back. A null pointer, another exception type or an
// unlisted kind ends at the offline text.
std::string VizuCardErrors::text(const std::exception_ptr& error) {
    using Kind = ostrakel::SyncError::Kind;
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const ostrakel::SyncError& failure) {
        switch (failure.kind()) {
        case Kind::notSignedIn:
        case Kind::expired:
            return ostrakel::I18n::text(ostrakel::VizuCardText::signIn);
        case Kind::badServer:
        case Kind::pending:
        case Kind::decoding:
            return ostrakel::I18n::text(ostrakel::VizuCardText::offline);
        case Kind::http:
            if (failure.status() == 401) {
                return ostrakel::I18n::text(ostrakel::VizuCardText::signIn);
            }
            // Without a detail the status number stands in for it, such as "503".
            return ostrakel::VizuCards::errorText(
                failure.detail().empty() ? std::to_string(failure.status()) : failure.detail());
        }
    } catch (...) {
    }
    return ostrakel::I18n::text(ostrakel::VizuCardText::offline);
}

// 7 March 2024 becomes "2024-03-07". Only the last four digits of a year are written, and an
// invalid date, whose parts are all 0, gives "0000-00-00".
std::string VizuCardDates::string(const QDate& day) {
    char text[16];
    const int year = day.year();
    const int month = day.month();
    const int dayOfMonth = day.day();
    // Fixed digits: a localized formatter could write other numerals or a two-digit year.
    text[0] = static_cast<char>('0' + (year / 1000) % 10);
    text[1] = static_cast<char>('0' + (year / 100) % 10);
    text[2] = static_cast<char>('0' + (year / 10) % 10);
    text[3] = static_cast<char>('0' + year % 10);
    text[4] = '-';
    text[5] = static_cast<char>('0' + month / 10);
    text[6] = static_cast<char>('0' + month % 10);
    text[7] = '-';
    text[8] = static_cast<char>('0' + dayOfMonth / 10);
    text[9] = static_cast<char>('0' + dayOfMonth % 10);
    // The buffer has no terminating zero, so the length of ten must be passed.
    return std::string(text, 10);
}

} // namespace trevanor
