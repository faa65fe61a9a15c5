// Printing a plan's text through the system's print dialog.
#include "trevanor/output/plan_print.hpp"

#include "ostrakel/docs/print_fail_mark.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace trevanor::PlanPrint {

void printText(std::string_view title, std::string_view text, bool fails, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(title.data(), qsizetype(title.size())));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string body = ostrakel::PrintFailMark::shareText(text, fails);
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::warning(parent, QString(),
                             QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{10636})));
        return;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(10);
    painter.setFont(font);
    const QFontMetricsF metrics(painter.fontMetrics());
    const double height = printer.pageRect(QPrinter::DevicePixel).height();
    double y = metrics.ascent();
    for (const QString& line : QString::fromUtf8(body.data(), qsizetype(body.size())).split('\n')) {
        if (y > height) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(QPointF(0, y), line);
        y += metrics.lineSpacing();
    }
    painter.end();
}

} // namespace trevanor::PlanPrint
