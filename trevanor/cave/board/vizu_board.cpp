// The board's point selection and its backdrop photos.
#include "trevanor/cave/board/vizu_board.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/photo/vizu_backdrop.hpp"
#include "ostrakel/drawing/vizu_backdrop_files.hpp"
#include "ostrakel/text/i18n.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace trevanor {

// Takes everything the board draws for one moment of the dive as a single set of values. Gives
// nothing without a track or a cave plan, or when neither the plan nor the section view can be
// drawn; one of the two is enough.
std::optional<VizuBoardData> VizuBoardData::of(VizuShown& shown, double timeMin, bool diver) {
    const auto& track = shown.track();
    if (!track || !shown.input().vizu) {
        return std::nullopt;
    }
    // The floor of 0.1 keeps the upper limit above 0, which std::clamp needs below. With a total
    // of 42.5 a time of 50 becomes 42.5; a total that is not finite counts as 0.1 and such a time
    // as 0.
    const double total = std::isfinite(track->totalMin()) ? std::max(0.1, track->totalMin()) : 0.1;
    const double t = std::isfinite(timeMin) ? std::clamp(timeMin, 0.0, total) : 0.0;
    auto views = shown.views(t, diver);
    if (!views || (!views->plan && !views->section)) {
        return std::nullopt;
    }
    return VizuBoardData{shown.input(),   *shown.input().vizu, shown.result(),
                         *track,          std::move(*views),   track->at(t),
                         shown.summary(), shown.reds(),        total};
}

namespace VizuBoard {

namespace B = ostrakel::VizuBackdrop;
namespace Files = ostrakel::VizuBackdropFiles;

namespace {

const std::optional<ostrakel::VizuDraw::Drawing>& drawingOf(const VizuBoardData& data,
                                                            bool section) {
    return section ? data.views.section : data.views.plan;
}

std::optional<VizuBackdropState>& slot(VizuBoardUI::Fields& f, bool section) {
    return section ? f.sectionBackdrop : f.planBackdrop;
}

const std::optional<VizuBackdropState>& slot(const VizuBoardUI::Fields& f, bool section) {
    return section ? f.sectionBackdrop : f.planBackdrop;
}

// Ends a calibration at either step and drops its first tap. Without a `note` the text already on
// the board stays.
void boardCancel(VizuBoardUI& ui, std::optional<int> note = std::nullopt) {
    ui.change([&](VizuBoardUI::Fields& f) {
        f.calib.reset();
        if (note) {
            f.note = ostrakel::I18n::text(*note);
        }
    });
}

// Gives no id for an index outside the plan's points. calibTap() checks its indices against the
// drawn geometry only, so the range has to be checked here again.
std::optional<std::string> pointId(const ostrakel::VizuPlan& vizu, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= vizu.points.size()) {
        return std::nullopt;
    }
    return vizu.points[static_cast<std::size_t>(index)].id;
}

} // namespace

// Without a jump start this sets the selection, and an empty index clears it. With one, the next
// different point completes the jump: start 2 and pick 5 add a jump from 2 to 5, end the jump mode
// and select 5. A pick of nothing or of the start itself is ignored and the mode goes on.
void pick(std::optional<int> index, VizuBoardUI& ui, const VizuBoardActions& actions) {
    const auto from = ui.fields().jumpFrom;
    if (!from) {
        ui.change([&](VizuBoardUI::Fields& f) { f.selected = index; });
        return;
    }
    if (!index || *index == *from) {
        return;
    }
    if (actions.edit) {
        const std::int64_t a = *from;
        const std::int64_t b = *index;
        actions.edit([a, b](const ostrakel::PlanInput& input) {
            return ostrakel::VizuFree::addJump(input, a, b, std::nullopt);
        });
    }
    ui.change([&](VizuBoardUI::Fields& f) {
        f.jumpFrom.reset();
        f.selected = index;
    });
}

void loadBackdrops(const VizuBoardData& data, VizuBoardUI& ui, const VizuBackdropStore* store) {
    const auto planId = ui.fields().planId;
    if (!planId || store == nullptr) {
        return;
    }
    for (const bool section : {false, true}) {
        const auto& drawing = drawingOf(data, section);
        // Without a drawing there is no size to fit the photo to. A slot already filled is left
        // alone, so a repeated call does not replace a photo or calibration on the board.
        if (!drawing || slot(ui.fields(), section)) {
            continue;
        }
        auto image = store->loadImage(*planId, section);
        if (!image || image->isNull()) {
            continue;
        }
        const auto meta = store->loadMeta(*planId, section);
        auto state = VizuBackdropState::fitted(std::move(*image), drawing->width, drawing->height);
        // Saved data replaces only the placement and its points; the fit still comes from the
        // current drawing's size. A photo without saved data stays as fitted.
        if (meta) {
            state.world = meta->mat();
            state.calibrated = true;
            state.pts = meta->pts;
        }
        ui.change([&](VizuBoardUI::Fields& f) { slot(f, section) = std::move(state); });
    }
}

