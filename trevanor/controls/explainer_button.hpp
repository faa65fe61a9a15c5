// A button that opens a sheet explaining a plan in plain words.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace trevanor {

class ExplainerButton : public QPushButton {
    Q_OBJECT
public:
    /// `input` is read when the sheet opens, so the sheet shows the plan as it is then.
    explicit ExplainerButton(std::function<ostrakel::PlanInput()> input, QWidget* parent = nullptr);

    bool isOpen() const;
    QDialog* sheet() const { return sheet_; }

private:
    void openSheet();

    std::function<ostrakel::PlanInput()> input_;
    QPointer<QDialog> sheet_;
};

} // namespace trevanor
