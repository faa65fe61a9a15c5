// The dive sites screen: the diver's sites and centres, public ones found online and the
// places of logged dives, in a sidebar beside the map.
#pragma once

#include "trevanor/places/vizu_position_locator.hpp"
#include "trevanor/sites/dive_sites_logic.hpp"

#include "ostrakel/divelog/my_dives.hpp"
#include "ostrakel/places/geocoder.hpp"
#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/site_info.hpp"
#include "ostrakel/sites/network_watch.hpp"
#include "ostrakel/sites/site_maps_model.hpp"
#include "ostrakel/sites/sites_start.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace trevanor {

class ListDetailLayout;
class MapSourceMenu;
class PositionSource;
class SiteListDelegate;
class SiteListModel;
class SiteLocator;
class SlippyMap;
class Store;

enum class SiteLayer { sites, centers };

class DiveSitesView : public QWidget {
    Q_OBJECT
public:
    /// What the screen reaches outside itself; tests give loopback services and choosers.
    struct Setup {
        std::optional<ostrakel::PlaceHttp> http{};
        ostrakel::PlaceServices services{};
        /// The reverse geocoder and the second place search; the state's one over `http`
        /// when not given.
        std::shared_ptr<ostrakel::Geocoder> geocoder{};
        std::unique_ptr<PositionSource> position{};
        std::shared_ptr<ostrakel::NetworkWatch> network{};
        std::shared_ptr<ostrakel::SiteMapsModel> maps{};
        std::function<std::optional<std::filesystem::path>()> chooseImport{};
        std::function<std::optional<std::filesystem::path>()> chooseExport{};
        std::function<bool(const QUrl&)> openUrl{};
        /// The launch query; read from the environment when not given.
        std::optional<std::string> launchQuery{};
    };
    using ToPlanner = std::function<void(bool ccr)>;

    DiveSitesView(Store& store, ToPlanner toPlanner, Setup setup, QWidget* parent = nullptr);
    ~DiveSitesView() override;

    // The state the regions read, open for the tests that drive the screen.
    SiteLayer layer() const { return layer_; }
    void setLayer(SiteLayer layer);
    void setQuery(const QString& query);
    void setRadiusKm(double km);
    double radiusKm() const { return radiusKm_; }
    SitesScreen::Coordinate mapCenter() const { return mapCenter_; }
    void setMapCenter(SitesScreen::Coordinate centre);
    const std::optional<SitesScreen::Coordinate>& reference() const { return reference_; }
    const std::optional<ostrakel::Uuid>& selectedSiteID() const { return selectedSiteID_; }
    const std::optional<ostrakel::Uuid>& selectedCenterID() const { return selectedCenterID_; }
    void selectSite(std::optional<ostrakel::Uuid> id);
    void selectCenter(std::optional<ostrakel::Uuid> id);
    const std::vector<ostrakel::DiveSite>& found() const { return found_; }
    const std::vector<ostrakel::DiveCenter>& foundCenters() const { return foundCenters_; }
    bool searchingPublic() const { return searchingPublic_; }
    bool geocoding() const { return lookups_ > 0; }
    const std::optional<std::string>& notFound() const { return notFound_; }
    int focusToken() const { return focusToken_; }
    bool osmMap() const;
    SlippyMap& map() { return *map_; }
    SiteListModel& listModel() { return *listModel_; }
    const std::map<ostrakel::Uuid, std::optional<ostrakel::SiteInfo::Article>>& briefing() const {
        return briefing_;
    }

    std::vector<ostrakel::DiveSites::Near> visibleSites() const;
    std::vector<ostrakel::DiveSites::Near> visibleFound() const;
    std::vector<ostrakel::DiveSites::NearCenter> visibleCenters() const;
    std::vector<ostrakel::DiveSites::NearCenter> visibleFoundCenters() const;

