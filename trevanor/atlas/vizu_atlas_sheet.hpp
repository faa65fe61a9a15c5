// The atlas host: a stack of screens whose root is the atlas list, with the close button of a
// sheet and the model's alerts.
#pragma once

#include "trevanor/atlas/vizu_atlas_list_screen.hpp"
#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QStackedWidget;

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// Builds the screen of one destination already checked against the catalogue; nothing while
/// no screen exists for it. The sheet puts the back bar above what it returns.
using VizuAtlasDestinations =
    std::function<QWidget*(const VizuAtlasRoute& route, VizuAtlasModel& model,
                           const VizuAtlasScreenValues& values, QWidget* parent)>;

class VizuAtlasSheet : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        const ostrakel::VizuAtlasBundle& bundle;
        ostrakel::Settings& defaults;
        std::string start{};   ///< a place to open at once; empty for the list
        bool embedded = false; ///< part of a window: no close button, its own size
        VizuAtlasScreenValues values{};
        VizuAtlasDestinations destinations{};
        VizuAtlasFileDialogs dialogs = VizuAtlasFileDialogs::system();
        /// The plan a cave is being chosen for: a banner names it, its button calls
        /// `values.close`. Absent outside a choice.
        std::optional<std::string> choosingFor{};
    };

    explicit VizuAtlasSheet(Setup setup, QWidget* parent = nullptr);

    VizuAtlasModel& model() { return *model_; }
    VizuAtlasListScreen* listScreen() const { return list_; }
    /// The page on top: the list, or the screen of the top destination that has one.
    QWidget* currentPage() const;
    QMessageBox* alertBox() const { return alertBox_; }
    const VizuAtlasScreenValues& values() const { return values_; }
    const VizuAtlasFileDialogs& fileDialogs() const { return dialogs_; }

    /// Shows a screen that is no destination above the top page, with a back button that
    /// removes it; the sheet owns it. A change of the path removes such pages first.
    void pushPage(QWidget* screen);
    /// Removes the top pushed page; nothing without one.
    void popPage();

    /// What a destination shows, looked up in the catalogue: a missing map or plan falls back
    /// to the record; nothing for an unknown record or without a catalogue.
    static std::optional<VizuAtlasRoute> resolve(const ostrakel::VizuAtlasBundle& bundle,
                                                 const VizuAtlasRoute& route);

signals:
    /// The close button was pressed; the host closes the sheet.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncPath();
    void syncAlert();
    void showTop();

    VizuAtlasModel* model_;
    std::string start_;
    VizuAtlasScreenValues values_;
    VizuAtlasDestinations destinations_;
    VizuAtlasFileDialogs dialogs_;
    QStackedWidget* stack_ = nullptr;
    VizuAtlasListScreen* list_ = nullptr;
    std::vector<VizuAtlasRoute> shownPath_;
    std::vector<QPointer<QWidget>> pages_; ///< one per shown destination; null for none
    std::vector<QPointer<QWidget>> pushed_;
    QPointer<QMessageBox> alertBox_;
};

} // namespace trevanor
