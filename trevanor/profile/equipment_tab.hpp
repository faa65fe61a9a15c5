// The profile window's equipment tab: the diver's kits with the main mark, the diver's own
// rebreather, and the plan defaults that new plans start from.
#pragma once

#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/profile/plan_defaults.hpp"

#include <QPointer>
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace trevanor {

class IntField;
class KitEditor;
class NumField;
class Store;
class WaterDensityField;
struct KitDraft;

/// Every control reads the stored defaults and saves each change at once; a change that leaves
/// the record invalid is dropped and the stored value shows again.
class PlanDefaultsSection : public QWidget {
    Q_OBJECT
public:
    explicit PlanDefaultsSection(Store& store, QWidget* parent = nullptr);
    /// The gradient factors' rule: moving one never leaves GF low above GF high.
    static ostrakel::PlanDefaults withGf(ostrakel::PlanDefaults defaults, bool low, int value);
    void refresh();

private:
    void build();
    void save(ostrakel::PlanDefaults defaults);

    void placeDensity();

    Store& store_;
    QVBoxLayout* column_ = nullptr;
    IntField* gfLow_ = nullptr;
    IntField* gfHigh_ = nullptr;
    std::vector<std::pair<NumField*, double ostrakel::PlanDefaults::*>> numbers_;
    std::array<QWidget*, 2> lastStop_{};
    QVBoxLayout* densityBox_ = nullptr;
    WaterDensityField* density_ = nullptr;
};

class EquipmentTab : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentTab(Store& store, QWidget* parent = nullptr);

    /// The scroll identifier of the plan defaults section.
    static constexpr const char* defaultsAnchor = "planDefaults";

    /// A kit captured from the current plan, with a new id and no name; main when the diver has
    /// no kit yet.
    KitDraft newKitDraft() const;
    KitDraft editDraft(const ostrakel::EquipmentKit& kit) const;
    void edit(const KitDraft& draft);
    void askDelete(const ostrakel::EquipmentKit& kit);
    KitEditor* editor() const;
    /// Consumes a scroll request: the plan defaults come to the top shortly after.
    void scrollToDefaultsIfAsked();
    /// The suit and weights line of a kit row.
    static QString suitLine(const ostrakel::EquipmentKit& kit);
    /// The enabled cylinders as gas and size, joined by " · ": litres (whole, else one decimal
    /// with the language's decimal sign), or in imperial units cubic feet of free gas at the
    /// cylinder's fill.
    static QString cylinderLine(const ostrakel::EquipmentKit& kit);
    QScrollArea* scrollArea() const { return scroll_; }
    PlanDefaultsSection* defaults() const { return defaults_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildKits();

    Store& store_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* kits_ = nullptr;
    PlanDefaultsSection* defaults_ = nullptr;
    QPointer<QWidget> editor_;
};

} // namespace trevanor