    void goToPlace();
    /// The ongoing and coming trips offered on the start view, up to three.
    const std::vector<ostrakel::SitesStart::TripTarget>& tripTargets() const { return targets_; }
    /// Shows the trip's site on the map, or searches for its destination.
    void goToTarget(const ostrakel::SitesStart::TripTarget& target);
    void searchPublic();
    void importFile();
    void exportFile();
    void addFound(const ostrakel::DiveSite& site);
    void addAllFound();
    void loadBriefing(const ostrakel::DiveSite& site);
    void openInMaps(const std::string& name, double latitude, double longitude);
    void editSite(const ostrakel::DiveSite& site);
    void editCenter(const ostrakel::DiveCenter& center);
    void applying(const ostrakel::DiveSite& site);
    void confirmDeleteSite(const ostrakel::DiveSite& site);
    void confirmDeleteCenter(const ostrakel::DiveCenter& center);
    void saveSpot(const ostrakel::MyDives::Cluster& spot);
    /// Rebuilds the list from the state (the one road every change takes).
    void rebuildList();
    /// The time the last list rebuild took, for the benchmark.
    void rebuildPins();

    /// The place in the site pane where the site's map card goes; empty until a card is
    /// installed there.
    static constexpr const char* mapCardSlotName = "sitesDetail.mapCard";
    /// Gives the site pane its map card: called with the pane's slot and the site each time
    /// the pane is built.
    void setMapCardFactory(std::function<QWidget*(const ostrakel::DiveSite&, QWidget*)> make);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// `retitle`: the language changed, so the texts are made anew even for the same trips.
    void refreshTripTargets(bool retitle = false);
    /// What a place lookup found: the forward geocoder's answer, then the candidates of
    /// every step in their order.
    struct Lookup {
        std::optional<ostrakel::PlaceResult<std::vector<ostrakel::PublicSites::Place>>::Failed>
            failure;
        std::vector<ostrakel::PublicSites::Place> candidates;
    };
    QWidget* buildSidebar();
    QWidget* buildMapPane();
    void refreshDives();
    void consumeLink();
    void refreshAll();
    void rebuildDetail();
    void updateControls();
    void arrangeFilters(int width);
    /// The add and help buttons beside the layer switch, or on a line of their own below it
    /// when the four do not fit in `width`.
    void fitHeader(int width);
    void refitFilters();
    void moveCamera(SitesScreen::Coordinate at, double spanM);
    void listSelectionChanged();
    void onSiteSelected();
    void onCenterSelected();
    void goTo(double latitude, double longitude, const std::string& name,
              ostrakel::PublicSites::Place place);
    void fillPlaceFound(int generation, Lookup lookup, std::string query,
                        SitesScreen::Coordinate centre);
    void startPublicSearch();
    void newSiteAt(double latitude, double longitude);
    void newCenterAt(double latitude, double longitude);
    void showSiteEditor(const ostrakel::DiveSite& site);
    void showCenterEditor(const ostrakel::DiveCenter& center);
    ostrakel::PlaceHttp http() const;
    std::shared_ptr<ostrakel::Geocoder> geocoder() const;
    SitesScreen::Filters filters() const;
    SitesScreen::Coordinate origin() const;

    QWidget* siteDetail(const ostrakel::DiveSite& site);
    QWidget* foundDetail(const ostrakel::DiveSite& site);
    QWidget* centerDetail(const ostrakel::DiveCenter& center);
    QWidget* spotDetail(const ostrakel::MyDives::Cluster& spot);
    QWidget* briefingView(const ostrakel::DiveSite& site, QWidget* parent);
    QWidget* myDivesView(const std::vector<ostrakel::DiveLogEntry>& entries, bool rule,
                         QWidget* parent);

    Store& store_;
    ToPlanner toPlanner_;
    /// The state's records read once per change, not once per redraw.
    std::vector<ostrakel::DiveSite> ownSites_;
    std::vector<ostrakel::DiveCenter> ownCenters_;
    Setup setup_;
    std::shared_ptr<ostrakel::NetworkWatch> net_;
    std::int64_t netToken_ = 0;
    std::shared_ptr<ostrakel::SiteMapsModel> maps_;
    SiteLocator* locator_ = nullptr;

