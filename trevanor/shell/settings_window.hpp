// The settings window of the application: the account, its version and the update check, and the
// help rows.
#pragma once

#include <QDialog>

class QVBoxLayout;

namespace trevanor {

class Store;

/// One non-modal window at most; the main window keeps it. Its rows are built anew in the new
/// language whenever the interface language changes, also while it is open.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(Store& store, bool isolated, QWidget* parent = nullptr);

private:
    void build();

    Store& store_;
    bool isolated_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
