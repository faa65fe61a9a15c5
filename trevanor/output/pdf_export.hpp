// A plan's text as a PDF document: A4 pages of selectable monospaced text, stamped with the fail
// mark when the plan fails, written atomically.
#pragma once

#include <QStringList>

#include <filesystem>
#include <string>
#include <string_view>

class QFontMetricsF;

namespace trevanor::PDFExport {

/// `line` cut into pieces no wider than `width`, at a blank where one is in the second half,
/// else at the widest piece that fits; continuation pieces start with two blanks so they read
/// as one line. At least one piece, and at least one character per piece.
QStringList wrapped(const QString& line, const QFontMetricsF& metrics, double width);

/// `line` (no line feeds) in lines of at most `columns` user-perceived characters: cut at the
/// last plain space of each chunk that has text before it, else hard; continuation lines
/// start with two spaces and hold two fewer. At least one line; `columns` below 3 is taken as 3.
QStringList wrap(const QString& line, int columns);

/// The PDF bytes of `text` on as many A4 pages as it needs, titled `title`; with the fail mark
/// on every page when `fails`. Throws `std::runtime_error` when the document cannot be made.
std::string render(std::string_view title, std::string_view text, bool fails);
/// `render` written to `path`, replacing the file whole or leaving the old one. Throws
/// `ostrakel::FileError` or `std::runtime_error` with a description.
void write(std::string_view title, std::string_view text, const std::filesystem::path& path,
           bool fails);

} // namespace trevanor::PDFExport