    SiteLayer layer_ = SiteLayer::sites;
    std::string query_;
    std::optional<ostrakel::PublicSites::Place> searchedPlace_;
    bool favoritesOnly_ = false;
    bool divedOnly_ = false;
    std::map<ostrakel::Uuid, std::size_t> dives_;
    std::vector<ostrakel::MyDives::Cluster> spots_;
    std::optional<ostrakel::Uuid> selectedSpotID_;
    std::pair<std::int64_t, std::int64_t> foundFrom_{0, 0};
    double radiusKm_ = 0;
    std::optional<SitesScreen::Coordinate> reference_;
    std::optional<std::string> referenceName_;
    SitesScreen::Coordinate mapCenter_ = SitesScreen::startCenter;
    std::optional<ostrakel::Uuid> selectedSiteID_;
    std::optional<ostrakel::Uuid> selectedCenterID_;
    int lookups_ = 0;
    int lookupGeneration_ = 0;
    std::optional<std::string> notFound_;
    std::vector<ostrakel::DiveSite> found_;
    std::vector<ostrakel::DiveCenter> foundCenters_;
    bool searchingPublic_ = false;
    bool publicSearched_ = false;
    std::optional<SitesScreen::Coordinate> searchPoint_;
    std::map<ostrakel::Uuid, std::optional<ostrakel::SiteInfo::Article>> briefing_;
    std::optional<ostrakel::Uuid> briefingLoading_;
    int focusToken_ = 0;
    bool shownOnce_ = false;
    std::shared_ptr<ostrakel::CancellationSource> lookupCancel_;
    std::shared_ptr<ostrakel::CancellationSource> publicCancel_;
    std::function<QWidget*(const ostrakel::DiveSite&, QWidget*)> mapCard_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QToolButton* layerSites_ = nullptr;
    QToolButton* layerCenters_ = nullptr;
    QHBoxLayout* header_ = nullptr;
    QHBoxLayout* headerSpill_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QToolButton* helpButton_ = nullptr;
    bool headerSpilled_ = false;
    QLineEdit* field_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* locateButton_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    QPushButton* cancelLookup_ = nullptr;
    QPushButton* notFoundButton_ = nullptr;
    QWidget* tripRow_ = nullptr;
    std::vector<ostrakel::SitesStart::TripTarget> targets_;
    QPushButton* publicButton_ = nullptr;
    QLabel* publicProgress_ = nullptr;
    QLabel* foundNote_ = nullptr;
    QCheckBox* favorites_ = nullptr;
    QCheckBox* dived_ = nullptr;
    QComboBox* radius_ = nullptr;
    QHBoxLayout* filterRow_ = nullptr;
    QHBoxLayout* radiusRow_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* referenceLine_ = nullptr;
    QToolButton* clearReference_ = nullptr;
    QAction* exportAction_ = nullptr;
    QListView* list_ = nullptr;
    SiteListModel* listModel_ = nullptr;
    SiteListDelegate* delegate_ = nullptr;
    QLabel* empty_ = nullptr;
    QScrollArea* detailArea_ = nullptr;
    ListDetailLayout* detailColumn_ = nullptr;
    SlippyMap* map_ = nullptr;
    MapSourceMenu* sourceMenu_ = nullptr;
    bool settingSelection_ = false;
    /// What the shown detail pane was built from: the pane is rebuilt only when this changes,
    /// so a redraw keeps its scroll position and a photo run in its gallery.
    struct DetailKey {
        std::optional<ostrakel::DiveSite> site;
        std::optional<ostrakel::DiveCenter> center;
        std::optional<ostrakel::MyDives::Cluster> spot;
        bool found = false;
        int briefingState = 0;
        std::string briefingTitle;
        SitesScreen::Coordinate origin{};
        std::size_t logCount = 0;
        std::string language;
        int units = 0;
        bool operator==(const DetailKey&) const = default;
    };
    std::optional<DetailKey> detailKey_;
};

} // namespace trevanor
