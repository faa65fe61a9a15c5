// The menu that links a logged dive to a saved cave plan.
#include "trevanor/cave/vizu_compare_picker.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/planner/results/result_widgets.hpp"

#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QMenu>

namespace trevanor {

using Rebuild::q;
namespace Text = ostrakel::VizuMaxText;

VizuComparePicker::VizuComparePicker(const std::vector<ostrakel::PlanInput>& plans,
                                     std::optional<ostrakel::Uuid> current, Choose choose,
                                     QWidget* parent)
    : QToolButton(parent) {
    setObjectName("vizuComparePicker");
    setText(q(ostrakel::I18n::text(Text::uiComparePick)));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(this);
    menu->setObjectName("vizuComparePicker.menu");
    bool offered = false;
    for (const auto& plan : plans) {
        if (!plan.vizu) {
            continue;
        }
        offered = true;
        auto* item = menu->addAction(q(plan.name));
        item->setObjectName(QStringLiteral("vizuComparePicker.plan.") + q(plan.id.lowercaseText()));
        if (current && *current == plan.id) {
            item->setIcon(symbolIcon(Symbol::checkmark, palette().color(QPalette::Text)));
            item->setProperty("current", true);
        }
        const ostrakel::Uuid id = plan.id;
        connect(item, &QAction::triggered, this, [choose, id] { choose(id); });
    }
    if (!offered) {
        auto* none = menu->addAction(q(ostrakel::I18n::text(Text::uiCompareNoPlans)));
        none->setObjectName("vizuComparePicker.none");
        none->setEnabled(false);
    }
    if (current) {
        menu->addSeparator();
        auto* unlink = menu->addAction(q(ostrakel::I18n::text(Text::uiCompareUnlink)));
        unlink->setObjectName("vizuComparePicker.unlink");
        unlink->setIcon(symbolIcon(Symbol::minusCircle, ResultWidgets::Colours::red));
        connect(unlink, &QAction::triggered, this, [choose] { choose(std::nullopt); });
    }
    setMenu(menu);
}

} // namespace trevanor