void ingest(bool section, std::optional<QByteArray> bytes, const VizuBoardData& data,
            VizuBoardUI& ui, std::shared_ptr<VizuBackdropStore> store) {
    const auto planId = ui.fields().planId;
    if (!planId) {
        return;
    }
    // Copied out now because `data` is only a reference and the job runs after this function has
    // returned.
    std::optional<std::pair<double, double>> size;
    if (const auto& drawing = drawingOf(data, section)) {
        size.emplace(drawing->width, drawing->height);
    }
    QPointer<VizuBoardUI> board(&ui);
    workPool().start(
        [board, section, bytes = std::move(bytes), size, id = *planId, store = std::move(store)]() {
            std::optional<QImage> image;
            if (bytes && store) {
                image = store->save(id, section, *bytes);
            }
            // The board may be gone by now; it is only read back on the main thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [board, section, size, id, image = std::move(image)]() mutable {
                    // The user may have switched plans while the photo was being saved. It was
                    // stored under the old id, so it must not appear on the board of another plan.
                    if (!board || board->fields().planId != id) {
                        return;
                    }
                    if (image && !image->isNull() && size) {
                        auto state =
                            VizuBackdropState::fitted(std::move(*image), size->first, size->second);
                        board->change([&](VizuBoardUI::Fields& f) {
                            slot(f, section) = std::move(state);
                            f.note = ostrakel::I18n::text(2756);
                        });
                    } else {
                        board->change(
                            [&](VizuBoardUI::Fields& f) { f.note = ostrakel::I18n::text(2755); });
                    }
                },
                Qt::QueuedConnection);
        });
}

// Takes the two taps that tie the photo to points a and b. The first is only remembered; the
// second solves the placement, saves it and shows it. A tap on the other view is ignored, while a
// missing photo, bad numbers or points without a solution end the calibration.
void calibTap(bool section, double x, double y, const VizuBoardData& data, VizuBoardUI& ui,
              VizuBackdropStore* store) {
    const auto calib = ui.fields().calib;
    if (!calib || calib->section != section) {
        return;
    }
    const auto& backdrop = slot(ui.fields(), section);
    if (!backdrop) {
        boardCancel(ui);
        return;
    }
    const auto& fit = backdrop->fit;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(fit.sx) < 1e-12 ||
        std::fabs(fit.sy) < 1e-12) {
        boardCancel(ui, 2726);
        return;
    }
    // Undoes the fit to get from board to photo coordinates: with a scale of 0.5 and an offset of
    // 10, a tap at 60 is 100 in the photo. The check above keeps the division away from a scale of
    // nearly zero.
    const QPointF tap((x - fit.tx) / fit.sx, (y - fit.ty) / fit.sy);
    if (calib->step == 1) {
        ui.change([&](VizuBoardUI::Fields& f) {
            f.calib = VizuCalib{section, 2, tap, calib->a, calib->b};
        });
        return;
    }
    const auto& geo = section ? data.views.sectionGeo : data.views.planGeo;
    // The indices were chosen before the taps and the geometry is that of the current data, so
    // both are checked against its size before use.
    const auto count = geo ? static_cast<int>(geo->points.size()) : 0;
    if (!geo || !calib->first || calib->a < 0 || calib->b < 0 || calib->a >= count ||
        calib->b >= count) {
        boardCancel(ui);
        return;
    }
    const auto& pa = geo->points[static_cast<std::size_t>(calib->a)];
    const auto& pb = geo->points[static_cast<std::size_t>(calib->b)];
    const B::XY p1{calib->first->x(), calib->first->y()};
    const B::XY p2{tap.x(), tap.y()};
    const auto affine = section ? B::section(p1, p2, {pa.x, pa.y}, {pb.x, pb.y})
                                : B::plan(p1, p2, {pa.x, pa.y}, {pb.x, pb.y});
    const auto world = affine ? B::toWorld(affine->toMat(), geo->frame) : std::nullopt;
    if (!world) {
        boardCancel(ui, 2726);
        return;
    }
    const auto& fr = geo->frame;
    // The frame's inverse turns drawn positions back into real ones, and the absolute value makes
    // the order of the points irrelevant. A section keeps both differences, a plan only the
    // straight distance: 30 and 40 give 50.
    const double dX = std::fabs(fr.invX(pb.x) - fr.invX(pa.x));
    const double dY = std::fabs(fr.invY(pb.y) - fr.invY(pa.y));
    Files::Pts pts;
    pts.p1x = p1.first;
    pts.p1y = p1.second;
    pts.p2x = p2.first;
    pts.p2y = p2.second;
    if (section) {
        pts.realDxM = dX;
        pts.realDyM = dY;
    } else {
        pts.realDistanceM = std::hypot(dX, dY);
    }
    pts.pointA = pointId(data.vizu, calib->a);
    pts.pointB = pointId(data.vizu, calib->b);
    // `backdrop` refers into the board's own fields, so the new state is prepared on a copy and
    // put in place inside change().
    VizuBackdropState state = *backdrop;
    state.world = *world;
    state.calibrated = true;
    state.pts = pts;
    // Writes the same placement and points that loadBackdrops() reads back later. Without a plan
    // id or a store the calibration applies on the board only.
    if (const auto planId = ui.fields().planId; planId && store != nullptr) {
        store->saveMeta(*planId, section, Files::Meta::of(*world, pts));
    }
    ui.change([&](VizuBoardUI::Fields& f) {
        slot(f, section) = std::move(state);
        f.note = ostrakel::I18n::text(2725);
        f.calib.reset();
    });
}

} // namespace VizuBoard

} // namespace trevanor
