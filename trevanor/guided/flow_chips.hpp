// Cylinder labels as capsules coloured by the cylinder's role: one row when they fit the width,
// otherwise one column.
#pragma once

#include "ostrakel/physics/cylinder.hpp"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace trevanor {

class FlowChips : public QWidget {
    Q_OBJECT
public:
    /// A label without a role of its own takes none: it is drawn uncoloured.
    FlowChips(std::vector<QString> items, std::vector<ostrakel::GasRole> roles,
              QWidget* parent = nullptr);
    /// The chips lie side by side.
    bool inRow() const { return row_; }
    const std::vector<QLabel*>& chips() const { return chips_; }
    static QColor roleColour(ostrakel::GasRole role);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowWidth() const;
    void place(int width);

    std::vector<QLabel*> chips_;
    bool row_ = true;
};

} // namespace trevanor
