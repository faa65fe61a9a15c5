// The import page: the sources dives come from (Garmin Connect, Shearwater, dive files) and the
// report of the last import.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class GarminSheet;
class Store;

/// Holds no data of its own: every row follows the state.
class ImportPage : public QWidget {
    Q_OBJECT

public:
    /// Asks for dive files; nothing when the user cancels.
    using FileChooser = std::function<std::vector<std::filesystem::path>(QWidget* parent)>;

    ImportPage(Store& store, std::function<void()> openLog, QWidget* parent = nullptr);

    /// The open panel over the dive file extensions, several files at once.
    static std::vector<std::filesystem::path> chooseDiveFiles(QWidget* parent);
    /// The extensions the panel offers, in order.
    static const std::vector<std::string>& diveFileExtensions();
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    /// Runs the chooser and hands the chosen files to the state's import.
    void importFiles();

    /// The Garmin sheet while it is open.
    GarminSheet* garminSheet() const { return garminSheet_; }

private:
    void refresh();
    void openGarmin();
    /// Some logged Garmin dive has no stored profile.
    bool profilesMissing() const;

    void refreshImport();
    /// The questions about dives that may be logged already: rows rebuilt when their ids
    /// change, a decided one showing its outcome in its place.
    void refreshLikely();

    Store& store_;
    std::function<void()> openLog_;
    FileChooser chooser_ = &ImportPage::chooseDiveFiles;
    QPointer<GarminSheet> garminSheet_;

    QLabel* garminSubtitle_;
    QPushButton* garminOpen_;
    QPushButton* loadProfiles_;
    QPushButton* signOut_;
    QProgressBar* busy_;
    QPushButton* shearwaterFiles_;
    QPushButton* otherFiles_;
    QWidget* importRow_;
    QLabel* importText_;
    QProgressBar* importBar_;
    QWidget* likelySection_;
    QVBoxLayout* likelyRows_;
    std::vector<ostrakel::Uuid> likelyShown_;
    std::vector<bool> likelyDecidedShown_;
    QWidget* lastSection_;
    QLabel* lastAt_;
    QLabel* lastText_;
};

} // namespace trevanor
