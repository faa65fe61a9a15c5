// A plan result's warnings, one severity line each, the scenario comparison note left out.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace trevanor {

class WarningsView : public QWidget {
    Q_OBJECT
public:
    explicit WarningsView(QWidget* parent = nullptr);

    /// Hidden, taking no space, for an empty list; otherwise the lines in the list's order, each
    /// limit once (`ostrakel::ShownWarnings::once`).
    void setWarnings(const std::vector<ostrakel::PlanWarning>& warnings);
    int lineCount() const;

private:
    QVBoxLayout* column_;
};

} // namespace trevanor
