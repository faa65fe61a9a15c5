// The first-run interview: training, kit, breathing rate and what to plan, then the kit
// proposal with its review and the question about certification cards. Nothing is stored
// until one call hands the answers to the state at the end.
#pragma once

#include "trevanor/guided/onboarding_draft.hpp"

#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/model/equipment_kit.hpp"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace trevanor {

class KitReviewSheet;
class Store;

class OnboardingView : public QWidget {
    Q_OBJECT
public:
    OnboardingView(Store& store, QWidget* parent = nullptr);
    /// Works on `draft`, which must outlive the view, and opens at the page it names.
    OnboardingView(Store& store, OnboardingDraft& draft, QWidget* parent = nullptr);

    int step() const { return step_; }
    const ostrakel::OnboardingAnswers& answers() const { return a_; }
    double sacBottom() const { return sacB_; }
    double sacDeco() const { return sacD_; }
    /// The tapped mode card: applies the answers or opens the proposal.
    void finish(ostrakel::ProvMode mode);
    KitReviewSheet* reviewSheet() const { return sheet_; }
    QMessageBox* cardsQuestion() const { return cardsAsk_; }
    /// Reads the language and unit system again.
    void refresh() { showPage(); }

signals:
    /// The answers were handed over; the onboarding is done.
    void finished();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Proposal {
        ostrakel::OnboardingAnswers answers;
        ostrakel::ProvMode mode;
        std::optional<ostrakel::EquipmentKit> kit;
    };

    void setStep(int step);
    void showPage();
    void pageAbout(QVBoxLayout* page);
    void pageKit(QVBoxLayout* page);
    void pageBreathing(QVBoxLayout* page);
    void pageModes(QVBoxLayout* page);
    QPushButton* option(const QString& title, const QString& subtitle, bool selected, bool multi,
                        const QString& id);
    void declined(const Proposal& proposal);
    void apply(const Proposal& proposal, std::optional<ostrakel::EquipmentKit> kit, bool makeCards);

    Store& store_;
    OnboardingDraft ownDraft_;
    int& step_;
    int shownStep_ = -1;
    bool& skipped_;
    ostrakel::OnboardingAnswers& a_;
    double& sacB_;
    double& sacD_;
    QPushButton* back_;
    std::vector<QWidget*> capsules_;
    QPushButton* skip_;
    QScrollArea* scroll_;
    QPushButton* next_;
    QPointer<KitReviewSheet> sheet_;
    QPointer<QMessageBox> cardsAsk_;
};

} // namespace trevanor
