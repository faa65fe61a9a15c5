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

signals:
    void helpRequested(const QString& id);
};

} // namespace trevanor
