// Helpers for controls that rebuild their rows from the state.
#pragma once

#include "trevanor/controls/qt_text.hpp"
#include <QString>

#include <string>

class QLayout;
class QVBoxLayout;
class QWidget;

namespace trevanor::Rebuild {

using trevanor::q;

/// Empties `layout`; its widgets go later, since one of them may have sent the signal that
/// asked for the rebuild.
void clear(QLayout* layout);
/// Swaps `content` (a child of `owner` in `outer`) for a fresh one and gives its column
/// (no margins, spacing 6).
QVBoxLayout* freshContent(QWidget* owner, QVBoxLayout* outer, QWidget*& content);

} // namespace trevanor::Rebuild
