// The breathing-rate rule editor: the bottom and decompression factors, the lines of the rule
// in force, and a way back to the standard rule.
#pragma once

#include "ostrakel/model/plan_settings.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

class SacRuleEditor : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<ostrakel::PlanSettings(ostrakel::PlanSettings)>;
    /// The editor changes nothing itself: each edit goes to `set`, and the owner builds the
    /// editor again from the changed settings.
    SacRuleEditor(const ostrakel::PlanSettings& settings, std::function<void(Change)> set,
                  QWidget* parent = nullptr);

    /// Whether the settings depart from the standard rule.
    static bool offRule(const ostrakel::PlanSettings& settings);
    /// The decimals a phase's base rate field (bottom when `bottom`) shows in the current unit
    /// system: those the rule's lines write that base with beside its product, so 20 L/min reads
    /// 0.706 cu ft/min in both, and 17.5 L/min is not 18 in one of them.
    static int rateDigits(const ostrakel::PlanSettings& settings, bool bottom);

signals:
    void helpRequested(const QString& id);
};

} // namespace trevanor
