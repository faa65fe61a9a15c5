// The pieces of an atlas place's card.
#include "ostrakel/atlas/vizu_atlas_facts.hpp"

#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/text_join.hpp"

#include <algorithm>

namespace ostrakel::VizuAtlas {

namespace {

// Derives what a place's card shows from catalogue records, without changing them. Some functions
// return text keys, alone or followed by their arguments, and others return finished citation
// lines or filtered lists. The source functions share one notion of present text, under which an
// absent string and an empty one are the same, so blank fields leave no stray separators or rows.
// They also share the order authors, author, publisher when naming who stands behind a source.
bool filled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

bool hasAuthors(const VizuAtlasSource& source) {
    return source.authors && !source.authors->empty();
}

} // namespace

std::string membershipKey(const std::optional<VizuAtlasMembership>& membership) {
    if (membership) {
        if (membership->kind == "text") {
            return "MEMBERSHIP_TEXT";
        }
        if (membership->kind == "map") {
            return "MEMBERSHIP_MAP";
        }
        if (membership->kind == "region-label") {
            return "MEMBERSHIP_REGION";
        }
    }
    // Reached both without a membership and with a kind not listed above, so an unknown kind never
    // passes for verified.
    return "MEMBERSHIP_UNVERIFIED";
}

std::vector<std::string> aliasKeys(const VizuAtlasAlias& alias) {
    std::vector<std::string> keys;
    if (alias.isOperator) {
        keys.emplace_back("ALIAS_OPERATOR");
    }
    if (alias.spellingUncertain) {
        keys.emplace_back("ALIAS_SPELLING");
    }
    // Comparing with a filled optional makes an absent relationship simply unequal, so no separate
    // test is needed. At most one relationship key is added, after the two flags.
    if (alias.relationship == std::optional<std::string>("region-label")) {
        keys.emplace_back("ALIAS_REGION");
    } else if (alias.relationship == std::optional<std::string>("context-unverified")) {
        keys.emplace_back("ALIAS_CONTEXT");
    }
    return keys;
}

std::vector<VizuAtlasAlias> otherNames(const VizuAtlasRecord& record) {
    std::vector<VizuAtlasAlias> out;
    std::copy_if(record.aliases.begin(), record.aliases.end(), std::back_inserter(out),
                 [&](const VizuAtlasAlias& alias) { return alias.name != record.name; });
    return out;
}

std::vector<const VizuAtlasRecord*> members(const VizuAtlasCatalog& catalog,
                                            std::string_view systemId) {
    std::vector<const VizuAtlasRecord*> out;
    for (const auto& record : catalog.records()) {
        if (record.systemId && *record.systemId == systemId) {
            // Stores addresses of the catalogue's records, so the result is usable only while the
            // catalogue keeps them in place.
            out.push_back(&record);
        }
    }
    return out;
}

CheckDates checkDates(const VizuAtlasCatalog& catalog) {
    // Starting with the catalogue's own date means the list is never empty, which front and back
    // below rely on.
    std::vector<std::string> dates{catalog.sourceCheckedAt()};
    for (const auto& record : catalog.records()) {
        if (record.checkedAt) {
            dates.push_back(*record.checkedAt);
        }
    }
    for (const auto& source : catalog.sources()) {
        if (source.checkedDate) {
            dates.push_back(*source.checkedDate);
        }
    }
    // Sorts as text, which is also time order for zero-padded dates with the year first:
    // "2023-09-30" comes before "2023-10-01".
    std::sort(dates.begin(), dates.end());
    return {dates.front(), dates.back()};
}

std::string sourceLine(const VizuAtlasSource& source) {
    std::optional<std::string> who;
    if (hasAuthors(source)) {
        who = joinText(*source.authors, ", ");
    } else if (filled(source.author)) {
        who = source.author;
    } else {
        // The publisher is the last resort and may itself be absent or empty; the loop below then
        // drops it.
        who = source.publisher;
    }
    std::vector<std::string> parts;
    // Authors A and B, container C and year 2010 give "A, B · C · 2010"; without a container the
    // line is "A, B · 2010".
    for (const auto& part :
         {who, source.container,
          source.year ? std::optional(std::to_string(*source.year)) : std::nullopt}) {
        if (filled(part)) {
            parts.push_back(*part);
        }
    }
    return joinText(parts, " \u00B7 ");
}

std::string sourceShort(const VizuAtlasSource& source) {
    std::string out;
    if (hasAuthors(source)) {
        // hasAuthors has ruled out an empty list, so front is valid. Two authors A and B with the
        // year 2010 give "A et al., 2010".
        out = source.authors->front() + (source.authors->size() > 1 ? " et al." : "");
    } else if (filled(source.author)) {
        out = *source.author;
    } else if (filled(source.publisher)) {
        out = *source.publisher;
    } else {
        out = source.title;
    }
    if (source.year) {
        out += ", " + std::to_string(*source.year);
    }
    return out;
}

std::string rightsKey(const VizuAtlasSource& source) {
    // Tested first, so uncleared rights win even when mapIncluded is true.
    if (source.rights == "not-cleared") {
        return "SOURCE_NOT_CLEARED";
    }
    // An absent flag is treated like false and gives the link-only key.
    return source.mapIncluded == std::optional<bool>(true) ? "SOURCE_MAP_INCLUDED"
                                                           : "SOURCE_LINK_ONLY";
}

std::vector<std::vector<std::string>> sourceDetails(const VizuAtlasSource& source) {
    std::vector<std::vector<std::string>> rows;
    const auto add = [&](const char* key, const std::optional<std::string>& text) {
        if (filled(text)) {
            rows.push_back({key, *text});
        }
    };
    add("DETAIL_AUTHOR_NOTE", source.authorNote);
    add("DETAIL_TYPE", source.evidenceType);
    // Without any author, sourceLine already names the publisher in the author's place, and a row
    // here would repeat it.
    if (hasAuthors(source) || filled(source.author)) {
        add("DETAIL_PUBLISHER", source.publisher);
    }
    if (filled(source.retrieval)) {
        if (filled(source.checkedDate)) {
            // The date comes before the retrieval text, and the order matters to whoever fills in
            // the arguments. A check date without a retrieval text yields no row.
            rows.push_back({"DETAIL_RETRIEVAL_DATED", *source.checkedDate, *source.retrieval});
        } else {
            rows.push_back({"DETAIL_RETRIEVAL", *source.retrieval});
        }
    }
    add("DETAIL_RIGHTS", source.rightsNote);
    add("DETAIL_VERSION", source.versionNote);
    return rows;
}

std::optional<std::string> safeURL(const std::optional<std::string>& text) {
    if (!text || !(text->starts_with("http://") || text->starts_with("https://"))) {
        return std::nullopt;
    }
    const auto parsed = HttpUrl::parse(*text);
    // An address with user information can show one host and open another.
    if (!parsed || parsed->hasUserInfo || parsed->origin.host.empty()) {
        return std::nullopt;
    }
    // Parsing only decides; the address is returned exactly as it was written.
    return text;
}

std::vector<std::string> changesArgs(const VizuAtlasScheme& map) {
    if (!map.changes) {
        return {"CHANGES_NONE"};
    }
    // The key comes first, then its two arguments: the kept panel and the removed ones joined into
    // a single text.
    return {"CHANGES_CROP", map.changes->keptPanel, joinText(map.changes->removedPanels, ", ")};
}

} // namespace ostrakel::VizuAtlas
