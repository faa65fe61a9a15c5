// The Plan pane's navigation state and inputs, shared by every page the pane shows.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"
#include "trevanor/nav/app_section.hpp"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ostrakel {
class DuzeduridViewModel;
}

namespace trevanor {

class Store;

/// Pages of the four-section layout, in order.
enum class FourPage { landing, create, vizu };
/// Pages of the three-action menu.
enum class MenuThreePage { home, plan, tech, tools, account };
/// Circuit picked on the creation page.
enum class PickRig { openCircuit, rebreather };

/// Lives as long as the pane; starts from these values each time the pane is shown anew.
struct PlanTabState {
    bool showModes = false;                     ///< the mode cards instead of the mode's pages
    std::optional<ostrakel::ProvMode> gasAsk{}; ///< quick computation stopped at the gas step
    bool started = false;                       ///< the interview is open: the step tree shows
    std::optional<bool> newAsk{}; ///< the unsaved cave plan question, with its ccr flag
    MenuThreePage menuPage = MenuThreePage::home;
    bool menuOff = false;    ///< left the three-action menu for the guided pages
    bool atlasOpen3 = false; ///< the three-action menu's atlas sheet is up
    FourPage fourPage = FourPage::landing;
    std::optional<PickRig> pickRig{};
    std::optional<int> pickKind{};
    bool picked = false; ///< a mode was picked on the creation page

    friend bool operator==(const PlanTabState&, const PlanTabState&) = default;
};

/// Every page reads the state here and changes it only through `update`, so the pane hears
/// of each change once and chooses its page again.
class PlanTabContext : public QObject {
    Q_OBJECT
public:
    using Go = SectionGo;

    PlanTabContext(Store& store, Go go, QObject* parent = nullptr);

    Store& store() const { return store_; }
    /// The guided planner's one model, made on first use.
    ostrakel::DuzeduridViewModel& vm() const;
    const PlanTabState& state() const { return state_; }

    /// Applies `change`; `stateChanged` follows once when anything differs.
    void update(const std::function<void(PlanTabState&)>& change);

    /// Shows a section of the main window; nothing without a host.
    void go(AppSection section) const;
    /// Makes `mode` the active one.
    void pick(ostrakel::ProvMode mode);
    /// Puts the cave start page in front, the first step of the cave line, whatever page of
    /// the pane was last shown; the open plan and every answer stay as they are.
    void showCaveStart();
    /// Starts a new cave plan and opens the planner of the breathing mode it was opened with.
    void newVizuPlan(bool ccr);

    /// A text for assistive technologies, which the pane shows and reads out; the texts are
    /// kept in order for tests.
    void announce(const QString& text);
    const QStringList& announcements() const { return announcements_; }

signals:
    void stateChanged();
    void announced(const QString& text);

private:
    Store& store_;
    Go go_;
    PlanTabState state_;
    QStringList announcements_;
};

} // namespace trevanor
