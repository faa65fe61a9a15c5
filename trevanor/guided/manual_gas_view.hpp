// The hand-entered cylinders of the guided gas step: role, quantity, volume, fill, mix and
// switch depth per row, with the core's check of each gas at its depth. Every change is one
// model call; rows are redrawn in place while their count stays, so focus and typing survive.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

#include <cstddef>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class StoreGuided;

class ManualGasView : public QWidget {
    Q_OBJECT
public:
    /// More rows than this make the set unreadable on a slate and the checks slow to read.
    static constexpr std::size_t maxRows = 20;

    ManualGasView(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    ~ManualGasView() override;
    void refresh();

private:
    struct Row;

    StoreGuided& guided_;
    ostrakel::ProvMode mode_;
    QVBoxLayout* rowsColumn_;
    std::vector<std::unique_ptr<Row>> rows_;
    QPushButton* add_;
    QLabel* limitNote_;
    QLabel* missing_;
    QLabel* banner_;
};

} // namespace trevanor
