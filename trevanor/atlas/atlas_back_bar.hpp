// The back button above every screen pushed over the atlas list.
#pragma once

#include <QWidget>

namespace trevanor {

class VizuAtlasModel;

/// Removes the top destination of the model's path.
class AtlasBackBar : public QWidget {
    Q_OBJECT
public:
    explicit AtlasBackBar(VizuAtlasModel& model, QWidget* parent = nullptr);
};

} // namespace trevanor
