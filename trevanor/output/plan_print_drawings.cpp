// Printing drawn pages (a cave plan's slate) through the system's print dialog.
#include "trevanor/output/plan_print_drawings.hpp"

#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/drawing/vizu_draw_render.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include <QImage>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace trevanor::PlanPrint {

namespace {

// Enough for print-sharp text on an A4 page without a bitmap of hundreds of megabytes.
constexpr double printDpi = 300;

QImage pageImage(const ostrakel::VizuDraw::Drawing& page) {
    const auto bytes = ostrakel::VizuDrawRender::png(page, printDpi, false);
    if (!bytes) {
        return {};
    }
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()),
                            "PNG");
}

} // namespace

void printDrawings(const std::vector<ostrakel::VizuDraw::Drawing>& pages, const std::string& title,
                   bool fails, QWidget* parent) {
    const std::string failed = VizuPlaybackText::text("PRINT_FAILED");
    if (pages.empty()) {
        throw Failure(failed);
    }
    const auto sheets = ostrakel::PrintFailMark::drawings(pages, fails);
    // Every page is drawn before the dialog, so a page that cannot be drawn fails the print
    // rather than leaving a gap in the printed plan.
    std::vector<QImage> images;
    images.reserve(sheets.size());
    for (const auto& sheet : sheets) {
        QImage image = pageImage(sheet);
        if (image.isNull()) {
            throw Failure(failed);
        }
        images.push_back(std::move(image));
    }
    QPrinter printer(QPrinter::HighResolution);
    const std::string job = title.empty() ? VizuPlaybackText::text("PLAN") : title;
    // A print to PDF proposes the plan's file name, as its saved pages do; the job is named.
    printer.setDocName(PlanFileName::printDialogName(title));
    printer.setPageSize(
        QPageSize(QSizeF(sheets.front().width, sheets.front().height), QPageSize::Millimeter));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printer.setDocName(QString::fromStdString(job));
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw Failure(failed);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            throw Failure(failed);
        }
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        const QSizeF size = QSizeF(images[i].size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.left() + (area.width() - size.width()) / 2, area.top(),
                            size.width(), size.height());
        painter.drawImage(target, images[i]);
    }
    painter.end();
}

void alert(const std::string& error, QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(VizuPlaybackText::text("PRINT")),
                    QString::fromStdString(VizuPlaybackText::text("PRINT")), QMessageBox::Ok,
                    parent);
    box.setObjectName("vizu.print.alert");
    box.setInformativeText(QString::fromStdString(error));
    box.exec();
}

} // namespace trevanor::PlanPrint
