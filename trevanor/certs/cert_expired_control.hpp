// Under an expired card: accept it anyway after a confirmation, or withdraw the acceptance.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

/// Empty unless the card switch is on and the card expired before now. `onSet(true)` once the
/// diver confirmed in the control itself, `onSet(false)` at once for the undo button; the
/// caller stores it. The question takes the room the control keeps for its largest state; in a
/// sheet (`inPlace`) a valid card keeps that room too and says in it how long the card holds
/// and what its expiry will mean.
class CertExpiredControl : public QWidget {
    Q_OBJECT
public:
    CertExpiredControl(const ostrakel::DiverCertification& card, bool switchOn,
                       std::function<void(bool)> onSet, QWidget* parent = nullptr,
                       bool inPlace = false);
    /// Whether the control shows anything.
    bool shown() const { return shown_; }

signals:
    /// The question opened or closed.
    void roomChanged();

private:
    bool shown_ = false;
};

} // namespace trevanor
