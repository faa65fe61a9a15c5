// The printable document of a cave plan: its text, maps over their photo backdrops, slate
// pages and reference pages, all on A4, numbered and marked when the plan fails.
#include "trevanor/output/vizu_print_document.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/text_pages.hpp"
#include "trevanor/output/vizu_plan_text.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/drawing/vizu_draw_render.hpp"
#include "ostrakel/drawing/vizu_map.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/platform_wording.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace trevanor::PlanPrint {

namespace {

// The page grid, in points with y down: paintPage() scales it to the device, so page painters use
// these numbers whatever the printer's resolution. Text runs between the margins, 595 - 2 * 40 =
// 515 points wide.
constexpr double pageW = 595;
constexpr double pageH = 842;
constexpr double margin = 40;
constexpr double pitch = 14;
// Top of the first text line on a page. The first page of a text starts lower to leave room for
// the heading, whose baseline is at 54; later pages carry no heading and start at the margin.
constexpr double firstSlot = 68;
constexpr double laterSlot = 40;
// Text ends at 786, which keeps it clear of the note and the page label at the foot of the page.
constexpr double bottomLimit = pageH - 56;
constexpr double fitMargin = 24;
// Sharp enough on paper while a page's bitmap stays a few megabytes.
constexpr double drawingDpi = 200;
// Height kept free at the top of a failing page; paintPage() moves the page's content down by this
// much.
constexpr double bandH = 30;

std::string failed() {
    return VizuPlaybackText::text("PRINT_FAILED");
}

// Pixel sizes follow the painter's scale, point sizes would follow the device's resolution. Under
// paintPage()'s scale a font of 10 pixels is 10 points high on the page, on any printer.
QFont sized(QFont font, int pixels, bool bold) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// addText() measures with this font and its pages paint with it, so the two must stay the same.
// The fixed pitch is what lets one character's width give the number of columns.
QFont bodyFont() {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), 10, false);
}

// Only spaces and tabs count as blank, and so does an empty text.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

/// Cut at the last space that fits; continuation lines are indented by two.
QStringList wrapped(const QString& line, int columns) {
    QStringList out;
    QString rest = line;
    QString prefix;
    // The indent counts against the width, so continuation lines hold two characters fewer. A line
    // of exactly `columns` characters is not cut.
    while (rest.size() > columns - prefix.size()) {
        const int room = int(columns - prefix.size());
        const QString chunk = rest.left(room);
        const int space = int(chunk.lastIndexOf(' '));
        // A cut that would leave only the line's own indentation is refused, as it would print an
        // empty line; the text is then cut hard at the full width, as is a word with no space in
        // it. With 8 columns "abcdef ghij" gives "abcdef" and "  ghij", while "abcdefghij" gives
        // "abcdefgh" and "  ij".
        if (space > 0 && !chunk.left(space).trimmed().isEmpty()) {
            out << prefix + chunk.left(space);
            rest = rest.mid(space + 1);
        } else {
            out << prefix + chunk;
            rest = rest.mid(room);
        }
        // Spaces at the cut are dropped, so that continuation lines align on their indent. This
        // can use up the rest of the line.
        while (rest.startsWith(' ')) {
            rest.remove(0, 1);
        }
        prefix = QStringLiteral("  ");
    }
    // An empty line still gives one empty entry, which keeps the blank lines between paragraphs. A
    // rest used up by trailing spaces adds nothing.
    if (out.isEmpty() || !rest.isEmpty()) {
        out << prefix + rest;
    }
    return out;
}

void addText(VizuPrintDocument& doc, const std::string& title, const std::string& text) {
    const QFontMetricsF metrics(bodyFont());
    // A character 6 points wide gives 515 / 6 = 85 columns. The lower bounds keep the division and
    // wrapped() working when a font reports no width or a huge one.
    const int columns =
        std::max(20, int((pageW - 2 * margin) / std::max(1.0, metrics.horizontalAdvance('M'))));
    QStringList lines;
    for (const QString& piece : q(text).split('\n')) {
        lines << wrapped(piece, columns);
    }
    // Lines are shared out over pages first, so each page paints only its own share.
    std::vector<QStringList> pages(1);
    double slot = firstSlot;
    for (const QString& line : lines) {
        // A line must fit whole above the limit. From 68 the first page takes 51 lines, (786 - 68)
        // / 14 rounded down; from 40 each later page takes 53.
        if (slot + pitch > bottomLimit) {
            pages.emplace_back();
            slot = laterSlot;
        }
        pages.back() << line;
        slot += pitch;
    }
    const QString heading = q(title);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The painter runs long after this function has returned, so it captures its heading and
        // lines by value.
        doc.add([heading, share = pages[i], first = i == 0](QPainter& p) {
            p.setPen(Qt::black);
            if (first) {
                p.setFont(sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), 14, true));
                p.drawText(QPointF(margin, margin + 14), heading);
            }
            p.setFont(bodyFont());
            double top = first ? firstSlot : laterSlot;
            for (const QString& line : share) {
                // Text is placed by its baseline, here 10 points below the top of its 14 point
                // slot.
                p.drawText(QPointF(margin, top + 10), line);
                top += pitch;
            }
        });
    }
}

