// The settings box that copies the data folder of an older installation into this one.
#pragma once

#include <QGroupBox>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace trevanor {

class Store;

/// Asks for the folder, then asks again naming what will be replaced, then copies off the main
/// thread with a bar and a Cancel. The copy belongs to the state, so leaving the page neither
/// stops it nor loses its message.
class LegacyImportSection : public QGroupBox {
    Q_OBJECT
public:
    /// The chosen folder; nothing when the user cancelled.
    using FolderChooser = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;
    /// Shows the question (plain text) and says whether the user chose to copy.
    using Confirm = std::function<bool(QWidget* parent, const QString& question)>;

    explicit LegacyImportSection(Store& store, QWidget* parent = nullptr);

    void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }
    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
    /// The button's action.
    void importLegacy();

private:
    void refresh();

    Store& store_;
    QPushButton* button_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    FolderChooser chooser_;
    Confirm confirm_;
};

} // namespace trevanor
