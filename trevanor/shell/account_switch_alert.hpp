// The question what becomes of the device's records after another account signed in.
#pragma once

#include <QDialog>

namespace trevanor {

class Store;

/// Keep and merge, wipe, or cancel (which signs the new account out). Closing it any other
/// way only hides it: the question stays pending and comes back at the next sync.
class AccountSwitchAlert : public QDialog {
    Q_OBJECT
public:
    AccountSwitchAlert(Store& store, QWidget* parent = nullptr);

    void reject() override;

private:
    Store& store_;
};

} // namespace trevanor
