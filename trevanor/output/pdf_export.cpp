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

QStringList wrapped(const QString& line, const QFontMetricsF& metrics, double width) {
    QStringList out;
    QString rest = line;
    bool first = true;
    while (!rest.isEmpty()) {
        const QString lead = first ? QString() : QStringLiteral("  ");
        if (metrics.horizontalAdvance(lead + rest) <= width) {
            out.push_back(lead + rest);
            break;
        }
        qsizetype fit = 1;
        while (fit < rest.size() && metrics.horizontalAdvance(lead + rest.left(fit + 1)) <= width) {
            ++fit;
        }
        qsizetype cut = fit;
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), fit);
        if (blank > fit / 2) {
            cut = blank;
        }
        out.push_back(lead + rest.left(cut).trimmed());
        rest = rest.mid(cut);
        while (rest.startsWith(QLatin1Char(' '))) {
            rest.remove(0, 1);
        }
        first = false;
    }
    if (out.isEmpty()) {
        out.push_back(QString());
    }
    return out;
}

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
            // A line drawn past the margin is cut off on paper: wrap it inside the page.
            for (const QString& piece : wrapped(line, metrics, page.width())) {
                if (y > page.height() && y > metrics.ascent()) {
                    writer.newPage();
                    y = metrics.ascent();
                }
                painter.drawText(QPointF(0, y), piece);
                y += lineHeight;
            }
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