QImage drawingImage(const ostrakel::VizuDraw::Drawing& drawing) {
    // The drawing goes through PNG bytes. A drawing that cannot be rendered and bytes that cannot
    // be decoded both end as a null image, which is the one thing callers have to check.
    const auto bytes = ostrakel::VizuDrawRender::png(drawing, drawingDpi, false);
    if (!bytes) {
        return {};
    }
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()),
                            "PNG");
}

/// `box` fitted into the page less the fitting margin, centred.
QRectF fitted(QSizeF box) {
    // Sizes below 1 are raised to 1, so an empty box cannot cause a division by zero.
    const double w = std::max(box.width(), 1.0);
    const double h = std::max(box.height(), 1.0);
    // The smaller ratio keeps the whole box on the page without distortion, and small boxes are
    // enlarged as well. A box of 595 × 842 gets k = min(547 / 595, 794 / 842) = 0.919 and becomes
    // 547 × 774, with its corner at (24, 34).
    const double k = std::min((pageW - 2 * fitMargin) / w, (pageH - 2 * fitMargin) / h);
    return {(pageW - w * k) / 2, (pageH - h * k) / 2, w * k, h * k};
}

/// The drawing on its page; over a placed backdrop, with the caption in a band above it.
bool addMap(VizuPrintDocument& doc, const ostrakel::VizuDraw::Drawing& drawing,
            const std::optional<ostrakel::VizuHit::Geo>& geo,
            const std::optional<VizuPrintBackdrop>& backdrop, const std::string& caption) {
    // Rendered before any page is added, so a drawing that fails leaves no empty page behind.
    QImage image = drawingImage(drawing);
    if (image.isNull()) {
        return false;
    }
    const double w = std::max(drawing.width, 1.0);
    const double h = std::max(drawing.height, 1.0);
    // The photo needs both its own calibration and the map's frame. If either is missing the
    // drawing is printed alone, without the caption; only the proportions of its image matter
    // here, since fitted() sets the size.
    if (!backdrop || !backdrop->placed() || !geo) {
        doc.add([image](QPainter& p) { p.drawImage(fitted(QSizeF(image.size())), image); });
        return true;
    }
    const auto& m = *backdrop->world;
    const auto& f = geo->frame;
    // Picture pixels → map metres → drawing units (y down, like the drawing).
    const QTransform toDrawing(m.a * f.sx, m.b * f.sy, m.c * f.sx, m.d * f.sy, m.e * f.sx + f.ox,
                               m.f * f.sy + f.oy);
    doc.add([image, photo = backdrop->image, toDrawing, w, h, title = q(caption)](QPainter& p) {
        // The 24 units for the caption are added in drawing units before fitting, so the band
        // shrinks and grows with the map and the drawing starts 24 * k below the area's top.
        const QRectF area = fitted(QSizeF(w, h + 24));
        const double k = area.width() / w;
        p.save();
        p.translate(area.left(), area.top() + 24 * k);
        p.scale(k, k);
        // A photo often reaches beyond the mapped area; the clip keeps it off the caption and the
        // page's margins.
        p.setClipRect(QRectF(0, 0, w, h));
        p.drawImage(QRectF(0, 0, w, h), image);
        // The drawing's paper is white, so multiplying lays the photo under its lines.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        // Combined with the page's scale instead of replacing it: picture pixels become drawing
        // units, which the translate and scale above then put on the page.
        p.setTransform(toDrawing, true);
        p.drawImage(QPointF(0, 0), photo);
        // Ends the clip, the multiply mode and the drawing's scale, so the caption below is
        // painted normally and in page points.
        p.restore();
        p.setPen(Qt::black);
        p.setFont(sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), 11, true));
        p.drawText(QPointF(area.left() + 16, area.top() + 18), title);
    });
    return true;
}

