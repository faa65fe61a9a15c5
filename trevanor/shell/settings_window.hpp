// The settings window of the application: the account, its version and the update check, and the
// help rows.
#pragma once

#include <QDialog>

namespace trevanor {

class Store;

/// One non-modal window at most; the main window keeps it.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(Store& store, bool isolated, QWidget* parent = nullptr);
};

} // namespace trevanor
