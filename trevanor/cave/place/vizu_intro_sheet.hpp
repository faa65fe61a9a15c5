// The one-time introduction to cave profiles: what the cave planner is and is not.
#pragma once

#include <QDialog>

namespace trevanor {

class Store;

/// Closes only through its button, which remembers that the diver has read it.
class VizuIntroSheet : public QDialog {
    Q_OBJECT
public:
    explicit VizuIntroSheet(Store& store, QWidget* parent = nullptr);
    void reject() override;

private:
    Store& store_;
};

} // namespace trevanor
