// Printing a plan's text through the system's print dialog.
#include "trevanor/output/plan_print.hpp"

#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/text_pages.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include "ostrakel/cave/timeline/print_fail_mark.hpp"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace trevanor::PlanPrint {

namespace {

// A string_view need not end in a zero byte, so the length is passed along; the bytes are read as
// UTF-8.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string failedText() {
    return VizuPlaybackText::text("PRINT_FAILED");
}

} // namespace

std::string documentTitle(std::string_view planName) {
    return planName.empty() ? std::string("Trevanor") : std::string(planName);
}

std::string textDocument(std::string_view title, std::string_view text, bool footer) {
    try {
        // The footer's room is kept even when `footer` is false, so the lines break onto the same
        // pages with or without it, and as in `printText`.
        const auto pages = TextPages::paginate(qText(text), TextPages::footerBottom);
        const QByteArray bytes = TextPages::pdf(qText(title), pages, footer);
        // PDF bytes may contain zeros, so the string is built from the length.
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    } catch (const std::runtime_error&) {
        // The reason inside the caught error is dropped; the user sees only the general text.
        throw Failure(failedText());
    }
}

void printText(std::string_view planName, std::string_view text, bool fails, QWidget* parent) {
    const QString body = qText(text);
    // Checked before the printer is allocated, so this refusal leaves nothing to free.
    if (body.trimmed().isEmpty()) {
        throw Failure(failedText());
    }
    // The accepted handler runs after this function has returned; the shared pointer keeps the
    // pages alive for it without copying them.
    auto pages = std::make_shared<std::vector<QStringList>>(
        TextPages::paginate(body, TextPages::footerBottom));
    // On the heap because the dialog keeps using it after the return; the `destroyed` handler
    // below frees it.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    const QString heading = qText(documentTitle(planName));
    // The file a print to PDF proposes is named as a saved PDF of the plan, unnamed ones too.
    printer->setDocName(PlanFileName::printDialogName(planName));
    printer->setPageSize(QPageSize(QPageSize::A4));
    auto* dialog = new QPrintDialog(printer, parent);
    dialog->setObjectName("plan.printDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // Captures by value: `heading` is an own copy, while `planName` and `text` are views that may
    // be gone by now and must not be used in here.
    QObject::connect(dialog, &QDialog::accepted, dialog, [=] {
        // The dialog has taken its file name; the job and its PDF bear the plan's title.
        printer->setDocName(heading);
        QPainter painter;
        if (!painter.begin(printer)) {
            // No caller is left to catch a `Failure` here, so errors in this handler go to an
            // alert.
            alertLater(failedText(), parent);
            return;
        }
        for (std::size_t i = 0; i < pages->size(); ++i) {
            // `begin` has already opened the first sheet.
            if (i > 0 && !printer->newPage()) {
                painter.end();
                alertLater(failedText(), parent);
                return;
            }
            // Page points scaled into the paper's printable width, as on the PDF pages.
            const QRectF area = printer->pageRect(QPrinter::DevicePixel);
            // The smaller ratio keeps the whole page on the paper, undistorted: an area of 5950 by
            // 7578 pixels gives min(10, 9) = 9.
            const double k =
                std::min(area.width() / TextPages::pageW, area.height() / TextPages::pageH);
            painter.save();
            painter.translate(area.left() + (area.width() - TextPages::pageW * k) / 2, area.top());
            painter.scale(k, k);
            TextPages::paintPage(painter, heading, *pages, i, true);
            // Painted after the page, since its white band covers what lies beneath.
            if (fails) {
                TextPages::paintFailMark(painter);
            }
            painter.restore();
        }
        // The job can still fail while it is being finished; an aborted one gets the same alert.
        if (!painter.end() || printer->printerState() == QPrinter::Error ||
            printer->printerState() == QPrinter::Aborted) {
            alertLater(failedText(), parent);
        }
    });
    dialog->open();
}

void printTextOrAlert(std::string_view planName, std::string_view text, bool fails,
                      QWidget* parent) {
    try {
        printText(planName, text, fails, parent);
    } catch (const Failure& failure) {
        alertLater(failure.what(), parent);
    }
}

void alertLater(const std::string& error, QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Warning, qText(VizuPlaybackText::text("PRINT")),
                                qText(VizuPlaybackText::text("PRINT")), QMessageBox::Ok, parent);
    box->setObjectName("plan.print.alert");
    box->setInformativeText(qText(error));
    // Nobody waits for the box, so it deletes itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace trevanor::PlanPrint
