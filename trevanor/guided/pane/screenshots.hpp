// The screenshot switch: a named screen the application was started on, acted on once.
#pragma once

#include <QString>

namespace trevanor::Screenshots {

/// `TREVANOR_SCREEN` as read on first use; the empty text when unset.
const QString& screen();
/// Whether the Plan pane has acted on the name; goes from false to true once.
bool consumed();
void consume();
/// Tests only: replaces the name and clears `consumed`.
void overrideForTests(const QString& name);

} // namespace trevanor::Screenshots
