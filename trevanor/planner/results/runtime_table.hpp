// The dive schedule as a five-column table: kind, depth, duration, run time and gas. Stop rows
// offer padding minutes, which change the plan and so recompute it.
#pragma once

#include "ostrakel/model/plan_result.hpp"

#include <QWidget>

#include <optional>

class QTableWidget;

namespace trevanor {

class Store;

class RuntimeTable : public QWidget {
    Q_OBJECT
public:
    RuntimeTable(Store& store, bool fromBottom, QWidget* parent = nullptr);

    void setResult(const ostrakel::PlanResult& result);
    QTableWidget* table() const { return table_; }
    /// Sets `minutes` of padding (0 removes it) at the stop `depthM` of the plan.
    void pad(double depthM, int minutes);

private:
    /// Widens each column to its title and its single-line texts, never below its ideal width.
    void fitColumns(int runtimeWidth);

    Store& store_;
    bool fromBottom_;
    QTableWidget* table_;
};

} // namespace trevanor
