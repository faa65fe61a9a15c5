// The way into the community cave cards: the cards of a site or of a search, one card, the
// plan calculated from it and the diver's own proposals, on a small stack of their own.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_card_summary.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace ostrakel::VizuCards {
struct Calculation;
}

namespace trevanor {

class Store;
class VizuLocator;

/// Loads are neither queued nor cancelled: the last answer to arrive decides the list.
class VizuCardBrowser : public QDialog {
    Q_OBJECT
public:
    enum class Phase { idle, loading, loaded, failed };
    enum class ScreenKind { card, result, list, proposals };

    /// `locator` gives the computer's position; none for the desktop's own, which has none.
    VizuCardBrowser(Store& store, std::optional<ostrakel::DiveSite> site,
                    std::function<void()> onPlanner, std::unique_ptr<VizuLocator> locator = nullptr,
                    QWidget* parent = nullptr);

    /// Opens a browser over `host` that closes itself once a plan was opened, then calls
    /// `onPlanner`.
    static VizuCardBrowser* present(Store& store, const std::optional<ostrakel::DiveSite>& site,
                                    QWidget* host, std::function<void()> onPlanner = {});

    Phase phase() const { return phase_; }
    const std::vector<ostrakel::VizuCardSummary>& items() const { return items_; }
    std::vector<ScreenKind> stack() const;
    QString title() const;
    VizuLocator& locator() const { return *locator_; }

    void reload();
    /// A text search with the query field's text, trimmed; fewer than two characters do nothing.
    void search();
    void near(double latitude, double longitude);
    void push(ScreenKind kind, QWidget* screen);
    void back();
    void openCard(const std::string& id);
    /// Opens the plan in the planner with a site made from the card, then tells the host. The
    /// browser's site is the plan's only for a card the site's own list offered: a card found
    /// by a search or nearby is of another cave.
    void openPlan(const ostrakel::PlanInput& plan, const ostrakel::VizuCard& card);

private:
    void ask(std::optional<std::string> siteId, std::optional<std::string> query,
             std::optional<double> latitude, std::optional<double> longitude, double km,
             bool aroundWhenEmpty);
    void clearStack();
    void showHeader();
    void rebuildList();
    void located();
    /// The browser's site when the card with `id` is one of the site's own cards.
    std::optional<ostrakel::DiveSite> siteOf(const std::string& id) const;

    Store& store_;
    std::optional<ostrakel::DiveSite> site_;
    std::function<void()> onPlanner_;
    std::unique_ptr<VizuLocator> locator_;
    int seenFixes_ = 0;

    std::vector<std::pair<ScreenKind, QWidget*>> stack_;
    Phase phase_ = Phase::idle;
    std::vector<ostrakel::VizuCardSummary> items_;
    QString query_;
    bool searched_ = false;
    /// The cards the site's own question listed last.
    std::vector<std::string> siteCardIds_;

    QPushButton* backButton_;
    QLabel* title_;
    QStackedWidget* pages_;
    QWidget* list_;
    QVBoxLayout* listOuter_;
    QWidget* listContent_ = nullptr;
};

/// The button other screens place: it opens the browser for the site. After a plan was opened
/// the browser closes and the host's `onPlanner` runs.
class VizuCardEntryButton : public QPushButton {
    Q_OBJECT
public:
    VizuCardEntryButton(Store& store, std::optional<ostrakel::DiveSite> site, const QString& title,
                        std::function<void()> onPlanner = {}, QWidget* parent = nullptr);
    /// The open browser, if any.
    VizuCardBrowser* browser() const { return browser_; }

private:
    Store& store_;
    std::optional<ostrakel::DiveSite> site_;
    std::function<void()> onPlanner_;
    // Cleared by Qt when the browser goes, even while this button is being destroyed.
    QPointer<VizuCardBrowser> browser_;
};

} // namespace trevanor
