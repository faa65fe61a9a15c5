// The choice lists shared by the plan's and the log's cylinder and undersuit pickers.
#pragma once

class QComboBox;

namespace trevanor::CylinderChoices {

/// "No model", then the catalogue's groups under headings that cannot be chosen; each model's
/// item data is its id, the "no model" item's the empty text.
void addModels(QComboBox* picker);
/// "None" (empty text), then every undersuit kind with the kind as item data.
void addUndersuits(QComboBox* picker);

} // namespace trevanor::CylinderChoices
