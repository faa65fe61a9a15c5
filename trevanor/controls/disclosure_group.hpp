// A titled group that opens and closes under an arrow button, collapsed unless `open`.
#pragma once

#include <QString>

class QWidget;

namespace trevanor {

/// `body` is put under a toggle named "<id>.toggle" in a box named `id`. `open` is read for the
/// first state and written on every toggle, so a rebuilt group opens as the diver left it; it
/// must outlive the box.
QWidget* disclosureGroup(const QString& title, const QString& id, bool& open, QWidget* body,
                         QWidget* parent);

} // namespace trevanor
