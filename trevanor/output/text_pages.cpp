// Plain text laid out on A4 pages in points.
#include "trevanor/output/text_pages.hpp"

#include "trevanor/output/pdf_export.hpp"

#include "ostrakel/cave/sheet/vizu_slate_layout.hpp"
#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/text/figure_spaces.hpp"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace trevanor::TextPages {

namespace {

constexpr double margin = 40;
constexpr double pitch = 14;
// Slot tops in PDF points from the bottom: under the title on the first page, at the top
// margin on later ones.
constexpr double firstSlot = 774;
constexpr double laterSlot = 802;

QFont face(const char* family, int pixels, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setKerning(false);
    return font;
}

bool isScheduleRow(const QString& piece) {
    // A depth (an arrow on travel), a time or the switch mark, then the run time.
    static const QRegularExpression row(
        QStringLiteral("^\\s*[↑↓]?\\d+([.,]\\d+)?\\s+(→|\\d+(:\\d\\d)?)\\s+\\d+(:\\d\\d)?(\\s|$)"));
    return row.match(piece).hasMatch();
}

} // namespace

QFont titleFont() {
    return face("DejaVu Sans", 14, true);
}

QFont bodyFont() {
    QFont font = face("DejaVu Sans Mono", 10, false);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QFont footerFont() {
    return face("DejaVu Sans", 8, false);
}

int columns() {
    const double m = std::max(1.0, QFontMetricsF(bodyFont()).horizontalAdvance(QLatin1Char('M')));
    return std::max(20, int((pageW - 2 * margin) / m));
}

std::vector<QStringList> paginate(const QString& text, double bottomLimit) {
    const int width = columns();
    // A block is one piece of text, or a schedule: its header and rows, each row wrapped.
    struct Block {
        QStringList head;
        std::vector<QStringList> rows;
        bool table = false;
        QStringList lead; ///< the lines that lead into a table, kept with it but not repeated
    };
    std::vector<Block> blocks;
    // A figure never ends a line without its unit.
    const QString bound = QString::fromStdString(ostrakel::FigureSpaces::bound(text.toStdString()));
    // A table wider than the page is wrapped in its cells, folded or stacked as the slate pages
    // lay it out: wrapped line by line, its last column stood under its first.
    std::vector<ostrakel::VizuSlateLayout::Line> source;
    for (const QString& piece : bound.split(QLatin1Char('\n'))) {
        const QString inner = piece.trimmed();
        // Schedules keep their own layout: a header repeated over each page's rows.
        source.push_back({.text = piece.toStdString(),
                          .keep = inner.contains(QStringLiteral("  ")) && !isScheduleRow(piece)});
    }
    // A lone line with a double blank is a sentence, not a table.
    for (std::size_t i = 0; i < source.size(); ++i) {
        const bool before = i > 0 && source[i - 1].keep;
        const bool after = i + 1 < source.size() && source[i + 1].keep;
        if (source[i].keep && !before && !after) {
            source[i].keep = false;
        }
    }
    QStringList pieces;
    for (const auto& line : ostrakel::VizuSlateLayout::tablesFitted(source, width)) {
        pieces << QString::fromStdString(line.text);
    }
    for (const QString& piece : pieces) {
        QStringList wrapped = PDFExport::wrap(piece, width);
        if (!isScheduleRow(piece)) {
            blocks.push_back(Block{std::move(wrapped), {}, false, {}});
            continue;
        }
        if (blocks.empty()) {
            blocks.push_back(Block{{}, {}, true, {}});
        } else if (!blocks.back().table) {
            blocks.back().table = true; // the line before the first row is its header
            // Up to two lines before it, back to a blank one, name the table ("Bailout:").
            for (int n = 0; n < 2 && blocks.size() > 1; ++n) {
                Block& before = blocks[blocks.size() - 2];
                if (before.table || before.head.join(QString()).trimmed().isEmpty()) {
                    break;
                }
                blocks.back().lead = before.head + blocks.back().lead;
                blocks.erase(blocks.end() - 2);
            }
        }
        blocks.back().rows.push_back(std::move(wrapped));
    }

    std::vector<QStringList> pages(1);
    double slot = firstSlot;
    const auto room = [&] { return int(std::floor((slot - bottomLimit) / pitch + 1e-9)); };
    const auto newPage = [&] {
        pages.emplace_back();
        slot = laterSlot;
    };
    const auto put = [&](const QString& line) {
        if (slot - pitch < bottomLimit) {
            newPage();
        }
        pages.back() << line;
        slot -= pitch;
    };
    const int pageRoom = int(std::floor((laterSlot - bottomLimit) / pitch + 1e-9));
    for (const Block& block : blocks) {
        if (!block.table) {
            for (const QString& line : block.head) {
                put(line);
            }
            continue;
        }
        const int head = int(block.head.size());
        const int lead = int(block.lead.size());
        int total = lead + head;
        for (const QStringList& row : block.rows) {
            total += int(row.size());
        }
        const int firstRow = block.rows.empty() ? 0 : int(block.rows.front().size());
        // A table that fits a page is not split; a longer one starts where its header and a
        // first row fit and repeats the header on every page it runs on to.
        const int needed = total <= pageRoom ? total : lead + head + firstRow;
        if (!pages.back().isEmpty() && room() < needed) {
            newPage();
        }
        for (const QString& line : block.lead) {
            put(line);
        }
        for (const QString& line : block.head) {
            put(line);
        }
        for (const QStringList& row : block.rows) {
            if (room() < int(row.size()) && !pages.back().isEmpty()) {
                newPage();
                for (const QString& line : block.head) {
                    put(line);
                }
            }
            for (const QString& line : row) {
                put(line);
            }
        }
    }
    return pages;
}

void paintPage(QPainter& painter, const QString& title, const std::vector<QStringList>& pages,
               std::size_t index, bool footer) {
    if (index >= pages.size()) {
        return;
    }
    painter.save();
    painter.setPen(Qt::black);
    double slot = laterSlot;
    if (index == 0) {
        painter.setFont(titleFont());
        painter.drawText(QPointF(margin, pageH - 788), title);
        slot = firstSlot;
    }
    painter.setFont(bodyFont());
    for (const QString& line : pages[index]) {
        painter.drawText(QPointF(margin, pageH - (slot - 10)), line);
        slot -= pitch;
    }
    if (footer) {
        painter.setFont(footerFont());
        // Set at a fixed x, as the plan prints have always had it, not centred on its width.
        painter.drawText(QPointF(pageW * 0.5 - 12, pageH - 24), QString::number(index + 1) +
                                                                    QStringLiteral(" / ") +
                                                                    QString::number(pages.size()));
    }
    painter.restore();
}

void paintFailMark(QPainter& p) {
    constexpr double fitMargin = 24;
    constexpr double bandH = 30;
    const QString mark = QString::fromStdString(ostrakel::PrintFailMark::text());
    QFont font = titleFont();
    const double room = pageW - 2 * fitMargin - 16;
    const double width = QFontMetricsF(font).horizontalAdvance(mark);
    if (width > room) {
        font.setPixelSize(std::max(6, int(14 * room / width)));
    }
    const QRectF band(fitMargin, 6, pageW - 2 * fitMargin, bandH - 10);
    p.save();
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.setBrush(Qt::white);
    p.drawRect(band);
    p.setFont(font);
    p.setPen(QColor(200, 30, 30));
    p.drawText(band, Qt::AlignCenter, mark);
    p.restore();
}

QByteArray pdf(const QString& title, const std::vector<QStringList>& pages, bool footer) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Trevanor"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw std::runtime_error("the PDF document could not be started");
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.newPage();
            }
            paintPage(painter, title, pages, i, footer);
        }
        painter.end();
    }
    buffer.close();
    return bytes;
}

} // namespace trevanor::TextPages
