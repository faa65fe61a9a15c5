// The notes shown with the current plan's results: its certification slate line and the line
// of the typical equipment it assumes.
#pragma once

#include "ostrakel/cert/cert_check.hpp"

#include <QWidget>

#include <vector>

namespace trevanor {

class Store;

/// Empty when the plan has no issues and uses its own equipment.
class PlanNotesLines : public QWidget {
    Q_OBJECT
public:
    PlanNotesLines(const Store& store, const std::vector<ostrakel::CertIssue>& issues,
                   QWidget* parent = nullptr);
};

} // namespace trevanor
