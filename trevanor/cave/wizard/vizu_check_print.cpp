// Printing a checked cave plan from the wizard: its maps over their photos, the slate pages and
// the photos that are not calibrated.
#include "trevanor/cave/wizard/vizu_check_print.hpp"

#include "trevanor/cave/playback/vizu_playback_text.hpp"
#include "trevanor/output/plan_print_drawings.hpp"

#include "ostrakel/cave/vizu_fail_mark.hpp"
#include "ostrakel/cave/vizu_inventory.hpp"
#include "ostrakel/cave/vizu_max_slate.hpp"
#include "ostrakel/docs/print_fail_mark.hpp"
#include "ostrakel/drawing/vizu_draw_render.hpp"
#include "ostrakel/drawing/vizu_map.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace trevanor::VizuCheckPrint {

namespace {

// Sharp enough on paper without pictures of hundreds of megabytes.
constexpr double printDpi = 200;
constexpr double pxPerMm = printDpi / 25.4;
// An A4 page at the print resolution, for the photo reference pages.
constexpr int a4W = 1654;
constexpr int a4H = 2339;

QImage png(const ostrakel::VizuDraw::Drawing& drawing) {
    const auto bytes = ostrakel::VizuDrawRender::png(drawing, printDpi, false);
    if (!bytes) {
        return {};
    }
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()),
                            static_cast<int>(bytes->size()), "PNG");
}

bool isCalibrated(const std::optional<Backdrop>& backdrop) {
    return backdrop && backdrop->world && backdrop->calibrated && !backdrop->image.isNull();
}

void caption(QPainter& p, const QRectF& band, const QString& text, double pt,
             const QColor& colour = Qt::black) {
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pt / 72.0 * printDpi))));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(band.adjusted(band.height() * 0.6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

/// The view's drawing, with a calibrated photo laid under it through the drawing's frame.
/// A failing plan's mark goes into the caption there, since stamping the drawing would move it
/// off the photo.
QImage mapPage(const ostrakel::VizuDraw::Drawing& drawing,
               const std::optional<ostrakel::VizuHit::Geo>& geo,
               const std::optional<Backdrop>& backdrop, QString label, bool fails) {
    if (!geo || !isCalibrated(backdrop)) {
        return png(ostrakel::PrintFailMark::drawings({drawing}, fails).front());
    }
    QImage map = png(drawing);
    if (map.isNull()) {
        return map;
    }
    if (fails) {
        label =
            QString::fromStdString(ostrakel::PrintFailMark::text()) + QStringLiteral(" · ") + label;
    }
    const auto& m = *backdrop->world;
    const auto& f = geo->frame;
    const double band = 24.0 / 72.0 * printDpi;
    QImage page(map.width(), map.height() + static_cast<int>(band), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.save();
    p.translate(0, band);
    // Picture pixels → plan metres → drawing millimetres → page pixels.
    p.setTransform(QTransform(m.a * f.sx * pxPerMm, m.b * f.sy * pxPerMm, m.c * f.sx * pxPerMm,
                              m.d * f.sy * pxPerMm, (m.e * f.sx + f.ox) * pxPerMm,
                              (m.f * f.sy + f.oy) * pxPerMm),
                   true);
    p.drawImage(QPointF(0, 0), backdrop->image);
    p.restore();
    // The drawing's white ground must not hide the photo: multiplying keeps both.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.drawImage(QPointF(0, band), map);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    caption(p, QRectF(0, 0, page.width(), band), label, 11, fails ? Qt::red : Qt::black);
    return page;
}

QImage referencePage(const QImage& image, const QString& label) {
    QImage page(a4W, a4H, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    caption(p, QRectF(0, 0, a4W, a4H * 0.06), label, 14);
    const double k = std::min((a4H * 0.8) / std::max(image.height(), 1),
                              (a4W * 0.86) / std::max(image.width(), 1));
    const QSizeF size(image.width() * k, image.height() * k);
    p.drawImage(QRectF(QPointF((a4W - size.width()) / 2, a4H * 0.08), size), image);
    return page;
}

} // namespace

Backdrops backdrops(const std::optional<ostrakel::Uuid>& planId, const VizuBackdropStore* store) {
    Backdrops out;
    if (!planId || !store) {
        return out;
    }
    for (const bool section : {false, true}) {
        auto image = store->loadImage(*planId, section);
        if (!image || image->isNull()) {
            continue;
        }
        Backdrop slot{std::move(*image)};
        if (const auto meta = store->loadMeta(*planId, section)) {
            slot.world = meta->mat();
            slot.calibrated = true;
        }
        (section ? out.section : out.plan) = std::move(slot);
    }
    return out;
}

std::string jobTitle(const std::string& name) {
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
    return blank ? VizuPlaybackText::text("PLAN") : name;
}

std::vector<QImage> pages(const Job& job) {
    const std::string failed = VizuPlaybackText::text("PRINT_FAILED");
    if (!(job.track.totalMin() > 0)) {
        throw PlanPrint::Failure(failed);
    }
    const bool fails = ostrakel::PrintFailMark::fails(job.result);
    const std::string title = jobTitle(job.title);
    const QString dot = QStringLiteral(" · ");
    std::vector<QImage> out;
    const auto views =
        ostrakel::VizuMap::build(job.input, job.result, nullptr, &job.track, std::nullopt);
    if (views.plan) {
        out.push_back(mapPage(*views.plan, views.planGeo, job.backdrops.plan,
                              QString::fromStdString(title) + dot +
                                  QString::fromStdString(VizuPlaybackText::text("MAP")),
                              fails));
    }
    if (views.section) {
        out.push_back(mapPage(*views.section, views.sectionGeo, job.backdrops.section,
                              QString::fromStdString(title) + dot +
                                  QString::fromStdString(VizuPlaybackText::text("PLAN")),
                              fails));
    }
    if (job.input.vizu) {
        const std::string slate = ostrakel::PlatformWording::gasWords(
            ostrakel::VizuInventory::slate(job.input, job.result), job.input);
        const auto slates = ostrakel::PrintFailMark::drawings(
            ostrakel::VizuMaxSlate::pages(job.input, job.result, std::nullopt, slate, false),
            fails);
        for (const auto& sheet : slates) {
            out.push_back(png(sheet));
        }
    }
    const QString reference = QString::fromStdString(VizuPlaybackText::text("REFERENCE"));
    for (const auto* slot : {&job.backdrops.plan, &job.backdrops.section}) {
        if (*slot && !isCalibrated(*slot) && !(*slot)->image.isNull()) {
            out.push_back(referencePage((*slot)->image, reference));
        }
    }
    // A page that could not be drawn is left out; none at all is a failed print.
    out.erase(std::remove_if(out.begin(), out.end(), [](const QImage& i) { return i.isNull(); }),
              out.end());
    if (out.empty()) {
        throw PlanPrint::Failure(failed);
    }
    return out;
}

void run(const Job& job, QWidget* parent) {
    const auto images = pages(job);
    const std::string failed = VizuPlaybackText::text("PRINT_FAILED");
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(job.jobTitle));
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw PlanPrint::Failure(failed);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            throw PlanPrint::Failure(failed);
        }
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        const QSizeF size = QSizeF(images[i].size()).scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(area.left() + (area.width() - size.width()) / 2, area.top(),
                                 size.width(), size.height()),
                          images[i]);
    }
    painter.end();
}

} // namespace trevanor::VizuCheckPrint
