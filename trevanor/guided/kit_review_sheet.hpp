// The review of the kit proposed after the first-run questionnaire: every value still to
// confirm is typed or taken, and the kit is accepted or skipped. Only its two buttons end it.
#pragma once

#include "ostrakel/guided/kit_review.hpp"
#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/model/equipment_kit.hpp"

#include <QDialog>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class KitReviewSheet : public QDialog {
    Q_OBJECT
public:
    KitReviewSheet(const ostrakel::EquipmentKit& kit, const ostrakel::OnboardingAnswers& answers,
                   std::function<void(ostrakel::EquipmentKit)> onAccept,
                   std::function<void()> onSkip, QWidget* parent = nullptr);

    const ostrakel::EquipmentKit& kit() const { return kit_; }
    const ostrakel::KitReview::Pending& pending() const { return pending_; }
    const std::optional<ostrakel::KitReview::Problem>& problem() const { return problem_; }

    void addCylinder();
    void remove(std::size_t index);
    void take();
    void accept() override;
    /// Escape and the window's own close do nothing: the diver answers with a button.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void absorb();
    void rebuild();
    QWidget* cylinderCard(std::size_t index);

    ostrakel::EquipmentKit kit_;
    ostrakel::OnboardingAnswers answers_;
    ostrakel::KitReview::Pending pending_;
    ostrakel::KitReview::Texts texts_;
    std::optional<ostrakel::KitReview::Problem> problem_;
    std::function<void(ostrakel::EquipmentKit)> onAccept_;
    std::function<void()> onSkip_;
    QLineEdit* name_;
    QVBoxLayout* cards_;
    QWidget* pendingBox_;
    QLabel* problemLabel_;
};

} // namespace trevanor
