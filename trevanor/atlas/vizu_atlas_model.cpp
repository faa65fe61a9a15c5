// The atlas browser's model.
#include "trevanor/atlas/vizu_atlas_model.hpp"

#include "ostrakel/atlas/vizu_atlas_country.hpp"
#include "ostrakel/atlas/vizu_atlas_error.hpp"
#include "ostrakel/atlas/vizu_atlas_region.hpp"
#include "ostrakel/atlas/vizu_atlas_search.hpp"
#include "ostrakel/atlas/vizu_atlas_selection.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <system_error>

namespace trevanor {

// Turns user actions on the atlas list into field changes followed by one `changed` signal, after
// which screens read the state back through the getters. The visible list isn't stored: `items`
// computes it on demand from the filters, the view and the saved ids. Toggles and imports go
// through `save` before they signal, so a listener already finds the new state stored. Import and
// export failures end in `setAlert`, whereas the outcome of a successful import or a dropped
// region goes to the message line.
std::string_view rawValue(VizuAtlasListView view) {
    switch (view) {
    case VizuAtlasListView::all:
        return "all";
    case VizuAtlasListView::favorites:
        return "favorites";
    case VizuAtlasListView::trip:
        return "trip";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can still warn about a new enumerator left out.
    return "all";
}

// Compares against `rawValue`, so both directions share one set of names. A new enumerator must
// also join this list, or its text would come back as nothing.
std::optional<VizuAtlasListView> vizuAtlasListViewFrom(std::string_view raw) {
    for (const auto view :
         {VizuAtlasListView::all, VizuAtlasListView::favorites, VizuAtlasListView::trip}) {
        if (rawValue(view) == raw) {
            return view;
        }
    }
    return std::nullopt;
}

VizuAtlasModel::VizuAtlasModel(const ostrakel::VizuAtlasBundle& bundle,
                               ostrakel::Settings& defaults, QObject* parent)
    : QObject(parent), bundle_(bundle), defaults_(defaults) {
    // With no catalogue `saved_` stays empty. The toggles and `importBytes` therefore return early
    // in that case; otherwise `save` would replace the stored places with an almost empty list.
    if (bundle_.catalog) {
        saved_ = ostrakel::VizuAtlas::readSaved(*bundle_.catalog, defaults_);
    }
}

// The language is looked up on each call, so a text rendered after a language switch uses the new
// one. Strings already kept in the message or alert don't change.
std::string VizuAtlasModel::render(std::string_view key) const {
    return bundle_.text(ostrakel::I18n::language())(key);
}

void VizuAtlasModel::save() {
    ostrakel::VizuAtlas::writeSaved(saved_, defaults_);
}

// The text filters apply in all three views; favourites and trip only narrow the result further by
// id. For example, the trip view with a country set shows just the trip places of that country.
std::vector<const ostrakel::VizuAtlasRecord*>
VizuAtlasModel::items(const ostrakel::VizuAtlasCatalog& catalog) const {
    ostrakel::VizuAtlas::Filter filter{.query = query_,
                                       .country = country_,
                                       .region = region_,
                                       .type = type_,
                                       .plan = bundle_.plans ? plan_ : std::string()};
    switch (view_) {
    case VizuAtlasListView::all:
        break;
    case VizuAtlasListView::favorites:
        filter.ids = std::set<std::string>(saved_.favorites.begin(), saved_.favorites.end());
        break;
    case VizuAtlasListView::trip:
        filter.ids = std::set<std::string>(saved_.trip.begin(), saved_.trip.end());
        break;
    }
    return ostrakel::VizuAtlas::filter(catalog, filter, bundle_.plans ? &*bundle_.plans : nullptr);
}

std::vector<std::string> VizuAtlasModel::countries(const ostrakel::VizuAtlasCatalog& catalog) {
    std::vector<std::string> all;
    // One entry per record is gathered, repeats included; `ruSorted` does both the ordering and
    // the reduction to single names.
    all.reserve(catalog.records().size());
    for (const auto& record : catalog.records()) {
        all.push_back(record.country);
    }
    return ostrakel::VizuAtlas::ruSorted(all);
}

std::optional<std::string> VizuAtlasModel::regionConflict(const ostrakel::VizuAtlasCatalog& catalog,
                                                          std::string_view country,
                                                          std::string_view region) {
    if (country.empty() || region.empty()) {
        return std::nullopt;
    }
    const auto regions = ostrakel::VizuAtlas::regionsFor(catalog, country);
    if (std::find(regions.begin(), regions.end(), region) != regions.end()) {
        return std::nullopt;
    }
    // Returned as an owned string, so the caller can clear the region it passed in and still name
    // it.
    return std::string(region);
}

// Keeps country and region consistent: a region found in the new country stays, one that isn't
// found is cleared. An empty country means no restriction, so the region survives it. Without a
// catalogue the region and the message are left as they were.
void VizuAtlasModel::setCountry(std::string country) {
    country_ = std::move(country);
    if (bundle_.catalog) {
        if (const auto dropped = regionConflict(*bundle_.catalog, country_, region_)) {
            // Built after `country_` has taken its new value, so the text names the dropped region
            // together with the country just chosen.
            message_ = bundle_.text(ostrakel::I18n::language())(
                "REGION_RESET",
                ostrakel::VizuAtlas::regionName(*dropped, ostrakel::I18n::language()).text,
                ostrakel::VizuAtlas::countryName(country_, ostrakel::I18n::language()));
            region_.clear();
        } else {
            message_.clear();
        }
    }
    emit changed();
}

// Leaves the message alone, as do the type and plan setters, so an import report stays on screen
// while the user types a query.
void VizuAtlasModel::setQuery(std::string query) {
    query_ = std::move(query);
    emit changed();
}

void VizuAtlasModel::setRegion(std::string region) {
    region_ = std::move(region);
    message_.clear();
    emit changed();
}

void VizuAtlasModel::setType(std::string type) {
    type_ = std::move(type);
    emit changed();
}

void VizuAtlasModel::setPlan(std::string plan) {
    plan_ = std::move(plan);
    emit changed();
}

void VizuAtlasModel::setView(VizuAtlasListView view) {
    view_ = view;
    message_.clear();
    emit changed();
}

void VizuAtlasModel::setMessage(std::string message) {
    message_ = std::move(message);
    emit changed();
}

void VizuAtlasModel::setAlert(std::optional<std::string> alert) {
    alert_ = std::move(alert);
    emit changed();
}

void VizuAtlasModel::toggleFavorite(std::string_view id) {
    if (!bundle_.catalog) {
        return;
    }
    // The list is moved out and the result assigned straight back, so `saved_.favorites` isn't
    // read in its moved-from state.
    saved_.favorites = ostrakel::VizuAtlas::toggle(std::move(saved_.favorites), id);
    save();
    emit changed();
}

void VizuAtlasModel::toggleTrip(std::string_view id) {
    if (!bundle_.catalog) {
        return;
    }
    saved_.trip = ostrakel::VizuAtlas::toggle(std::move(saved_.trip), id);
    save();
    emit changed();
}

void VizuAtlasModel::push(VizuAtlasRoute route) {
    path_.push_back(std::move(route));
    emit changed();
}

void VizuAtlasModel::pop() {
    // Returning without a signal spares listeners a refresh when nothing has changed.
    if (path_.empty()) {
        return;
    }
    path_.pop_back();
    emit changed();
}

void VizuAtlasModel::setPath(std::vector<VizuAtlasRoute> path) {
    path_ = std::move(path);
    emit changed();
}

// Splits at the first slash only. "a12/map:m3" opens record a12 with scheme m3 above it, "a12/p7"
// opens plan p7 above the record, and "a12" opens the record alone. Only the record id is checked
// against the catalogue; the second part is passed on unchecked.
void VizuAtlasModel::openStart(std::string_view start) {
    if (start.empty() || !path_.empty() || !bundle_.catalog) {
        return;
    }
    std::vector<std::string_view> parts;
    const auto slash = start.find('/');
    for (const auto part :
         {start.substr(0, slash),
          slash == std::string_view::npos ? std::string_view() : start.substr(slash + 1)}) {
        // Empty pieces are dropped, so "a12/" opens just the record and "/a12" treats a12 as the
        // record id.
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    if (parts.empty() || !bundle_.catalog->record(parts.front())) {
        return;
    }
    std::vector<VizuAtlasRoute> path{VizuAtlasRoute::toRecord(std::string(parts.front()))};
    if (parts.size() > 1) {
        const auto second = parts[1];
        if (second.starts_with("map:")) {
            // Skips the four characters of "map:", leaving the bare map id.
            path.push_back(VizuAtlasRoute::toScheme(std::string(parts.front()),
                                                    std::string(second.substr(4))));
        } else {
            path.push_back(VizuAtlasRoute::toPlan(std::string(parts.front()), std::string(second)));
        }
    }
    // The whole path is set at once, so listeners see a single change and the record lies beneath
    // the scheme or plan for `pop` to return to.
    setPath(std::move(path));
}

std::optional<VizuAtlasSelectionDocument> VizuAtlasModel::exportDocument(VizuAtlasListView view) {
    if (!bundle_.catalog) {
        return std::nullopt;
    }
    // Anything other than favourites exports the trip, including the `all` view.
    const bool favorites = view == VizuAtlasListView::favorites;
    const auto& ids = favorites ? saved_.favorites : saved_.trip;
    if (ids.empty()) {
        setAlert(render("EXPORT_EMPTY"));
        return std::nullopt;
    }
    try {
        const auto now = ostrakel::formatInternetDateTime(
            ostrakel::Date::now(), ostrakel::InternetDatePrecision::milliseconds);
        const auto selection = ostrakel::VizuAtlas::buildSelection(*bundle_.catalog, ids, now);
        return VizuAtlasSelectionDocument{selection.jsonText(),
                                          ostrakel::VizuAtlas::selectionFileName(
                                              *bundle_.catalog, favorites ? "favorites" : "trip")};
    } catch (const std::exception&) {
        // A selection that can't be built gives the same alert as an empty list; the exception's
        // own text isn't shown.
        setAlert(render("EXPORT_EMPTY"));
        return std::nullopt;
    }
}

void VizuAtlasModel::importFile(const std::optional<std::filesystem::path>& file) {
    if (!bundle_.catalog) {
        return;
    }
    if (!file) {
        // A missing path takes the same route as a failed read, so `importBytes` alone words that
        // alert.
        importBytes(std::nullopt);
        return;
    }
    // The reported size refuses a large file before any of it is read.
    std::error_code error;
    const auto size = std::filesystem::file_size(*file, error);
    // A file of exactly the limit passes. If the size can't be obtained, the import goes on and
    // the read below decides the outcome.
    if (!error && size > ostrakel::VizuAtlas::selectionMaxBytes) {
        const ostrakel::VizuAtlasError tooLarge("too-large", "large");
        setAlert(ostrakel::VizuAtlas::importErrorText(tooLarge,
                                                      bundle_.text(ostrakel::I18n::language())) +
                 " " + render("IMPORT_NOT_APPLIED"));
        return;
    }
    std::optional<std::string> bytes;
    try {
        // One byte over the limit lets a file that grew since its size was asked be reported
        // as too large rather than unreadable.
        bytes = ostrakel::AtomicFile::read(*file, ostrakel::VizuAtlas::selectionMaxBytes + 1);
    } catch (const ostrakel::FileError&) {
        bytes.reset();
    }
    importBytes(bytes);
}

// Works in two stages: everything that can reject the file runs inside the try block on local
// values, and only then is the model touched. A rejected file leaves trip, filters and view as
// they were.
void VizuAtlasModel::importBytes(const std::optional<std::string>& bytes) {
    if (!bundle_.catalog) {
        return;
    }
    const auto& catalog = *bundle_.catalog;
    const auto tx = bundle_.text(ostrakel::I18n::language());
    ostrakel::VizuAtlasMerge merge;
    try {
        if (!bytes) {
            // Thrown inside the try block so that missing bytes reach the same alert code as a
            // malformed selection.
            throw ostrakel::VizuAtlasError("no-file", "no file");
        }
        const auto text = ostrakel::VizuAtlas::selectionText(bytes);
        const auto parsed = ostrakel::VizuAtlas::parseSelectionText(text);
        const auto selection = ostrakel::VizuAtlas::checkSelection(catalog, &parsed);
        merge = ostrakel::VizuAtlas::mergeTrip(saved_.trip, selection);
    } catch (const std::exception& failure) {
        setAlert(ostrakel::VizuAtlas::importErrorText(failure, tx) + " " +
                 tx("IMPORT_NOT_APPLIED"));
        return;
    }
    saved_.trip = merge.tripIds;
    save();
    // Built without the saved ids, because the question is whether the text filters alone would
    // hide an imported place once the trip view is shown.
    const ostrakel::VizuAtlas::Filter filter{.query = query_,
                                             .country = country_,
                                             .region = region_,
                                             .type = type_,
                                             .plan = bundle_.plans ? plan_ : std::string()};
    std::set<std::string> visible;
    for (const auto* record :
         ostrakel::VizuAtlas::filter(catalog, filter, bundle_.plans ? &*bundle_.plans : nullptr)) {
        visible.insert(record->id);
    }
    // Places already in the trip count too. With two added and one already present, all three must
    // pass the filters; if one doesn't, all five filters are cleared.
    std::vector<std::string> imported = merge.added;
    imported.insert(imported.end(), merge.alreadyPresent.begin(), merge.alreadyPresent.end());
    const bool hidden = std::any_of(imported.begin(), imported.end(),
                                    [&](const std::string& id) { return !visible.contains(id); });
    if (hidden) {
        query_.clear();
        country_.clear();
        region_.clear();
        type_.clear();
        plan_.clear();
    }
    // The fields are set directly instead of through `setView`, which would clear the message and
    // emit a signal before the report is ready.
    view_ = VizuAtlasListView::trip;
    message_ = tx("IMPORT_DONE", merge.added.size(), merge.alreadyPresent.size());
    emit changed();
}

} // namespace trevanor
