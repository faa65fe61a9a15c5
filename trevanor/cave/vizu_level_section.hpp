// The training level and rules of the cave plan in the plan form, with the level the diver's
// certification cards imply.
#pragma once

#include "ostrakel/caveplan/vizu_rules.hpp"

#include <QWidget>

#include <optional>

class QLabel;

namespace ostrakel {
struct CertificationCapabilities;
}

namespace trevanor {

class Store;
class VizuRulesPanel;

class VizuLevelSection : public QWidget {
    Q_OBJECT
public:
    explicit VizuLevelSection(Store& store, QWidget* parent = nullptr);

    /// The level the cards imply: none while no card was read as a level.
    static std::optional<ostrakel::VizuRuleLevel>
    levelFromCerts(const ostrakel::CertificationCapabilities& caps);

private:
    void refresh();

    Store& store_;
    QLabel* title_;
    VizuRulesPanel* panel_;
};

} // namespace trevanor
