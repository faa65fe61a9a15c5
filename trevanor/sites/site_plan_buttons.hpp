// The two buttons that make a new plan for a dive site, and the planner's menu that moves the
// current plan to another site.
#pragma once

#include "ostrakel/places/dive_site.hpp"

#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace trevanor {

class Store;

class SitePlanButtons : public QWidget {
    Q_OBJECT
public:
    /// `loggedMaxDepthM` is the deepest logged dive at the site; `opened` runs after a plan was
    /// made (it moves the window to the planner).
    SitePlanButtons(Store& store, ostrakel::DiveSite site, std::optional<double> loggedMaxDepthM,
                    std::function<void()> opened, QWidget* parent = nullptr);

    /// Replaces the current plan (offering the undo) with one at the site, at `depthM` or, when
    /// none, 60 m for a rebreather and 45 m for open circuit.
    void plan(bool ccr, std::optional<double> depthM);

private:
    Store& store_;
    ostrakel::DiveSite site_;
    std::function<void()> opened_;
};

/// Hidden while the diver keeps no sites.
class SitePickerMenu : public QToolButton {
    Q_OBJECT
public:
    explicit SitePickerMenu(Store& store, QWidget* parent = nullptr);

    /// The listed site of the current plan, else none.
    static std::optional<ostrakel::DiveSite> current(const std::vector<ostrakel::DiveSite>& sites,
                                                     const std::optional<std::string>& siteId);
    /// By name in plain character order, equal names in stored order.
    static std::vector<ostrakel::DiveSite> sorted(std::vector<ostrakel::DiveSite> sites);
    /// The new plan's depth: the site's, else the plan's first level, else 30 m.
    static double depthFor(const ostrakel::DiveSite& site, const std::vector<double>& levels);
    /// The current plan replaced by one at the site, in the same breathing mode.
    void choose(const ostrakel::DiveSite& site);

private:
    void refresh();

    Store& store_;
};

} // namespace trevanor
