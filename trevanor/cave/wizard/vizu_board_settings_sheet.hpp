// The sheet in which the diver manages the photos under the cave wizard's plan and section maps.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace trevanor {

/// Never edits the plan: it works on the board state and the backdrop store only. Closes
/// itself once `settingsOpen` goes false, and closing it any other way clears that flag.
class VizuBoardSettingsSheet : public QDialog {
    Q_OBJECT
public:
    /// What the file picker reported: a chosen file, or that it failed.
    struct Picked {
        QString path;
        bool failed = false;
    };
    /// Shows the picker and waits for it; none when it was closed without a file.
    using Chooser = std::function<std::optional<Picked>(QWidget* parent)>;

    VizuBoardSettingsSheet(VizuBoardData board, VizuBoardUI& ui, VizuBoardActions actions,
                           QWidget* parent = nullptr);

    /// The platform's file dialog, offering image files only.
    static std::optional<Picked> chooseImage(QWidget* parent);
    /// The picker's filters: every image type the app reads first, then each type alone.
    static QStringList imageFilters();
    /// The whole file, but never more than one byte past what the store accepts, so that an
    /// oversized file is refused there without being read whole; none when it cannot be read.
    static std::optional<QByteArray> readPicture(const QString& path);

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    /// The view the picker is open for: false the plan, true the section map.
    std::optional<bool> importFor() const { return importFor_; }

    /// Opens the picker for a view and hands what it reports to `picked`.
    void choose(bool section);
    /// The picker's completion: imports the chosen file for the view it was opened for.
    void picked(const std::optional<Picked>& result);
    /// Places the photo fitted again, drops its calibration and starts two taps on that map.
    void calibrate(bool section);
    /// A quarter turn clockwise, off the main thread; the calibration goes with it.
    void rotate(bool section);
    void remove(bool section);

    void reject() override;

private:
    struct Rows {
        QWidget* box = nullptr;
        QPushButton* calibrate = nullptr;
        QPushButton* rotate = nullptr;
        QPushButton* remove = nullptr;
    };

    QWidget* buildRows(bool section, Rows& rows);
    void refresh();

    VizuBoardData data_;
    QPointer<VizuBoardUI> ui_;
    VizuBoardActions actions_;
    Chooser chooser_ = &VizuBoardSettingsSheet::chooseImage;
    std::optional<bool> importFor_{};
    Rows plan_{};
    Rows section_{};
    QLabel* note_ = nullptr;
};

} // namespace trevanor
