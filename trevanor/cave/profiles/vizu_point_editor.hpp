// One station of a cave profile: name, distance, depth, features, the flow of its leg, a side
// branch from it and its removal.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class NumField;

/// A wrapping row of toggle chips, one per kind; the owner keeps which are on.
class VizuFeatureChips : public QWidget {
    Q_OBJECT
public:
    /// Chips are named "<stem>.<raw kind>".
    VizuFeatureChips(std::vector<ostrakel::VizuFeatureKind> kinds,
                     const std::vector<ostrakel::VizuFeature>& on, const QString& stem,
                     QWidget* parent = nullptr);
signals:
    void toggled(ostrakel::VizuFeatureKind kind);
};

/// A new line from a station. Its starting values are filled when first shown and kept while
/// it exists.
class VizuBranchForm : public QWidget {
    Q_OBJECT
public:
    using Add = std::function<void(const ostrakel::VizuProfile&)>;
    VizuBranchForm(ostrakel::VizuProfile profile, ostrakel::VizuStation station, Add add,
                   QWidget* parent = nullptr);
    void setInput(ostrakel::VizuProfile profile, ostrakel::VizuStation station);
    /// Whether the typed depth is refused.
    bool depthBad() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    double here() const;
    void refresh();
    void addBranch();

    ostrakel::VizuProfile profile_;
    ostrakel::VizuStation station_;
    Add add_;
    bool ready_ = false;
    bool jump_ = false;
    double jumpM_ = 10;
    std::optional<ostrakel::VizuSide> side_ = ostrakel::VizuSide::right;
    double dist_ = 0;
    QLineEdit* name_;
    ChoiceChips* jumpChips_;
    NumField* jumpField_;
    ChoiceChips* sideChips_;
    QWidget* distHolder_;
    QVBoxLayout* distColumn_;
    NumField* distField_ = nullptr;
    double distLower_ = -1;
    QLabel* depthLabel_;
    QLineEdit* depth_;
    QPushButton* addButton_;
};

/// Every edit hands the whole changed profile to `upd`; the editor keeps no copy beyond the
/// inputs its owner sets again after each change.
class VizuPointEditor : public QWidget {
    Q_OBJECT
public:
    using Update = std::function<void(const ostrakel::VizuProfile&)>;
    /// A field for a depth not known yet: range in metres, object name, and an apply action
    /// that answers whether the depth was stored.
    using UnknownDepthField =
        std::function<QWidget*(double lowerM, double upperM, const QString& name,
                               std::function<bool(double)> apply, QWidget* parent)>;

    VizuPointEditor(ostrakel::VizuProfile profile, ostrakel::VizuStation station, Update upd,
                    UnknownDepthField unknownDepth = {}, QWidget* parent = nullptr);
    void setInput(ostrakel::VizuProfile profile, ostrakel::VizuStation station);
    const std::string& stationId() const { return station_.id; }

    /// A text field read with the depth parser, applied on Return; the stand-in when the owner
    /// gives no unknown-depth field.

private:
    void rebuild();
    void addLegRows(QVBoxLayout* column, const ostrakel::VizuLeg& leg);

    ostrakel::VizuProfile profile_;
    ostrakel::VizuStation station_;
    Update upd_;
    UnknownDepthField unknownDepth_;
    bool branchOpen_ = false;
    QVBoxLayout* outer_;
    QLineEdit* name_;
    QWidget* holder_;
    QVBoxLayout* holderColumn_;
    QWidget* content_ = nullptr;
    QWidget* branchGroup_;
    VizuBranchForm* branch_;
    QPushButton* delete_;
};

} // namespace trevanor
