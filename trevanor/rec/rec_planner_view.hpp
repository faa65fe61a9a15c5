// The recreational no-stop planner: one nitrox mix, one cylinder and a series of dives on the
// left, each dive's card and the no-stop tables on the right (two tabs on a narrow window).
#pragma once

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/util/uuid.hpp"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QTabWidget;
class QHBoxLayout;
class QVBoxLayout;

namespace trevanor {

class CylinderSizeField;
class HelpRequiredBanner;
class IntField;
class NumField;
class RecNdlTable;
class RmvFactorFields;
class WaterDensityField;

class RecPlannerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 900;

    explicit RecPlannerView(Store& store, QWidget* parent = nullptr);

    /// The editor's width beside the results at a page width of `width` (wide pages only).
    static int editorWidth(int width);
    bool wide() const { return wide_; }
    /// The cards on screen belong to an older run than the series now typed.
    bool showingOlderRun() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// One finished run of the series, kept so that its cards stay (dimmed) while the next run
    /// is pending; its results are paired with dives by id.
    struct Run {
        StoreRec::Results results;
        std::vector<std::int64_t> ndls;
        std::vector<std::optional<std::int64_t>> gasMax;
        std::vector<std::optional<std::int64_t>> minIntervals;
        std::vector<ostrakel::Uuid> ids;
        std::uint64_t generation = 0;
    };

    void applyWidth(int width);
    QWidget* buildEditor();
    QWidget* buildResults();
    void buildDiveRows();
    void syncEditor();
    void refreshGasLine();
    void rebuildCards();
    void takeRun();
    void edit(const std::function<void(RecState&)>& change);
    void setBottomTime(const ostrakel::Uuid& dive, std::int64_t minutes);

    Store& store_;
    bool owUi_;
    bool wide_ = false;
    bool placed_ = false;
    QStackedLayout* stack_ = nullptr;
    QWidget* split_ = nullptr;
    QHBoxLayout* splitRow_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* editor_ = nullptr;
    QWidget* results_ = nullptr;
    QWidget* divider_ = nullptr;

    HelpRequiredBanner* banner_ = nullptr;
    QComboBox* gas_ = nullptr;
    IntField* o2_ = nullptr;
    QLabel* gasLine_ = nullptr;
    CylinderSizeField* cylinder_ = nullptr;
    NumField* pressure_ = nullptr;
    NumField* sac_ = nullptr;
    RmvFactorFields* factors_ = nullptr;
    QVBoxLayout* diveRows_ = nullptr;
    QWidget* diveHolder_ = nullptr;
    std::vector<ostrakel::Uuid> rowIds_;
    struct DiveRow {
        NumField* interval = nullptr;
        NumField* depth = nullptr;
        NumField* time = nullptr;
        QLabel* basis = nullptr;
    };
    std::vector<DiveRow> rows_;
    QPushButton* add_ = nullptr;
    IntField* gfLow_ = nullptr;
    IntField* gfHigh_ = nullptr;
    NumField* altitude_ = nullptr;
    WaterDensityField* density_ = nullptr;

    QVBoxLayout* cardColumn_ = nullptr;
    QWidget* cards_ = nullptr;
    RecNdlTable* nextTable_ = nullptr;
    std::optional<Run> run_;
    std::uint64_t generation_ = 0;
};

} // namespace trevanor
