// The help rows of the settings: show the tips again, open the glossary.
#include "trevanor/help/help_settings_rows.hpp"

#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/help/help_tour_store.hpp"

#include "ostrakel/help/help_text.hpp"

#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

// Offers two buttons in a column: one resets the help tours in the given settings and then marks
// itself as done, the other opens the glossary. The settings are held by reference and must
// outlive this widget.
HelpSettingsRows::HelpSettingsRows(ostrakel::Settings& defaults, QWidget* parent)
    : QWidget(parent), defaults_(defaults) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto label = QString::fromStdString(ostrakel::HelpText::text("ui.tips_again"));
    again_ = new QPushButton(symbolIcon("help-hint"), label, this);
    again_->setObjectName(QStringLiteral("help.tips.again"));
    again_->setMinimumHeight(28);
    again_->setStyleSheet(QStringLiteral("text-align: left;"));
    // The label is captured by value since clicks come after the constructor has returned. The
    // text is built from it each time, so repeated clicks still show a single tick.
    connect(again_, &QPushButton::clicked, this, [this, label] {
        HelpTourStore::reset(defaults_);
        again_->setText(QStringLiteral("✓ ") + label);
    });
    column->addWidget(again_, 0, Qt::AlignLeft);
    column->addWidget(new HelpGlossaryButton(QStringLiteral("help.glossary.open"), this), 0,
                      Qt::AlignLeft);
}

} // namespace trevanor
