// The coloured capsule of a card's status.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"

#include <QLabel>

namespace trevanor {

/// Red for an expired card (orange once the diver accepted it), green when verified, orange
/// for a card the diver uploaded.
class StatusBadge : public QLabel {
    Q_OBJECT
public:
    StatusBadge(ostrakel::CertificationStatus status, bool accepted, QWidget* parent = nullptr);
    void setStatus(ostrakel::CertificationStatus status, bool accepted);
    /// The badge's colour as "#rrggbb", for tests.
    QString colourName() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString colour_;
};

} // namespace trevanor
