// The import page: the sources dives come from (Garmin Connect, Shearwater, dive files) and the
// report of the last import.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace trevanor {

class GarminSheet;
class Store;

/// Holds no data of its own: every row follows the state. The file rows stay switched off
/// until the state reads dive files.
class ImportPage : public QWidget {
    Q_OBJECT

public:
    ImportPage(Store& store, std::function<void()> openLog, QWidget* parent = nullptr);

    /// The Garmin sheet while it is open.
    GarminSheet* garminSheet() const { return garminSheet_; }

private:
    void refresh();
    void openGarmin();
    /// Some logged Garmin dive has no stored profile.
    bool profilesMissing() const;

    Store& store_;
    std::function<void()> openLog_;
    QPointer<GarminSheet> garminSheet_;

    QLabel* garminSubtitle_;
    QPushButton* garminOpen_;
    QPushButton* loadProfiles_;
    QPushButton* signOut_;
    QProgressBar* busy_;
    QWidget* lastSection_;
    QLabel* lastAt_;
    QLabel* lastText_;
};

} // namespace trevanor
