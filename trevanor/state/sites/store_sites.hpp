// The diver's dive sites and dive centres in the state: add, replace, delete, favourites, sites
// from the log and from the online search, site list files, a site applied to the plan, and
// the site photos kept in step with the list.
#pragma once

#include "ostrakel/divelog/dive_site_log.hpp"
#include "ostrakel/places/dive_center.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/uuid.hpp"
#include "trevanor/state/said.hpp"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace ostrakel {
class JSONFileStore;
}

namespace trevanor {

class Store;

class SiteState : public QObject {
    Q_OBJECT

public:
    explicit SiteState(Store& store);

    /// The start-up step: reads "divesites.json" and "divecenters.json" into the state; of
    /// records repeating an id only the first stays.
    void load(ostrakel::JSONFileStore& files);

    /// The stored sites and centres that read as records, in list order; a stored record that
    /// does not read is left out here and stays in its file as it is.
    std::vector<ostrakel::DiveSite> sites() const;
    std::vector<ostrakel::DiveCenter> centers() const;

    /// Replaces the record of the same id in place, else puts it first; stamps `updatedAt`, names
    /// a nameless record by its position, saves and says so. An invalid record changes nothing.
    /// Stored fields this build does not know stay in the record.
    void upsertSite(const ostrakel::DiveSite& site);
    void upsertCenter(const ostrakel::DiveCenter& center);
    /// Removes every record of that id and saves; a site's photos go even when the save failed.
    void deleteSite(const ostrakel::DiveSite& site);
    void deleteCenter(const ostrakel::DiveCenter& center);
    /// Flips the favourite of the listed record of that id and saves; nothing when unlisted.
    void toggleFavorite(const ostrakel::DiveSite& site);
    void toggleFavorite(const ostrakel::DiveCenter& center);

    /// Adds the sites of logged positions that no listed site repeats; saves and says how many.
    void importSitesFromLog();
    /// Merges sites found online into the list; saves and says how many were added (also none).
    std::int64_t addPublicSites(const std::vector<ostrakel::DiveSite>& found);
    /// Puts each valid centre first that repeats no listed one by id, or by name (case ignored)
    /// within 50 m; saves and says so only when one was added.
    std::int64_t addPublicCenters(const std::vector<ostrakel::DiveCenter>& found);

    /// Reads a site list file (JSON, Subsurface or CSV) and merges it; an unreadable file or
    /// one in no known format changes nothing and says why.
    /// The file is read off the main thread; `done` runs on the main thread afterwards.
    void importSites(const std::filesystem::path& file, std::function<void()> done = {});
    /// Writes the list as JSON, atomically; says how many sites or why it failed.
    void exportSites(const std::filesystem::path& file);

    /// The site's facts in the open plan, or in a new plan from the sample; offers the undo.
    void applySite(const ostrakel::DiveSite& site, ostrakel::DiveSites::ApplyOptions options,
                   bool asNewPlan);

    /// Removes the photos of those sites from both photo stores, and their saved map pictures.
    void removeSitePhotos(const std::set<ostrakel::Uuid>& ids);
    /// Removes the photos and map pictures of sites no longer listed.
    void pruneSitePhotos();
    /// Grows by one whenever an operation here changes the number of stored site photos.
    std::int64_t sitePhotosVersion() const { return sitePhotosVersion_; }

signals:
    void sitePhotosChanged();

private:
    /// Merges into the list, saves and says `text`, then `why` (what was left out before the
    /// merge); the number added.
    std::int64_t mergeSites(const std::vector<ostrakel::DiveSite>& add, int text, bool withSkipped,
                            std::vector<Said> why = {});
    std::size_t photoCount();
    void notePhotoCount(std::size_t before);

    Store& store_;
    std::int64_t sitePhotosVersion_ = 0;
};

} // namespace trevanor
