// The undersuit kind of a logged dive and, for a custom undersuit, its name.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <QObject>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace trevanor {

/// Two rows of the host's form, kind then name; edits the entry it is given in place and says
/// so through `changed`.
class LogUndersuitFields : public QObject {
    Q_OBJECT
public:
    /// The rows' widgets are children of `parent`.
    LogUndersuitFields(ostrakel::DiveLogEntry& entry, QFormLayout* form, QWidget* parent);

    /// Shows the entry as it is now; a name being typed stays as typed.
    void refresh();

signals:
    void changed();

private:
    ostrakel::DiveLogEntry& entry_;
    QComboBox* kind_;
    QLineEdit* name_;
};

} // namespace trevanor
