// Printing a checked cave plan from the wizard: its maps over their photos, the slate pages and
// the photos that are not calibrated.
#pragma once

#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/cave/vizu_result.hpp"
#include "ostrakel/cave/vizu_track.hpp"
#include "ostrakel/drawing/vizu_backdrop.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace trevanor::VizuCheckPrint {

/// A photo under one map view; `world` maps its pixels to plan metres.
struct Backdrop {
    QImage image;
    std::optional<ostrakel::VizuBackdrop::Mat> world{};
    bool calibrated = false;
};

struct Backdrops {
    std::optional<Backdrop> plan{};
    std::optional<Backdrop> section{};
};

/// What one print needs.
struct Job {
    ostrakel::PlanInput input;
    ostrakel::Vizu::VizuResult result;
    ostrakel::VizuTrack track;
    std::string title;
    std::string jobTitle;
    Backdrops backdrops;
};

/// The plan's photos: a slot stays empty when its picture is missing or unreadable, and is
/// uncalibrated when its calibration is missing or unreadable. Nothing without a plan id or store.
Backdrops backdrops(const std::optional<ostrakel::Uuid>& planId, const VizuBackdropStore* store);
/// The plan name as it stands, or the cave plan's word for a name of blanks only.
std::string jobTitle(const std::string& name);
/// The pages of the job, each as a picture: the plan and section views (a calibrated photo
/// under its view, captioned), the slate pages, then a captioned page per uncalibrated photo.
/// Throws `PlanPrint::Failure` for a dive without time or when no page can be made.
std::vector<QImage> pages(const Job& job);
/// Asks for a printer and prints the pages; a cancelled dialog prints nothing. Throws
/// `PlanPrint::Failure` when the pages or the printer fail.
void run(const Job& job, QWidget* parent);

} // namespace trevanor::VizuCheckPrint
