// The profile pane's home page: the diver's header card, diver cards with a PDF of all, the gear
// with the recalculation of saved plans after a cylinder change, breathing rates from the log,
// and links to the editors.
#pragma once

#include "trevanor/state/said.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/guided/duzedurid_gear.hpp"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QProgressDialog;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace trevanor {

class HomeCardTile;
class HomeRow;
class OffMainRun;
class Store;

class ProfileHomeView : public QWidget {
    Q_OBJECT
public:
    /// Where a link leads: the tabbed profile editor (never a tab of it) or the settings.
    enum class Route { profile, settings };
    using Go = std::function<void(Route)>;

    ProfileHomeView(Store& store, Go go, QWidget* parent = nullptr);

    /// The first letters of the first two words, upper-cased; "◎" without a name.
    static QString initials(const std::string& name);
    /// The header's count of logged dives and the deepest one, the word agreeing with the count.
    static std::string headerDives(std::size_t count, const std::string& deepest);
    /// One block per card (title, number, name, issue date, valid until), blocks apart by one
    /// empty line.
    static std::string cardsPdfText(const std::vector<ostrakel::DiverCertification>& cards,
                                    const std::string& diverName);
    /// Writes the cards PDF into the private folder and opens it; a failure is said.
    std::optional<std::filesystem::path> exportCards();
    /// The folder the cards PDF goes to, made private (0700).
    std::filesystem::path privateFolder() const;

    /// The gear flow's steps, as the sheets hand them on.
    void editGear(const ostrakel::DuzeduridGear::Ref& ref);
    void gearSaved(const ostrakel::DuzeduridGear::Ref& ref, double bar);
    void askRecalc(const ostrakel::GearPending& pending);
    void recalcLater(const ostrakel::GearPending& pending);
    /// Runs the planner on each chosen plan with the new pressure off the main thread, with
    /// progress and Cancel; the new versions are saved on the main thread once all are done.
    /// A cancelled or failed run saves nothing and keeps the change pending.
    void recalcNow(const ostrakel::GearPending& pending, const std::vector<ostrakel::Uuid>& ids);
    /// The progress of a running recalculation; null when none runs.
    QProgressDialog* recalcProgress() const;
    void takeRatesFromLog();
    QWidget* sheet() const { return sheet_.data(); }
    /// Tests replace the desktop's opener.
    void setOpener(std::function<void(const std::filesystem::path&)> open) {
        open_ = std::move(open);
    }

    /// Rebuilds every section from the state (a burst of changes gives one).
    void rebuild();

private:
    QWidget* headerCard();
    QWidget* cardsSection();
    QWidget* cardStrip(const std::vector<ostrakel::DiverCertification>& cards);
    QWidget* gearRows(const std::vector<ostrakel::DuzeduridGear::Ref>& refs,
                      const std::optional<ostrakel::GearPending>& pending);
    QWidget* gearSection();
    QWidget* breathingSection();
    QWidget* moreSection();
    /// Saves the new versions of the chosen plans that still exist; `failed` names the plans
    /// the planner could not calculate.
    void applyRecalc(const ostrakel::GearPending& pending, const std::vector<ostrakel::Uuid>& ids,
                     const std::vector<ostrakel::Uuid>& failed);
    void endRecalcProgress();
    /// Stores the change as pending and says `message`.
    void keepPending(const ostrakel::GearPending& pending, Said message);

    Store& store_;
    Go go_;
    std::function<void(const std::filesystem::path&)> open_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> sheet_;
    OffMainRun* recalcRun_ = nullptr;
    QPointer<QProgressDialog> recalcProgress_;
    bool rebuildQueued_ = false;
    QScrollArea* strip_ = nullptr;
    QHBoxLayout* stripRow_ = nullptr;
    QPushButton* addCard_ = nullptr;
    std::vector<HomeCardTile*> tiles_;
    std::vector<ostrakel::DiverCertification> shownCards_;
    QWidget* gearRows_ = nullptr;
    QVBoxLayout* gearColumn_ = nullptr;
    std::vector<HomeRow*> gearButtons_;
    std::vector<ostrakel::DuzeduridGear::Ref> shownRefs_;
    std::map<std::string, QString> gearTitles_;
};

} // namespace trevanor
