// The profile pane's home page: the diver's header card, diver cards with a PDF of all, the gear
// with the recalculation of saved plans after a cylinder change, breathing rates from the log,
// and links to the editors.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/guided/duzedurid_gear.hpp"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>

class QVBoxLayout;

namespace trevanor {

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
    void recalcNow(const ostrakel::GearPending& pending, const std::vector<ostrakel::Uuid>& ids);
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
    QWidget* gearSection();
    QWidget* breathingSection();
    QWidget* moreSection();

    Store& store_;
    Go go_;
    std::function<void(const std::filesystem::path&)> open_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> sheet_;
    bool rebuildQueued_ = false;
};

} // namespace trevanor
