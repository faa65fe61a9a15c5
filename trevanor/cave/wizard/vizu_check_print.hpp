// Printing a checked cave plan from the wizard's check step, through the cave print document.
#pragma once

#include "trevanor/output/vizu_print_document.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/uuid.hpp"

#include <optional>
#include <string>

class QWidget;

namespace trevanor::VizuCheckPrint {

using Backdrop = PlanPrint::VizuPrintBackdrop;
using Backdrops = PlanPrint::VizuPrintBackdrops;

/// What one print needs.
struct Job {
    ostrakel::PlanInput input;
    ostrakel::Vizu::VizuResult result;
    ostrakel::VizuTrack track;
    std::string title;
    std::string jobTitle;
    Backdrops backdrops;
};

/// The plan's photos; nothing without a plan id or store.
Backdrops backdrops(const std::optional<ostrakel::Uuid>& planId, const VizuBackdropStore* store);
/// The plan name as it stands, or the cave plan's word for a name of blanks only.
std::string jobTitle(const std::string& name);
/// The job's printable document. Throws `PlanPrint::Failure` for a dive without time or when no
/// page can be made.
PlanPrint::VizuPrintDocument document(const Job& job);
/// Asks for a printer and prints the document; a cancelled dialog prints nothing. Throws
/// `PlanPrint::Failure` when the document or the printer fail.
void run(const Job& job, QWidget* parent);

} // namespace trevanor::VizuCheckPrint
