// The published map sheets of an atlas place: the row on the record screen that opens them,
// and the screen that lists them, describes the chosen one, gets its file and shows its pages.
#pragma once

#include "trevanor/atlas/vizu_atlas_list_screen.hpp"
#include "trevanor/atlas/vizu_atlas_map_page_view.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include "ostrakel/atlas/vizu_atlas_map_model.hpp"
#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace trevanor {

/// Shows the state of its own map-sheet model and calls its operations; the model lives as
/// long as the screen. Downloads and cache checks run off the main thread; only the newest
/// choose, load or pick takes effect. Object names: "atlasMapScreen", "atlasMapSheet-<planId>",
/// "atlasMapBack", "atlasMapError", "atlasMapLoading", "atlasMapLoad", "atlasMapOpenSource",
/// "atlasMapPick"; the page view is "atlasMapPageView".
class AtlasMapScreen : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        ostrakel::VizuAtlasRecord record;
        std::vector<ostrakel::VizuAtlasMap::Sheet> sheets;
        VizuAtlasMapHost host; ///< its repository must be set
        /// `chooseMap` opens a map file; without it "PICK_FILE" does nothing.
        VizuAtlasFileDialogs dialogs = VizuAtlasFileDialogs::system();
        /// The photo-to-plan wizard a page is handed to; without it pages are not handed over.
        VizuAtlasMapPageView::Wizard wizard{};
        /// Runs when the wizard closes itself.
        std::function<void()> closeAtlas{};
        /// Opens a source page; the system's browser when empty.
        std::function<void(const QUrl&)> openUrl{};
    };

    explicit AtlasMapScreen(Setup setup, QWidget* parent = nullptr);
    ~AtlasMapScreen() override;

    ostrakel::VizuAtlasMapModel& model() { return model_; }
    const std::vector<ostrakel::VizuAtlasMap::Sheet>& sheets() const { return setup_.sheets; }

    /// A sheet row (a sheet whose file is on the device starts loading) or the back button (no
    /// sheet).
    void choose(std::optional<ostrakel::VizuAtlasMap::Sheet> sheet);
    /// "LOAD" or "RETRY": a retry skips the download cache.
    void load();
    /// "PICK_FILE": the chosen file replaces whatever was loaded or is loading.
    void pickFile();
    /// Whether the chosen sheet's download cache is still being looked at.
    bool checking() const { return checking_; }
    VizuAtlasMapPageView* pageView() const { return pageView_; }

    /// The authors line of a sheet: author, year and, for the chosen sheet, publisher; "-" when
    /// none is there.
    static std::string authorsLine(const ostrakel::VizuAtlasMap::Sheet& sheet, bool withPublisher);

private:
    void rebuild();
    void buildList(QVBoxLayout* column);
    void buildSheet(QVBoxLayout* column, const ostrakel::VizuAtlasMap::Sheet& sheet);
    void showFailure();
    void startLoad(bool force);
    void checkCache(const std::string& fetchUrl);

    Setup setup_;
    ostrakel::VizuAtlasMapModel model_;
    bool checking_ = false;
    QVBoxLayout* outer_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* failure_ = nullptr;
    VizuAtlasMapPageView* pageView_ = nullptr;
};

/// The row "USE" / "SHEETS" that opens the map-sheet screen on the atlas sheet holding it.
/// Object name "atlasMapOpen".
class AtlasMapLink : public QPushButton {
    Q_OBJECT
public:
    AtlasMapLink(ostrakel::VizuAtlasRecord record, VizuAtlasMapHost host,
                 std::vector<ostrakel::VizuAtlasMap::Sheet> sheets, QWidget* parent = nullptr);

    /// The record screen's map-sheet row: the record's sheets in the plans layer of the
    /// bundled atlas; nothing (null) when there are none or the host has no repository.
    static QWidget* make(const ostrakel::VizuAtlasRecord& record, const VizuAtlasMapHost& host,
                         QWidget* parent);
    /// The same against another plans layer.
    static QWidget* makeFrom(const ostrakel::VizuAtlasPlans* plans,
                             const ostrakel::VizuAtlasRecord& record, const VizuAtlasMapHost& host,
                             QWidget* parent);

    /// Pushes the screen onto the enclosing atlas sheet; nothing outside one.
    void open();
    /// The screen last pushed, while it is shown.
    AtlasMapScreen* screen() const { return screen_; }

private:
    ostrakel::VizuAtlasRecord record_;
    VizuAtlasMapHost host_;
    std::vector<ostrakel::VizuAtlasMap::Sheet> sheets_;
    QPointer<AtlasMapScreen> screen_;
};

} // namespace trevanor
