// The rebreather step of the guided planner: diluent, setpoints, switch depths, the diluent and
// oxygen cylinders, with what the answers mean underneath. Every answer lives in the model;
// typed numbers are handed on with Return or when the focus leaves, and only within range.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/tree_answers.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class FieldNote;
class OptChipNumberField;
class StoreGuided;

class DiluentNode : public QWidget {
    Q_OBJECT
public:
    DiluentNode(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    ~DiluentNode() override;
    DiluentNode(const DiluentNode&) = delete;
    DiluentNode& operator=(const DiluentNode&) = delete;
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SpRow {
        std::vector<std::pair<double, QPushButton*>> chips;
        QLineEdit* edit;
        std::optional<QString> typed;
    };
    SpRow spRow(QVBoxLayout* column, const QString& id, const std::vector<double>& chips,
                double placeholder, bool low);
    void showSpRow(SpRow& row, std::optional<double> value);
    /// The typed setpoint when it reads as a number, else the stored one.
    std::optional<double> effective(const SpRow& row, std::optional<double> stored) const;
    void write(const std::function<void(ostrakel::TreeAnswers&)>& change);
    /// Raises the warnings' kept room to what they now need at the step's width.
    void keepWarningsRoom();

    StoreGuided& guided_;
    ostrakel::ProvMode mode_;
    QLabel* heading_;
    std::vector<std::pair<QString, QPushButton*>> diluentChips_;
    QLineEdit* own_;
    QString ownText_;
    QLabel* problem_;
    QLabel* line_;
    QWidget* warnings_;
    int keptWarnings_ = 0;
    QLabel* endHigh_;
    QLabel* ppO2High_;
    QLabel* hypoxic_;
    QLabel* lowTitle_;
    QLabel* highTitle_;
    SpRow low_;
    SpRow high_;
    /// Messages over the page beside what they concern, so they move nothing and leave no gap.
    QPointer<FieldNote> spError_;
    OptChipNumberField* down_ = nullptr;
    OptChipNumberField* up_ = nullptr;
    QPointer<FieldNote> switchNote_;
    QPointer<FieldNote> depthError_;
    OptChipNumberField* dilVol_;
    OptChipNumberField* o2Vol_;
    OptChipNumberField* o2Bar_;
    /// The fills the plan gives the two cylinders: in imperial units a cylinder reads as the
    /// gas it holds at its fill.
    double dilFillBar_ = 200;
    double o2FillBar_ = 200;
    QVBoxLayout* checks_;
    QLabel* missing_;
};

} // namespace trevanor
