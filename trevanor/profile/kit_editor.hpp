// The sheet in which the diver creates or changes one equipment kit.
#pragma once

#include "ostrakel/model/equipment_kit.hpp"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class NumField;
class DiscardGuard;
class RebreatherFields;

/// A kit and whether it is (or is to become) the main kit.
struct KitDraft {
    ostrakel::EquipmentKit kit;
    bool main = false;
};

/// Edits a private copy of the draft; Save hands it to `onSave` once and closes, Cancel drops
/// it. An invalid draft only disables Save.
class KitEditor : public QDialog {
    Q_OBJECT
public:
    using OnSave = std::function<void(const ostrakel::EquipmentKit&, bool main)>;
    KitEditor(KitDraft draft, OnSave onSave, QWidget* parent = nullptr);

    const KitDraft& draft() const { return draft_; }
    /// A name of 1 to 120 characters besides blanks, 1 to 8 cylinders of breathable gas, a
    /// diluent on a rebreather kit, and a valid rebreather description when there is one.
    static bool valid(const ostrakel::EquipmentKit& kit);
    /// Another mode rebuilds the kit from that mode's sample plan, keeping the id, name, suit
    /// and weights; the cylinders are replaced without a question.
    void setMode(ostrakel::BreathingMode mode);
    void addCylinder();
    void removeCylinder(std::size_t index);
    /// The gas fields' rule: the other fraction gives way when the sum passes 1.
    void setOxygenPercent(std::size_t index, int percent);
    void setHeliumPercent(std::size_t index, int percent);
    void save();
    /// Cancel, Escape and Ctrl+Q ask inside the sheet first while anything typed would be lost.
    void reject() override;

private:
    void build();
    void rebuildCylinders();
    void refresh();

    KitDraft draft_;
    OnSave onSave_;
    QWidget* page_ = nullptr;
    QLineEdit* name_ = nullptr;
    QButtonGroup* mode_ = nullptr;
    QWidget* configRow_ = nullptr;
    QButtonGroup* config_ = nullptr;
    QCheckBox* main_ = nullptr;
    QVBoxLayout* cylinders_ = nullptr;
    QWidget* oxygenRow_ = nullptr;
    NumField* oxygenVolume_ = nullptr;
    NumField* oxygenPressure_ = nullptr;
    QWidget* rebreatherBox_ = nullptr;
    RebreatherFields* rebreather_ = nullptr;
    QComboBox* suit_ = nullptr;
    NumField* undersuit_ = nullptr;
    NumField* wetsuit_ = nullptr;
    NumField* weights_ = nullptr;
    QPushButton* save_ = nullptr;
    DiscardGuard* guard_ = nullptr;
};

} // namespace trevanor
