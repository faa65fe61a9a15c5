// What the cave wizard's screens show besides the plan: selection, tools, zoom, backdrops.
#pragma once

#include "ostrakel/cave/edit/vizu_cursor.hpp"
#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/cave/photo/vizu_backdrop.hpp"
#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/drawing/vizu_backdrop_files.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// Zoom and pan of one map view, for the view size it was made for.
struct VizuXform {
    double z = 1;
    QSizeF pan{};
    QSizeF box{};

    bool operator==(const VizuXform&) const = default;
};

/// A backdrop calibration in progress.
struct VizuCalib {
    bool section = false;
    int step = 1;                   ///< 1: waiting for the first tap, 2: for the second
    std::optional<QPointF> first{}; ///< the first tap, picture pixels
    int a = 0;
    int b = 0;

    bool operator==(const VizuCalib&) const = default;
};

/// One photo under a map view and where it lies.
struct VizuBackdropState {
    QImage image;
    ostrakel::VizuBackdrop::Affine fit{};
    std::optional<ostrakel::VizuBackdrop::Mat> world{};
    bool calibrated = false;
    std::optional<ostrakel::VizuBackdropFiles::Pts> pts{};

    /// Scaled uniformly to fit a drawing of `width` × `height`, centred, uncalibrated.
    static VizuBackdropState fitted(QImage image, double width, double height);
    /// Picture pixels to drawing coordinates: the calibration through the view's frame while
    /// calibrated and framed, else the fitted placement.
    ostrakel::VizuBackdrop::Mat shown(const std::optional<ostrakel::VizuHit::Frame>& frame) const;
};

/// The one interface state of the cave wizard, kept for the life of the application; only
/// the coach flag starts from the user defaults. Every change announces `changed`.
class VizuBoardUI : public QObject {
    Q_OBJECT
public:
    struct Fields {
        std::optional<ostrakel::Uuid> planId{};
        std::int64_t slateRequest = 0;
        std::optional<int> selected{};
        bool aim = false;
        double t = 0; ///< time cursor, minutes
        std::map<std::string, VizuXform, std::less<>> views{};
        int mapMode = 0; ///< 0 plan, 1 section, 2 both
        std::optional<ostrakel::VizuCursor::Position> cursor{};
        std::optional<bool> cursorView{};
        std::optional<int> jumpFrom{};
        std::optional<VizuCalib> calib{};
        std::optional<std::string> note{};
        std::optional<VizuBackdropState> planBackdrop{};
        std::optional<VizuBackdropState> sectionBackdrop{};
        bool settingsOpen = false;
        std::int64_t resetKey = 0;
        bool coachSeen = false;
        std::optional<bool> pointList{};
        std::set<ostrakel::VizuSteps::Step> visited{};
        std::optional<int> depthFor{};
        std::optional<bool> atlasOpen{};
    };

    static constexpr std::string_view coachKey = "vizuCoachSeen";

    /// Reads the coach flag from `defaults` once.
    explicit VizuBoardUI(const ostrakel::Settings& defaults, QObject* parent = nullptr);

    const Fields& fields() const { return fields_; }
    /// Changes fields through `edit`, then announces.
    template <class Edit> void change(Edit&& edit) {
        edit(fields_);
        emit changed();
    }
    /// Binds the state to a plan: another plan resets everything that belongs to one plan.
    void open(const ostrakel::Uuid& id, bool aimDefault);

signals:
    void changed();

private:
    Fields fields_;
};

} // namespace trevanor
