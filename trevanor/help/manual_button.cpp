// The button that opens the manual window.
#include "trevanor/help/manual_button.hpp"

#include "trevanor/controls/symbol_icon.hpp"

#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor {

QPushButton* manualButton(QWidget* parent, std::function<void()> open) {
    auto* button = new QPushButton(
        symbolIcon("accessories-dictionary"),
        QString::fromStdString(ostrakel::ManualText::text("ui.title", ostrakel::I18n::language())),
        parent);
    button->setObjectName(QStringLiteral("manual.open"));
    button->setMinimumHeight(32);
    QObject::connect(button, &QPushButton::clicked, button, [open = std::move(open)] {
        if (open) {
            open();
        }
    });
    return button;
}

} // namespace trevanor
