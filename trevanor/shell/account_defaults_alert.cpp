// The alerts of the account's plan defaults: which set to use, or whether to send the
// device's values to an account that has none.
#include "trevanor/shell/account_defaults_alert.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"

#include <QMessageBox>
#include <QPushButton>

namespace trevanor {

namespace {} // namespace

// Turns a pending question about the account's plan defaults into a message box and leaves it to
// the caller to show it. A pending choice hides a pending transfer offer, so one call builds at
// most one box. The answer travels through the box's finished signal to store.account(), so the
// question stays open until the box ends.
QMessageBox* accountDefaultsAlert(Store& store, QWidget* parent) {
    if (const auto& choice = store.account().defaultsChoice()) {
        auto* box = new QMessageBox(QMessageBox::Question, q(choice->title()), q(choice->text()),
                                    QMessageBox::NoButton, parent);
        box->setObjectName(QStringLiteral("alert.accountDefaults"));
        auto* take = box->addButton(q(choice->take()), QMessageBox::AcceptRole);
        take->setObjectName(QStringLiteral("alert.accountDefaults.take"));
        auto* keep = box->addButton(q(choice->keep()), QMessageBox::RejectRole);
        keep->setObjectName(QStringLiteral("alert.accountDefaults.keep"));
        // Compared against take and not against keep: Escape or closing the window also gives
        // true, the same answer as pressing keep.
        QObject::connect(box, &QMessageBox::finished, &store, [&store, box, take] {
            store.account().answerDefaults(box->clickedButton() != take);
        });
        return box;
    }
    if (const auto& offer = store.account().defaultsTransfer()) {
        auto* box = new QMessageBox(QMessageBox::Question, q(offer->title()), q(offer->text()),
                                    QMessageBox::NoButton, parent);
        box->setObjectName(QStringLiteral("alert.accountTransfer"));
        auto* yes = box->addButton(q(offer->yes()), QMessageBox::AcceptRole);
        yes->setObjectName(QStringLiteral("alert.accountTransfer.yes"));
        auto* no = box->addButton(q(offer->no()), QMessageBox::RejectRole);
        no->setObjectName(QStringLiteral("alert.accountTransfer.no"));
        // The comparison runs the other way round from the one above: true needs a press on yes,
        // and each other way of ending the box gives false.
        QObject::connect(box, &QMessageBox::finished, &store, [&store, box, yes] {
            store.account().answerDefaultsTransfer(box->clickedButton() == yes);
        });
        return box;
    }
    return nullptr;
}

} // namespace trevanor
