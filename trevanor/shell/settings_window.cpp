// The settings window of the application: the account, its version and the update check, and the
// help rows.
#include "trevanor/shell/settings_window.hpp"

#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/help/help_settings_rows.hpp"
#include "trevanor/shell/account_section.hpp"
#include "trevanor/shell/update_section.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/help/help_text.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QGroupBox>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;

SettingsWindow::SettingsWindow(Store& store, bool isolated, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settings.window"));
    setWindowTitle(QString::fromStdString(ostrakel::I18n::text(TextId{400})));
    setFixedWidth(560);
    setMinimumHeight(420);
    auto* layout = new QVBoxLayout(this);
    auto* account = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{707})), this);
    account->setObjectName(QStringLiteral("settings.account"));
    auto* accountRows = new QVBoxLayout(account);
    accountRows->addWidget(new AccountSection(store, account));
    layout->addWidget(account);
    auto* certs = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{590})), this);
    (new QVBoxLayout(certs))->addWidget(new CertSettingsSection(store, certs));
    layout->addWidget(certs);

    auto* update = new QGroupBox(QString::fromStdString(ostrakel::I18n::text(TextId{920})), this);
    auto* inner = new QVBoxLayout(update);
    inner->addWidget(new UpdateSection(isolated, update));
    layout->addWidget(update);
    auto* help =
        new QGroupBox(QString::fromStdString(ostrakel::HelpText::text("ui.glossary")), this);
    help->setObjectName(QStringLiteral("settings.help"));
    auto* helpRows = new QVBoxLayout(help);
    helpRows->addWidget(new HelpSettingsRows(store.defaults(), help));
    layout->addWidget(help);
    layout->addStretch(1);
}

} // namespace trevanor
