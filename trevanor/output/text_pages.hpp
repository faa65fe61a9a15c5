// Plain text laid out on A4 pages in points: a bold title, monospaced lines wrapped to the
// page's columns, and an optional "n / N" footer; painted on a PDF writer or a printer alike.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace trevanor::TextPages {

inline constexpr double pageW = 595;
inline constexpr double pageH = 842;
/// The bottom limits of a page without and with the footer's room.
inline constexpr double plainBottom = 40;
inline constexpr double footerBottom = 56;

/// Pinned faces, so the column count and the wrapping are the same on every machine.
QFont titleFont();
QFont bodyFont();
QFont footerFont();
/// The body lines that fit the width between the margins, never fewer than 20.
int columns();

/// The wrapped lines of `text`, shared out over pages: a page holds the lines whose slot
/// bottom stays at or above `bottomLimit`. At least one page with at least one line.
std::vector<QStringList> paginate(const QString& text, double bottomLimit);

/// Page `index` of `pages` in page points (origin top left), the title on the first page and,
/// with `footer`, "n / N".
void paintPage(QPainter& painter, const QString& title, const std::vector<QStringList>& pages,
               std::size_t index, bool footer);

/// The fail mark in a framed red band across the top of a page in page points.
void paintFailMark(QPainter& painter);

/// The PDF bytes of the pages. Throws `std::runtime_error` when the writer cannot start.
QByteArray pdf(const QString& title, const std::vector<QStringList>& pages, bool footer);

} // namespace trevanor::TextPages