void addReference(VizuPrintDocument& doc, const QImage& image, const std::string& caption) {
    if (image.isNull()) {
        return;
    }
    doc.add([image, title = q(caption)](QPainter& p) {
        p.setPen(Qt::black);
        p.setFont(sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), 14, true));
        p.drawText(QPointF(margin, margin + 14), title);
        const double iw = std::max(1, image.width());
        const double ih = std::max(1, image.height());
        const double k = std::min((pageH - 160) / ih, (pageW - 2 * margin) / iw);
        p.drawImage(QRectF((pageW - iw * k) / 2, pageH - 60 - ih * k, iw * k, ih * k), image);
    });
}

std::optional<std::string> noteOf(const ostrakel::PlanInput& input) {
    if (input.vizu && input.vizu->nav && input.vizu->nav->noGuideline) {
        return ostrakel::VizuRouteText::text("Q_NO_LINE");
    }
    return std::nullopt;
}

std::string slateText(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result) {
    // Titled by the name the screens show: a name made in other units reads in today's.
    auto named = input;
    named.name = ostrakel::PlanCodes::shownName(input);
    return ostrakel::PlatformWording::gasWords(ostrakel::VizuInventorySheet::slate(named, result),
                                               input);
}

} // namespace

VizuPrintBackdrops backdropsOf(const VizuBackdropStore* store, const ostrakel::Uuid& planId) {
    VizuPrintBackdrops out;
    if (!store) {
        return out;
    }
    // `false` loads the picture of the plan view and `true` that of the section.
    for (const bool section : {false, true}) {
        auto image = store->loadImage(planId, section);
        if (!image || image->isNull()) {
            continue;
        }
        VizuPrintBackdrop backdrop{.image = std::move(*image)};
        // Without this data the picture stays uncalibrated: placed() is then false and
        // vizuDocument() gives it a reference page instead of laying it under the map.
        if (const auto meta = store->loadMeta(planId, section)) {
            backdrop.world = meta->mat();
            backdrop.calibrated = true;
        }
        (section ? out.section : out.plan) = std::move(backdrop);
    }
    return out;
}

void VizuPrintDocument::paint(QPagedPaintDevice& device) const {
    // Checked before the painter starts, so a document without pages does not begin a print job.
    if (pages_.empty()) {
        throw Failure(failed());
    }
    QPainter p;
    if (!p.begin(&device)) {
        throw Failure(failed());
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // The painter begins on the first sheet, so only the pages after it ask for a new one.
        if (i > 0 && !device.newPage()) {
            p.end();
            throw Failure(failed());
        }
        paintPage(p, i, QSizeF(device.width(), device.height()));
    }
    p.end();
}

void VizuPrintDocument::paintPage(QPainter& p, std::size_t index, QSizeF area) const {
    if (index >= pages_.size()) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The page keeps its proportions, centred across the area but starting at its top. An area of
    // 1000 × 842 gives k = 1 and a shift of 202.5 to the right.
    const double k = std::min(area.width() / pageW, area.height() / pageH);
    p.translate((area.width() - pageW * k) / 2, 0);
    p.scale(k, k);
    // A second level for the page's own painter: whatever it changes, and the shrinking below, is
    // undone before the mark, the label and the note are drawn at full page size.
    p.save();
    if (fails_) {
        // The page shrinks below the band rather than hiding under it.
        const double s = (pageH - bandH) / pageH;
        // With a band of 30 the scale is 812 / 842 = 0.964. The content moves in by about 10.6
        // points on each side, and its lower edge still meets the end of the page.
        p.translate(pageW * (1 - s) / 2, bandH);
        p.scale(s, s);
    }
    pages_[index](p);
    p.restore();
    if (fails_) {
        TextPages::paintFailMark(p);
    }
    p.setPen(QColor(80, 80, 80));
    p.setFont(sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), 8, false));
    // A single page needs no label. The index counts from 0, the printed number from 1.
    if (pages_.size() > 1) {
        const QString label = q(VizuPlaybackText::text("PAGE_OF", std::int64_t(index + 1),
                                                       std::int64_t(pages_.size())));
        const double width = QFontMetricsF(p.font()).horizontalAdvance(label);
        p.drawText(QPointF(pageW - width - 12, pageH - 6), label);
    }
    if (note_) {
        p.setPen(QColor(200, 30, 30));
        p.setFont(sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), 7, true));
        // The box ends at x = 497, which leaves the right corner to the page label. The text sits
        // on the box's lower edge, 3 points above the page's end.
        p.drawText(QRectF(12, pageH - 23, pageW - 110, 20), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("\u26A0 ") + q(*note_));
    }
    p.restore();
}

