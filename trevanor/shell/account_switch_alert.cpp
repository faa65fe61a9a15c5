// The question what becomes of the device's records after another account signed in.
#include "trevanor/shell/account_switch_alert.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Asks in a modal dialog what shall happen to the device's records and passes the answer to
// store.account(). The texts are read once, in the constructor, so the prompt and the new account
// must be in the store before the dialog is made. The three buttons close it through accept();
// Escape and the window's close button go through reject(), which settles nothing.
QString switchAlertText(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

} // namespace

AccountSwitchAlert::AccountSwitchAlert(Store& store, QWidget* parent)
    : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("alert.accountSwitch"));
    setWindowTitle(switchAlertText(11051));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(14);
    auto* title = new QLabel(switchAlertText(11051), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto* text =
        new QLabel(QString::fromStdString(store_.account().switchPrompt().value_or("")), this);
    text->setObjectName(QStringLiteral("alert.accountSwitch.text"));
    text->setWordWrap(true);
    column->addWidget(text);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* cancel = new QPushButton(switchAlertText(579), this);
    cancel->setObjectName(QStringLiteral("alert.accountSwitch.cancel"));
    auto* wipe = new QPushButton(switchAlertText(812), this);
    wipe->setObjectName(QStringLiteral("alert.accountSwitch.wipe"));
    wipe->setStyleSheet(QStringLiteral("color: rgb(215, 58, 50);"));
    // The button names the account now signed in, so that the diver sees where the records would
    // go. Without an email the text is filled with an empty string.
    auto* merge = new QPushButton(QString::fromStdString(ostrakel::I18n::text(
                                      811, store_.sync().syncAccount().email.value_or(""))),
                                  this);
    merge->setObjectName(QStringLiteral("alert.accountSwitch.merge"));
    merge->setDefault(true);
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(wipe);
    row->addWidget(merge);
    column->addLayout(row);

    // accept() comes first, so the dialog is off the screen before the store starts to merge. It
    // also passes by reject(), which would dismiss the prompt on the way.
    connect(merge, &QPushButton::clicked, this, [this] {
        accept();
        store_.account().resolveSwitchMerge();
    });
    connect(wipe, &QPushButton::clicked, this, [this] {
        accept();
        store_.account().resolveSwitchWipe();
    });
    // Cancel closes through accept() too and dismisses the prompt itself. Calling reject() instead
    // would leave the new account signed in, as signing out happens only here.
    connect(cancel, &QPushButton::clicked, this, [this] {
        accept();
        store_.account().dismissSwitchPrompt();
        store_.account().signOut();
    });
}

void AccountSwitchAlert::reject() {
    QDialog::reject();
    store_.account().dismissSwitchPrompt();
}

} // namespace trevanor
