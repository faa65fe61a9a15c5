// The guided line flow's essentials on the path step: penetration and turn rule.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/text/units.hpp"

#include <QFrame>
#include <QPointer>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class FieldNote;
class FlowLayout;
class VizuNumberField;

/// Draws nothing while the plan has no cave plan. Keeps only the typed penetration, whether its
/// last entry was refused and the field's focus; every change goes through `ctx.edit`.
class VizuLineEssentials : public QFrame {
    Q_OBJECT
public:
    explicit VizuLineEssentials(VizuWizardContext ctx, QWidget* parent = nullptr);
    ~VizuLineEssentials() override;

    /// Follows the plan without touching what the diver is typing or a refused entry.
    void setContext(VizuWizardContext ctx);

    /// `metres` as the penetration field shows it: the whole number of display units the
    /// headline, slate and chips name, without digit groups.
    static QString format(double metres);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void refresh(bool appearing);
    void placeGrid(bool withPenetration);
    void commit();
    void commitDepth();
    void refuse(bool tooLong);
    void showRefusal();
    void showRules();
    void edit(const VizuWizardContext::Transform& transform);

    VizuWizardContext ctx_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    std::string builtLanguage_;
    ostrakel::UnitSystem builtUnits_ = ostrakel::UnitSystem::metric;

    bool penBad_ = false;
    bool penTooLong_ = false;
    bool penFocus_ = false;
    QString penShown_; ///< the figure last put in the field for the plan's distance
    /// The last point's distance as last seen; absent below two points.
    std::optional<double> lastDistance_;
    bool jumpsOpen_ = false;

    FlowLayout* grid_ = nullptr;
    QWidget* penBlock_ = nullptr;
    bool penPlaced_ = false;
    QLineEdit* penEdit_ = nullptr;
    QPointer<FieldNote> penNote_;
    QWidget* penRing_ = nullptr;
    /// The target's depth, beside its distance: both belong to the line being drawn here.
    QLineEdit* depthEdit_ = nullptr;
    VizuNumberField* hold_ = nullptr;
    VizuNumberField* swim_ = nullptr;
    VizuNumberField* jumpSet_ = nullptr;
    VizuNumberField* jumpRemove_ = nullptr;
    QWidget* rules_ = nullptr;
    /// Thirds, quarter, sixth, then the plan's own rule when it is none of them.
    QPushButton* ruleButtons_[4] = {};
    ostrakel::TurnRule extraRule_ = ostrakel::TurnRule::halfPlus15;
};

} // namespace trevanor
