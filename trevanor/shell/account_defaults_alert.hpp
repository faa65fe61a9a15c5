// The alerts of the account's plan defaults: which set to use, or whether to send the
// device's values to an account that has none.
#pragma once

class QMessageBox;
class QWidget;

namespace trevanor {

class Store;

/// The alert of the pending question, else of the pending offer; none when neither is
/// pending. Closing it without a choice keeps the device's values and sends nothing.
QMessageBox* accountDefaultsAlert(Store& store, QWidget* parent);

} // namespace trevanor
