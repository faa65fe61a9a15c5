// The atlas list: header, search and filters, the all / favourites / trip switch, the
// matching places and the exchange of selection files.
#pragma once

#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace trevanor {

class VizuAtlasModel;

/// The file dialogs of the exchange section; tests replace them.
struct VizuAtlasFileDialogs {
    /// What the user chose: a file, a cancellation, or a dialog that failed (no file).
    struct Choice {
        bool cancelled = false;
        std::optional<std::filesystem::path> file{};
    };
    std::function<Choice(QWidget* parent, const QString& defaultName)> chooseExport;
    std::function<Choice(QWidget* parent)> chooseImport;
    /// One map file: a PDF document or an image.
    std::function<Choice(QWidget* parent)> chooseMap;

    /// The desktop's own save and open dialogs: JSON files, and map files.
    static VizuAtlasFileDialogs system();
};

/// The root of the atlas sheet. Holds only view state; everything else is the model's.
class VizuAtlasListScreen : public QWidget {
    Q_OBJECT
public:
    VizuAtlasListScreen(VizuAtlasModel& model, const VizuAtlasScreenValues& values,
                        VizuAtlasFileDialogs dialogs, QWidget* parent = nullptr);

    void setFileDialogs(VizuAtlasFileDialogs dialogs) { dialogs_ = std::move(dialogs); }
    bool filtersOpen() const { return filtersOpen_; }

private:
    void build();
    void refresh();
    void refreshRows();
    void exportList(bool favorites);
    void importSelection();

    VizuAtlasModel& model_;
    const VizuAtlasScreenValues& values_;
    VizuAtlasFileDialogs dialogs_;
    bool filtersOpen_ = false;

    QLineEdit* search_ = nullptr;
    QToolButton* filtersToggle_ = nullptr;
    QWidget* pickers_ = nullptr;
    QComboBox* country_ = nullptr;
    QComboBox* region_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* plan_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* viewButtons_[3] = {nullptr, nullptr, nullptr};
    QLabel* count_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QLabel* dropped_ = nullptr;
};

} // namespace trevanor
