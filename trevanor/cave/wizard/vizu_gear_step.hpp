// The wizard's gear step: cylinders, stages and the calculation's assumptions.
#pragma once

#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QMessageBox;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace trevanor {

class VizuAddStageSheet;
class VizuBoardMaps;
class VizuCalcFactsCard;
class VizuInventoryCard;
class VizuLineBailoutCard;
class VizuNoLineBanner;
class VizuReserveCard;

/// Changes the plan only through the context's `edit`, always by cylinder id, so an edit that
/// arrives after its cylinder is gone changes nothing. Which cylinder is being placed, the kit
/// change waiting for an answer and the open add-stage sheet survive `setState`; stage rows
/// are updated in place and rebuilt only when the stageable cylinders change.
class VizuGearStep : public VizuWizardPage {
    Q_OBJECT
public:
    struct Asking {
        ostrakel::VizuKits::Kit kit;
        std::vector<ostrakel::Cylinder> dropped;
    };

    VizuGearStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;

    const std::optional<ostrakel::Uuid>& placing() const { return placing_; }
    const std::optional<Asking>& asking() const { return asking_; }
    bool adding() const { return adding_; }

    /// A pick on the board: while a stage is being placed a point of the line becomes its
    /// drop point; anything else is the board's ordinary selection.
    void pick(std::optional<int> index);

private:
    struct Row {
        std::size_t index = 0;
        ostrakel::Uuid id;
        QWidget* box = nullptr;
        QPushButton* button = nullptr;
        QLabel* text = nullptr;
        QWidget* dropHost = nullptr;
        QWidget* drop = nullptr;
        /// Make, Carry or nothing, in one place as wide as the wider of the two, so the
        /// chip after it never slides under the pointer when one of them goes.
        QStackedLayout* slot = nullptr;
        QWidget* blank = nullptr;
        QPushButton* make = nullptr;
        QPushButton* carry = nullptr;
        QPushButton* remove = nullptr;
    };

    void edit(const VizuWizardContext::Transform& transform) const;
    void openEditor() const;
    void refresh();
    void showKit();
    void showStages();
    void updateRow(Row& row);
    void showBoard(bool wanted);
    void showDefaults();
    void chooseKit(ostrakel::VizuKits::Kit kit);
    void showAlert();
    void openAddSheet();
    void togglePlacing(const ostrakel::Uuid& id);
    void makeCarried(const ostrakel::Uuid& id);
    void removeCylinder(const ostrakel::Uuid& id);

    /// Absent until the wizard hands the first state.
    std::optional<VizuPageState> state_{};
    std::optional<ostrakel::PlanInput> shownInput_{};
    std::optional<ostrakel::Uuid> placing_{};
    /// The last click while placing a stage missed the points of the line.
    bool missedPoint_ = false;
    std::optional<Asking> asking_{};
    bool adding_ = false;

    QVBoxLayout* column_;
    VizuNoLineBanner* banner_ = nullptr;
    QWidget* kitCard_;
    QVBoxLayout* kitHost_;
    QWidget* kitContent_ = nullptr;
    VizuCalcFactsCard* facts_ = nullptr;
    QWidget* stagesCard_;
    QLabel* noStage_;
    QLabel* hint_;
    QVBoxLayout* rowsHost_;
    QWidget* rowsBox_ = nullptr;
    std::vector<Row> rows_{};
    QPushButton* add_;
    QVBoxLayout* boardHost_;
    VizuBoardMaps* board_ = nullptr;
    QWidget* reserveCard_;
    VizuReserveCard* reserve_ = nullptr;
    QWidget* bailoutCard_;
    VizuLineBailoutCard* bailout_ = nullptr;
    QWidget* inventoryCard_;
    VizuInventoryCard* inventory_ = nullptr;
    QLabel* defaults_;
    QPushButton* editButton_;
    QPointer<QMessageBox> alert_{};
    QPointer<VizuAddStageSheet> sheet_{};
};

} // namespace trevanor
