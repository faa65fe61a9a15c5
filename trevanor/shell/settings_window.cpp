// The settings window of the application: its version and the update check.
#include "trevanor/shell/settings_window.hpp"

#include "trevanor/shell/update_section.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QGroupBox>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;

SettingsWindow::SettingsWindow(Store& /*store*/, bool isolated, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settings.window"));
    setWindowTitle(QString::fromStdString(ostrakel::I18n::text(TextId{400})));
    setFixedWidth(560);
    setMinimumHeight(420);
    auto* layout = new QVBoxLayout(this);
    auto* update = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{920})), this);
    auto* inner = new QVBoxLayout(update);
    inner->addWidget(new UpdateSection(isolated, update));
    layout->addWidget(update);
    layout->addStretch(1);
}

} // namespace trevanor
