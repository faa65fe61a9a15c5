// The small card that tells whether the atlas knows a scheme and a profile of a place, where
// each comes from, and opens each inside the program or at its web address.
#pragma once

#include "ostrakel/atlas/vizu_atlas_scheme_profile.hpp"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QVBoxLayout;

namespace trevanor {

class OffMainRun;

namespace AtlasSchemeProfile {
using Sheet = ostrakel::VizuAtlasSchemeProfile::Sheet;
/// Where the atlas viewer opens for the sheet: "<record>/map:<catalogue map id>" when it has
/// one, else "<record>/<plan id>".
std::string atlasStart(const Sheet& sheet, const std::string& recordId);
/// Whether the sheet's row offers an open button: in the program (when `inApp`), or a web
/// address that is not blank.
bool opens(const std::optional<Sheet>& sheet, bool inApp = true);
} // namespace AtlasSchemeProfile

/// The layout of a loaded scheme profile. Object names: "atlasSchemeProfile" on the card,
/// "atlasSchemeProfileNoInfo", "atlasSchemeLine" / "atlasProfileLine" and "atlasSchemeOpen" /
/// "atlasProfileOpen" on its parts.
class AtlasSchemeProfileView : public QFrame {
    Q_OBJECT
public:
    using Sheet = AtlasSchemeProfile::Sheet;
    using OpenUrl = std::function<void(const QUrl&)>;

    /// `openUrl` defaults to the desktop's browser. Without `openInApp` every sheet opens only
    /// at its address, and one without an address offers no button.
    AtlasSchemeProfileView(ostrakel::VizuAtlasSchemeProfile::SchemeProfile sp,
                           std::function<void(const Sheet&)> openInApp, OpenUrl openUrl = {},
                           QWidget* parent = nullptr);

    const ostrakel::VizuAtlasSchemeProfile::SchemeProfile& schemeProfile() const { return sp_; }
    /// What the row's button does: in the program when it can, else the address when it is a
    /// valid web address, else nothing.
    void open(const Sheet& sheet);

private:
    ostrakel::VizuAtlasSchemeProfile::SchemeProfile sp_;
    std::function<void(const Sheet&)> openInApp_;
    OpenUrl openUrl_;
};

/// The card for one atlas record: computes its scheme profile off the main thread whenever the
/// record, the interface language or the number of own schematics of the record changes (the
/// newest computation wins; the previous card stays until it is back), and shows the atlas
/// viewer at the place a sheet opens.
class AtlasSchemeProfileFor : public QWidget {
    Q_OBJECT
public:
    struct Key {
        std::string id;
        std::string lang;
        std::int64_t loaded = 0;

        bool operator==(const Key&) const = default;
    };
    using Compute = std::function<ostrakel::VizuAtlasSchemeProfile::SchemeProfile(
        const std::string& recordId, const std::string& placeName, std::int64_t loaded)>;
    /// The atlas viewer opened at `start`; `close` is what the atlas screens call to close it.
    using Viewer = std::function<QWidget*(const std::string& start, std::function<void()> close,
                                          QWidget* parent)>;

    struct Options {
        /// Defaults: the plans layer of the bundled atlas, the loaded schematics of the record,
        /// no viewer (sheets then open only at their addresses).
        Compute compute;
        std::function<std::int64_t(const std::string& recordId)> loadedCount;
        Viewer viewer;
        AtlasSchemeProfileView::OpenUrl openUrl;
    };

    AtlasSchemeProfileFor(std::string recordId, std::string placeName, Options options = {},
                          QWidget* parent = nullptr);
    ~AtlasSchemeProfileFor() override;

    const std::string& recordId() const { return recordId_; }
    /// Reads the key again and starts a new computation when it changed.
    void refresh();

    const std::optional<ostrakel::VizuAtlasSchemeProfile::SchemeProfile>& schemeProfile() const {
        return sp_;
    }
    const std::optional<Key>& shownKey() const { return shownKey_; }
    bool loading() const;
    AtlasSchemeProfileView* view() const { return view_; }
    /// The place the atlas viewer is open at; nothing while it is closed.
    const std::optional<std::string>& viewer() const { return viewer_; }
    QDialog* viewerSheet() const { return sheet_; }
    void openViewer(const std::string& start);
    void closeViewer();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Key keyNow() const;
    void show(const ostrakel::VizuAtlasSchemeProfile::SchemeProfile& sp, const Key& key);

    std::string recordId_;
    std::string placeName_;
    Options options_;
    std::optional<ostrakel::VizuAtlasSchemeProfile::SchemeProfile> sp_;
    std::optional<Key> shownKey_;
    std::optional<Key> runningKey_;
    std::optional<std::string> viewer_;
    QPointer<QDialog> sheet_;
    AtlasSchemeProfileView* view_ = nullptr;
    QVBoxLayout* column_;
    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
};

} // namespace trevanor
