// A plan's text as a PDF document.
#include "trevanor/output/pdf_export.hpp"

#include "trevanor/output/text_pages.hpp"

#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

#include <stdexcept>

namespace trevanor::PDFExport {

// Breaks a line by its measured width in the given font, indenting continuation lines by two
// spaces. The indent is measured along with the text, so it counts towards the width.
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
        // Starts at one so that each pass consumes at least one character, even when the width is
        // too small for it; otherwise the loop would not end.
        qsizetype fit = 1;
        while (fit < rest.size() && metrics.horizontalAdvance(lead + rest.left(fit + 1)) <= width) {
            ++fit;
        }
        qsizetype cut = fit;
        // The search includes the position just after the fitted text, so a word that ends exactly
        // there stays whole. A blank counts only beyond the middle: with `fit` 10, a blank at 6 is
        // used, but one at 5 gives way to a cut at 10.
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
    // An empty input still yields one line, so blank lines keep their place.
    if (out.isEmpty()) {
        out.push_back(QString());
    }
    return out;
}

// Breaks by column count, one column per grapheme cluster. With 10 columns, "hello brave world"
// becomes "hello", "  brave" and "  world".
QStringList wrap(const QString& line, int columns) {
    // Continuation lines spend two columns on their indent, so three is the least that leaves room
    // for text and keeps the loop moving.
    columns = std::max(columns, 3);
    // Grapheme clusters, so an accented letter or a flag never splits across lines.
    std::vector<QString> marks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to != -1; to = finder.toNextBoundary()) {
        if (to > from) {
            marks.push_back(line.mid(from, to - from));
        }
        from = to;
    }
    const auto space = [&](std::size_t i) { return marks[i] == QStringLiteral(" "); };
    const auto join = [&](std::size_t a, std::size_t b) {
        QString out;
        for (std::size_t i = a; i < b; ++i) {
            out += marks[i];
        }
        return out;
    };
    QStringList out;
    QString prefix;
    std::size_t start = 0;
    while (marks.size() - start > std::size_t(columns - prefix.size())) {
        const std::size_t n = std::size_t(columns - prefix.size());
        // The default is a hard cut at the full width, kept unless the search below finds a usable
        // blank.
        std::size_t cut = start + n;
        std::size_t next = cut;
        // Walks back to the last blank that fits and judges only that one.
        for (std::size_t j = start + n; j-- > start;) {
            if (!space(j)) {
                continue;
            }
            // A blank with only blanks before it belongs to the line's indent; breaking there
            // would put out a line without text.
            bool text = false;
            for (std::size_t k = start; k < j && !text; ++k) {
                text = !space(k);
            }
            if (text) {
                cut = j;
                next = j + 1;
            }
            break;
        }
        out << prefix + join(start, cut);
        start = next;
        while (start < marks.size() && space(start)) {
            ++start;
        }
        prefix = QStringLiteral("  ");
    }
    // Blanks skipped after the last break can use up the input, and then no further line is added.
    // Empty input still gives one empty line.
    if (out.isEmpty() || start < marks.size()) {
        out << prefix + join(start, marks.size());
    }
    return out;
}

std::string render(std::string_view title, std::string_view text, bool fails) {
    const QString heading = QString::fromUtf8(title.data(), qsizetype(title.size()));
    const auto pages = TextPages::paginate(QString::fromUtf8(text.data(), qsizetype(text.size())),
                                           TextPages::plainBottom);
    const QByteArray bytes = TextPages::pdf(heading, pages, false);
    std::string pdf(bytes.constData(), std::size_t(bytes.size()));
    if (fails) {
        auto stamped = ostrakel::PrintFailMark::stamped(pdf, ostrakel::PrintFailMark::text());
        // No unmarked document is handed out for a failing plan: if stamping yields nothing, the
        // call throws.
        if (!stamped) {
            throw std::runtime_error("the fail mark could not be put on the PDF document");
        }
        pdf = std::move(*stamped);
    }
    return pdf;
}

// The document is complete in memory before the file is touched, so an exception from `render`
// leaves an existing file as it was.
void write(std::string_view title, std::string_view text, const std::filesystem::path& path,
           bool fails) {
    ostrakel::AtomicFile::write(path, render(title, text, fails));
}

} // namespace trevanor::PDFExport
