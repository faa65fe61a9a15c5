// The two sheets that carry a kit cylinder's new fill pressure to the saved plans computed with
// the old one: choosing the pressure, then choosing which plans to recalculate.
#pragma once

#include "ostrakel/guided/duzedurid_gear.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QDialog>

#include <functional>
#include <set>

class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class Store;

/// The host closes the sheet after `onSave`; Cancel closes it without a call.
class GearEditSheet : public QDialog {
    Q_OBJECT
public:
    GearEditSheet(Store& store, ostrakel::DuzeduridGear::Ref ref,
                  std::function<void(double bar)> onSave, QWidget* parent = nullptr);
    /// 200, 232 and 300 bar with the cylinder's own pressure, once each, ascending.
    static std::vector<double> presets(double currentBar);
    double bar() const { return bar_; }
    void setBar(double bar);

private:
    void refresh();

    Store& store_;
    ostrakel::DuzeduridGear::Ref ref_;
    std::function<void(double)> onSave_;
    double bar_;
    QButtonGroup* presets_ = nullptr;
    QLabel* stepperLabel_ = nullptr;
    QLabel* affects_ = nullptr;
};

/// Ends only through its two buttons; every offered plan starts ticked.
class GearRecalcSheet : public QDialog {
    Q_OBJECT
public:
    GearRecalcSheet(Store& store, ostrakel::GearPending pending, std::function<void()> onLater,
                    std::function<void(std::vector<ostrakel::Uuid>)> onRecalc,
                    QWidget* parent = nullptr);
    /// The saved plans named by the change (any letter case), in the saved list's order.
    static std::vector<ostrakel::PlanInput> plans(const Store& store,
                                                  const ostrakel::GearPending& pending);
    /// Levels as depth / minutes, then the enabled cylinders' gases, joined by " · ".
    static std::string summary(const ostrakel::PlanInput& plan);
    void toggle(const ostrakel::Uuid& id);
    std::vector<ostrakel::Uuid> ticked() const;

protected:
    void reject() override {} // only the two buttons end the sheet

private:
    void refresh();

    std::vector<ostrakel::PlanInput> plans_;
    std::set<ostrakel::Uuid> checked_;
    std::vector<std::pair<ostrakel::Uuid, QPushButton*>> rows_;
    QPushButton* recalc_ = nullptr;
};

} // namespace trevanor
