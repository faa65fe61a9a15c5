// What the cave wizard's screens show besides the plan: selection, tools, zoom, backdrops.
#include "trevanor/state/vizu_board_ui.hpp"

#include "ostrakel/help/help_tours.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trevanor {

namespace B = ostrakel::VizuBackdrop;

// Takes the smaller of the two scales, so the whole picture is visible, and centres it. A 2000 by
// 1000 image in 800 by 600 gets scale 0.4 and offsets 0 and 100. The floor of 1 keeps a null image
// from dividing by zero.
VizuBackdropState VizuBackdropState::fitted(QImage image, double width, double height) {
    const double w = std::max(1, image.width());
    const double h = std::max(1, image.height());
    const double s = std::min(width / w, height / h);
    VizuBackdropState state;
    state.fit = B::Affine{s, s, 0, (width - w * s) / 2, (height - h * s) / 2};
    state.image = std::move(image);
    return state;
}

// A calibrated picture goes through `world` and then the frame's scale and origin, so it follows
// the frame: with `e` 10, `sx` 4 and `ox` 50 the offset is 90. Without a frame even a calibrated
// picture falls back to `fit`.
B::Mat VizuBackdropState::shown(const std::optional<ostrakel::VizuHit::Frame>& frame) const {
    if (calibrated && world && frame) {
        const B::Mat& m = *world;
        return {m.a * frame->sx,
                m.b * frame->sy,
                m.c * frame->sx,
                m.d * frame->sy,
                m.e * frame->sx + frame->ox,
                m.f * frame->sy + frame->oy};
    }
    const double theta = fit.rotDeg * std::numbers::pi / 180;
    // Scales first, then turns about the image's origin, then shifts; 90 degrees at scale 2 gives
    // about 0, 2, -2, 0.
    return {fit.sx * std::cos(theta),
            fit.sx * std::sin(theta),
            -fit.sy * std::sin(theta),
            fit.sy * std::cos(theta),
            fit.tx,
            fit.ty};
}

// The card's state is the help tours' own: one key, read and written through them.
static_assert(VizuBoardUI::coachKey == ostrakel::HelpTours::coachKey);

VizuBoardUI::VizuBoardUI(const ostrakel::Settings& defaults, QObject* parent) : QObject(parent) {
    fields_.coachSeen = ostrakel::HelpTours::coachSeen(defaults);
}

void VizuBoardUI::open(const ostrakel::Uuid& id, bool aimDefault) {
    // Opening the current plan again keeps its selection and views, and ignores `aimDefault`.
    if (fields_.planId == id) {
        return;
    }
    // These values belong to the plan being left; `coachSeen` is not among them and survives the
    // switch.
    change([&](Fields& f) {
        f.planId = id;
        f.selected.reset();
        f.cursor.reset();
        f.cursorView.reset();
        f.aim = aimDefault;
        f.t = 0;
        f.views.clear();
        f.jumpFrom.reset();
        f.calib.reset();
        f.note.reset();
        f.planBackdrop.reset();
        f.sectionBackdrop.reset();
        f.visited.clear();
        f.depthFor.reset();
        f.atlasOpen.reset();
    });
}

} // namespace trevanor
