// The catalogue model of one logged cylinder.
#pragma once

#include "ostrakel/divelog/logged_cylinder.hpp"

#include <QWidget>

class QComboBox;

namespace trevanor {

/// Offers "no model" and the catalogue; "own" only while the cylinder already has an own
/// description, which it can keep but not get here.
class LoggedCylinderModelPicker : public QWidget {
    Q_OBJECT
public:
    explicit LoggedCylinderModelPicker(const ostrakel::LoggedCylinder& cylinder,
                                       QWidget* parent = nullptr);

    /// Shows the cylinder as it is now.
    void setCylinder(const ostrakel::LoggedCylinder& cylinder);
    QComboBox* picker() const { return picker_; }

signals:
    /// The diver's choice: the empty text, "own" or a model id.
    void chosen(const QString& choice);

private:
    QComboBox* picker_;
};

} // namespace trevanor
