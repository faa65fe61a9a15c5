// The badge of a record held back from the sync until the diver settles its conflict.
#pragma once

#include <QToolButton>

namespace trevanor {

/// A flat, tinted button reading "Waits for your decision"; its tooltip and accessible name say
/// why the record is held. Pressing it is the caller's road to the conflict's sheet.
class HeldBadge : public QToolButton {
    Q_OBJECT
public:
    explicit HeldBadge(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLook();
};

} // namespace trevanor
