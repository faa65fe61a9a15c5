// The facts of a community cave card: the content a proposal sends to the account server.
#include "ostrakel/caveplan/vizu_card_facts.hpp"

namespace ostrakel::VizuCards {

namespace {

// Builds the JSON tree of a card's content by copying it field by field out of the card. The site,
// points, sumps and sources are assembled first, then moved into the outer object under their
// keys. The small helpers turn an absent optional into a JSON null and an enumeration into its
// text, so a key stays present whatever the card holds. The card itself is only read.
AnyJSON orNull(const std::optional<std::string>& value) {
    return value ? AnyJSON(*value) : AnyJSON();
}

AnyJSON orNull(const std::optional<double>& value) {
    return value ? AnyJSON(*value) : AnyJSON();
}

// The text comes from the enumeration's raw table, so VizuEntryType::blueHole is sent as
// "blueHole"; changing a text in that table changes what is sent.
template <class E> AnyJSON raw(E value) {
    return AnyJSON(rawValue(value));
}

} // namespace

// Fields are listed by hand: a new content field of VizuCard stays out of the result, without a
// compile error, until it is added here.
AnyJSON::Object facts(const VizuCard& card) {
    const VizuCardSite& s = card.site;
    AnyJSON::Object site{
        {"siteId", orNull(s.siteId)},
        {"osmId", orNull(s.osmId)},
        {"wikidataId", orNull(s.wikidataId)},
        {"name", s.name},
        {"country", orNull(s.country)},
        {"region", s.region},
        {"latitude", s.latitude},
        {"longitude", s.longitude},
    };
    // Starts empty and keeps the card's order; a card without points gives an empty array, not
    // null.
    AnyJSON::Array points;
    for (const auto& p : card.points) {
        points.emplace_back(AnyJSON::Object{{"name", p.name},
                                            {"distanceM", p.distanceM},
                                            {"depthM", p.depthM},
                                            {"kind", raw(p.kind)},
                                            {"note", p.note}});
    }
    AnyJSON::Array sumps;
    for (const auto& sump : card.sumps) {
        // A null distanceM keeps a sump of unknown position apart from one at 0, the start of the
        // line.
        sumps.emplace_back(AnyJSON::Object{{"name", sump.name},
                                           {"depthM", sump.depthM},
                                           {"lengthM", sump.lengthM},
                                           {"distanceM", orNull(sump.distanceM)}});
    }
    AnyJSON::Array sources;
    for (const auto& source : card.sources) {
        sources.emplace_back(AnyJSON::Object{{"type", raw(source.type)},
                                             {"title", source.title},
                                             {"url", source.url},
                                             {"accessed", orNull(source.accessed)}});
    }
    // The four locals are moved from here, so nothing after this may read them.
    return AnyJSON::Object{
        {"site", std::move(site)},
        {"name", card.name},
        {"lang", card.lang},
        {"entryType", raw(card.entryType)},
        {"water", raw(card.water)},
        {"haloclineDepthM", orNull(card.haloclineDepthM)},
        {"entryDepthM", orNull(card.entryDepthM)},
        {"visibilityNote", card.visibilityNote},
        {"flowNote", card.flowNote},
        {"maxDepthM", orNull(card.maxDepthM)},
        {"typicalDepthMinM", orNull(card.typicalDepthMinM)},
        {"typicalDepthMaxM", orNull(card.typicalDepthMaxM)},
        {"points", std::move(points)},
        {"sumps", std::move(sumps)},
        {"requiredLevel", card.requiredLevel ? AnyJSON(rawValue(*card.requiredLevel)) : AnyJSON()},
        {"guideRequired", card.guideRequired},
        {"seasonalNotes", card.seasonalNotes},
        {"hazards", card.hazards},
        {"sources", std::move(sources)},
    };
}

} // namespace ostrakel::VizuCards