VizuPrintDocument vizuDocument(const ostrakel::PlanInput& input,
                               const ostrakel::Vizu::VizuResult& given,
                               const ostrakel::VizuTrack& givenTrack, const std::string& title,
                               const VizuPrintBackdrops& backdrops) {
    const std::string heading = blank(title) ? VizuPlaybackText::text("PLAN") : title;
    // Working copies: an unchecked result is replaced below, and everything printed has to come
    // from the same result and track.
    ostrakel::Vizu::VizuResult result = given;
    std::optional<ostrakel::VizuTrack> track = givenTrack;
    if (!result.checked) {
        // The paper must carry the verdict of every check, not the quick one on screen.
        result = ostrakel::Vizu::plan(input, {.checks = true, .ndl = true},
                                      ostrakel::VizuFullEngine::hooks());
        // If the new result yields no track, the given one stays in use.
        if (auto fresh = ostrakel::VizuTrack::of(result)) {
            track = std::move(fresh);
        }
    }
    VizuPrintDocument doc;
    doc.setNote(noteOf(input));
    // Handled before the track is looked at, since a failed plan may have no running time and
    // still has to give a document. It is marked as failing without asking PrintFailMark.
    if (result.error && !result.error->empty()) {
        addText(doc, heading, slateText(input, result) + "\n\n" + *result.error);
        doc.setFails(true);
        return doc;
    }
    // Written as a negation so that a total that is not a number is refused too.
    if (!track || !(track->totalMin() > 0)) {
        throw Failure(failed());
    }
    const auto placed = [](const std::optional<VizuPrintBackdrop>& b) { return b && b->placed(); };
    // The first page sums the plan up for paper; the slate has pages of its own further on.
    addText(
        doc, heading,
        vizuPlanText(input, result, *track, placed(backdrops.plan) || placed(backdrops.section)));

    const auto views =
        ostrakel::VizuMap::build(input, result, nullptr, &*track, std::nullopt, false, false);
    const std::string dot = " \u00B7 ";
    if (views.plan) {
        // A map that cannot be rendered is left out and the rest of the document is still made, so
        // the returned value is not used.
        addMap(doc, *views.plan, views.planGeo, backdrops.plan,
               heading + dot + VizuPlaybackText::text("MAP"));
    }
    if (views.section) {
        addMap(doc, *views.section, views.sectionGeo, backdrops.section,
               heading + dot + VizuPlaybackText::text("PLAN"));
    }
    if (input.vizu) {
        // A plan without slate settings prints its slates in A5 format.
        const auto format =
            input.vizu->slate ? input.vizu->slate->format : ostrakel::VizuSlateFormat::a5;
        // The slate pages take the name from the input itself, so they need the shown name just as
        // slateText() does.
        auto named = input;
        named.name = ostrakel::PlanCodes::shownName(input);
        for (const auto& page : ostrakel::VizuMaxSlate::pages(named, result, format,
                                                              slateText(input, result), false)) {
            const QImage image = drawingImage(page);
            if (!image.isNull()) {
                doc.add([image](QPainter& p) { p.drawImage(fitted(QSizeF(image.size())), image); });
            }
        }
    }
    for (const auto* backdrop : {&backdrops.plan, &backdrops.section}) {
        // A placed picture is left to its map; only the others get a page of their own.
        if (*backdrop && !placed(*backdrop)) {
            addReference(doc, (*backdrop)->image, VizuPlaybackText::text("REFERENCE"));
        }
    }
    if (doc.pageCount() == 0) {
        throw Failure(failed());
    }
    // Taken from the result that was printed, which may have been planned again above, not from
    // the one passed in.
    doc.setFails(ostrakel::PrintFailMark::fails(result));
    return doc;
}

void run(const VizuPrintDocument& document, std::string_view planName, const std::string& jobTitle,
         QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    // The name set before the dialog is the one it proposes for a file.
    printer.setDocName(PlanFileName::printDialogName(planName));
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Replaced only once the dialog is accepted, so the job carries its title while the dialog
    // offered the file name.
    printer.setDocName(q(jobTitle));
    document.paint(printer);
}

} // namespace trevanor::PlanPrint
