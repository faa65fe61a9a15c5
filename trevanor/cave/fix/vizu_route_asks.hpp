// The path step's panel of open questions about the dive.
#pragma once

#include "trevanor/state/vizu_wizard_context.hpp"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class VizuEnvCard;
class VizuProposedCard;

/// A toggle line that opens by itself while a question is open, until the diver uses it; the
/// expanded panel holds fresh environment and proposed-values cards. Hidden without a cave plan
/// or with the switch off. `defaults`, when given, must outlive the panel.
class VizuRouteAsks : public QWidget {
    Q_OBJECT
public:
    explicit VizuRouteAsks(VizuWizardContext ctx, QWidget* parent = nullptr);
    VizuRouteAsks(VizuWizardContext ctx, const ostrakel::Settings& defaults,
                  QWidget* parent = nullptr);

    void setContext(VizuWizardContext ctx);

private:
    VizuRouteAsks(VizuWizardContext ctx, const ostrakel::Settings* defaults, QWidget* parent);
    void refresh();
    void expand(bool expanded);

    VizuWizardContext ctx_;
    const ostrakel::Settings* defaults_;
    std::optional<bool> open_;
    bool expanded_ = false;
    QPushButton* toggle_;
    QLabel* toggleText_;
    /// The open cards; they keep the name of the scroll area they once sat in.
    QWidget* scroll_ = nullptr;
    VizuEnvCard* env_ = nullptr;
    VizuProposedCard* proposed_ = nullptr;
};

} // namespace trevanor
