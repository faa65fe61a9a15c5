// The printable document of a cave plan: its text, maps over their photo backdrops, slate
// pages and reference pages, all on A4, numbered and marked when the plan fails.
#pragma once

#include "trevanor/output/plan_print_drawings.hpp"

#include "ostrakel/cave/photo/vizu_backdrop.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QWidget;

namespace trevanor {

class VizuBackdropStore;

namespace PlanPrint {

/// One photo under a map view; trusted for placing only when `calibrated` and `world` is set.
struct VizuPrintBackdrop {
    QImage image;
    std::optional<ostrakel::VizuBackdrop::Mat> world{};
    bool calibrated = false;

    bool placed() const { return calibrated && world.has_value() && !image.isNull(); }
};

struct VizuPrintBackdrops {
    std::optional<VizuPrintBackdrop> plan{};
    std::optional<VizuPrintBackdrop> section{};
};

/// A plan's stored backdrops: a missing or unreadable picture leaves its slot empty; a picture
/// without a readable calibration is kept uncalibrated. None without a store.
VizuPrintBackdrops backdropsOf(const VizuBackdropStore* store, const ostrakel::Uuid& planId);

/// Pages in A4 points (595 × 842, y down), painted onto any paged device.
class VizuPrintDocument {
public:
    using Paint = std::function<void(QPainter&)>;

    void add(Paint page) { pages_.push_back(std::move(page)); }
    std::size_t pageCount() const { return pages_.size(); }
    /// A red line at the bottom left of every page.
    void setNote(std::optional<std::string> note) { note_ = std::move(note); }
    void setFails(bool fails) { fails_ = fails; }
    bool fails() const { return fails_; }

    /// Every page on its own sheet of `device`, scaled into its paint area, with the page label,
    /// the note and the fail mark. Throws `Failure` when the device cannot be painted on.
    void paint(QPagedPaintDevice& device) const;
    /// Page `index` scaled into `area` (device units) from the painter's origin; nothing for
    /// an index past the end.
    void paintPage(QPainter& painter, std::size_t index, QSizeF area) const;

private:
    std::vector<Paint> pages_;
    std::optional<std::string> note_;
    bool fails_ = false;
};

/// The document of a cave plan under `title` ("PLAN" when blank). An unchecked result is planned
/// again with every check first. A failed result gives its error document. Throws `Failure`
/// when the track has no time or no page can be made.
VizuPrintDocument vizuDocument(const ostrakel::PlanInput& input,
                               const ostrakel::Vizu::VizuResult& result,
                               const ostrakel::VizuTrack& track, const std::string& title,
                               const VizuPrintBackdrops& backdrops);

/// Asks for a printer, proposing the file the plan named `planName` saves to, and prints the
/// document under `jobTitle`; a cancelled dialog prints nothing. Throws `Failure` when the
/// printer cannot be started.
void run(const VizuPrintDocument& document, std::string_view planName, const std::string& jobTitle,
         QWidget* parent);

} // namespace PlanPrint

} // namespace trevanor
