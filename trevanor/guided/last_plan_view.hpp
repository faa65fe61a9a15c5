// The gas step's "last plan" branch: the saved plan of the mode whose cylinders are used, a
// warning when its depth does not suit the dive planned now, a note when the remembered plan
// is gone, and the other saved plans of the mode to pick from.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/util/date.hpp"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class StoreGuided;

class LastPlanView : public QWidget {
    Q_OBJECT
public:
    LastPlanView(StoreGuided& guided, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    bool listOpen() const { return showAll_; }
    void refresh();
    /// A saved date in the interface language, in its short form; empty for a date no
    /// calendar can hold.
    static QString dateText(ostrakel::Date date);

private:
    StoreGuided& guided_;
    ostrakel::ProvMode mode_;
    bool showAll_ = false;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
