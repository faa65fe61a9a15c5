/*
 * Turns a checked cave plan into a print: `backdrops` and `jobTitle` supply parts of a `Job`, and
 * `run` builds its document and sends it to the printer.
 */
#include "trevanor/cave/wizard/vizu_check_print.hpp"

#include "trevanor/texts/vizu_playback_text.hpp"

#include <algorithm>

namespace trevanor::VizuCheckPrint {

Backdrops backdrops(const std::optional<ostrakel::Uuid>& planId, const VizuBackdropStore* store) {
    if (!planId || !store) {
        return {};
    }
    return PlanPrint::backdropsOf(store, *planId);
}

std::string jobTitle(const std::string& name) {
    // An empty name is blank too, because `all_of` holds for an empty range.
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
    return blank ? VizuPlaybackText::text("PLAN") : name;
}

PlanPrint::VizuPrintDocument document(const Job& job) {
    return PlanPrint::vizuDocument(job.input, job.result, job.track, job.title, job.backdrops);
}

void run(const Job& job, QWidget* parent) {
    PlanPrint::run(document(job), job.title, job.jobTitle, parent);
}

} // namespace trevanor::VizuCheckPrint
