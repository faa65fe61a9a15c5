// Where a cave plan's dive takes place: the chosen site or atlas cave, or the cave picker.
#pragma once

#include <QWidget>

namespace trevanor {

class Store;

/// Reads everything from the application state and follows its changes.
class VizuPlaceSection : public QWidget {
    Q_OBJECT
public:
    explicit VizuPlaceSection(Store& store, QWidget* parent = nullptr);
};

} // namespace trevanor
