// A plan's text as a PDF document.
#include "trevanor/output/pdf_export.hpp"

#include "ostrakel/docs/print_fail_mark.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <stdexcept>

namespace trevanor::PDFExport {

std::string render(std::string_view title, std::string_view text, bool fails) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
        writer.setCreator("Trevanor");
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw std::runtime_error("the PDF document could not be started");
        }
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(10);
        painter.setFont(font);
        const QFontMetricsF metrics(painter.fontMetrics());
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        const double lineHeight = metrics.lineSpacing();
        double y = metrics.ascent();
        const QStringList lines =
            QString::fromUtf8(text.data(), qsizetype(text.size())).split('\n');
        for (const QString& line : lines) {
            if (y > page.height() && y > metrics.ascent()) {
                writer.newPage();
                y = metrics.ascent();
            }
            painter.drawText(QPointF(0, y), line);
            y += lineHeight;
        }
        painter.end();
    }
    buffer.close();
    std::string pdf(bytes.constData(), std::size_t(bytes.size()));
    if (fails) {
        auto stamped = ostrakel::PrintFailMark::stamped(pdf, ostrakel::PrintFailMark::text());
        if (!stamped) {
            throw std::runtime_error("the fail mark could not be put on the PDF document");
        }
        pdf = std::move(*stamped);
    }
    return pdf;
}

void write(std::string_view title, std::string_view text, const std::filesystem::path& path,
           bool fails) {
    ostrakel::AtomicFile::write(path, render(title, text, fails));
}

} // namespace trevanor::PDFExport
