// The caves page: the cave atlas, a plan from a map photo, the cave place search, the diver's
// own caves, and new and saved cave plans.
#pragma once

#include "trevanor/nav/app_section.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMessageBox;
class QVBoxLayout;

namespace ostrakel {
struct VizuAtlasRoute;
}

namespace trevanor {

class OwnPlaceSheet;
class PlaceSearchBox;
class Store;
class VizuAtlasEntry;

/// Holds only view state (the picked place and the open sheet or question); every plan and
/// site goes through the state. `go` moves the main window to another section.
class CavesPage : public QWidget {
    Q_OBJECT
public:
    using Go = SectionGo;

    CavesPage(Store& store, Go go, QWidget* parent = nullptr);
    ~CavesPage() override;

    /// The diver's own caves: cave sites with a position, by name with case ignored.
    static std::vector<ostrakel::DiveSite> mine(const std::vector<ostrakel::DiveSite>& sites);
    /// The saved cave plans of the site, in the order given.
    static std::vector<ostrakel::PlanInput> plansOf(const std::vector<ostrakel::PlanInput>& plans,
                                                    const ostrakel::DiveSite& site);

    const std::optional<ostrakel::DiveSite>& picked() const { return picked_; }
    void pick(const ostrakel::DiveSite& site);
    /// Opens the own place sheet with `name` (a fresh sheet each time).
    void startCreating(const std::string& name);
    /// Asks whether to save the current plan before a cave plan for the picked place.
    void askNewPlan();
    /// The new plan for the site in question; nothing without one.
    void create(bool saveFirst);
    void open(const ostrakel::PlanInput& plan);
    /// The atlas card's route: a new plan from it.
    void createFromRoute(const ostrakel::VizuAtlasRoute& route, bool saveFirst);

    OwnPlaceSheet* ownPlaceSheet() const;
    QMessageBox* question() const;
    VizuAtlasEntry* atlasEntry() const { return atlas_; }
    PlaceSearchBox* searchBox() const { return search_; }

private:
    void scheduleRebuild();
    void rebuild();
    void fillPicked();
    void fillMine();
    void fillPlans();
    void openPhotoPlan();

    Store& store_;
    Go go_;
    std::optional<ostrakel::DiveSite> picked_;
    std::optional<ostrakel::DiveSite> confirm_;
    QPointer<OwnPlaceSheet> creating_;
    QPointer<QMessageBox> question_;
    VizuAtlasEntry* atlas_ = nullptr;
    PlaceSearchBox* search_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* pickedGroup_ = nullptr;
    QWidget* mineGroup_ = nullptr;
    QWidget* plansGroup_ = nullptr;
    bool rebuildPending_ = false;
};

} // namespace trevanor
