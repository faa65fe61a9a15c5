// Widgets shared by the record card and its details.
#pragma once

#include "trevanor/atlas/atlas_labels.hpp"
#include "trevanor/controls/qt_text.hpp"
#include <QString>

#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace trevanor::detail::record {

using trevanor::q;

/// A framed column of the card; with a title, the title heads it in semibold.
QFrame* recordSection(QWidget* parent, const QString& title = {});
QVBoxLayout* columnOf(QFrame* section);
using AtlasLabels::semibold;
using AtlasLabels::wrapping;
/// A flat button that reads as a link.
QPushButton* linkButton(const QString& text, QWidget* parent);
/// A whole-row button; give it a layout, fill it, then call `fitRow`.
QPushButton* rowButton(QWidget* parent);
/// Fixes the row's height to its layout's and lets clicks on its labels reach it.
void fitRow(QPushButton* row);

} // namespace trevanor::detail::record
