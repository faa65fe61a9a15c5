// Pieces the community cave card screens share: catalogue texts, grouped sections, secondary
// lines, red lines and the small busy bar.
#pragma once

#include <QString>

class QLabel;
class QProgressBar;
class QVBoxLayout;
class QWidget;

namespace trevanor::VizuCardParts {

QString t(int id);
/// A grouped section under an optional header; its rows go into the returned column.
QVBoxLayout* section(QWidget* parent, QVBoxLayout* page, const QString& header, const char* name);
QLabel* secondary(const QString& text, QWidget* parent, const char* name = nullptr);
QLabel* caption(const QString& text, QWidget* parent, const char* name = nullptr);
QLabel* red(const QString& text, QWidget* parent, const char* name = nullptr);
/// A short indeterminate bar beside a running request.
QProgressBar* busyBar(QWidget* parent, const char* name);

} // namespace trevanor::VizuCardParts
