// Under an expired card: accept it anyway after a confirmation, or withdraw the acceptance.
#pragma once

#include "ostrakel/cert/diver_certification.hpp"

#include <QWidget>

#include <functional>

namespace trevanor {

/// Empty unless the card switch is on and the card expired before now. `onSet(true)` after
/// the diver confirmed, `onSet(false)` at once for the undo button; the caller stores it.
/// Inside a dialog the confirmation is asked in place (`inPlace`), never in a box over it, and
/// the control keeps its room while the card is valid.
class CertExpiredControl : public QWidget {
    Q_OBJECT
public:
    CertExpiredControl(const ostrakel::DiverCertification& card, bool switchOn,
                       std::function<void(bool)> onSet, QWidget* parent = nullptr,
                       bool inPlace = false);
    /// Whether the control shows anything.
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

} // namespace trevanor
