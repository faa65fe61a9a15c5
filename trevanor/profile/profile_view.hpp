// The diver's own data in tabs: personal data, equipment, certification cards and insurance,
// with the guard that keeps unsaved personal data from being lost on a tab switch.
#pragma once

#include "trevanor/certs/certifications_view.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace trevanor {

class EquipmentTab;
class InsuranceTab;
class PersonalTab;
class Store;

class ProfileView : public QWidget {
    Q_OBJECT
public:
    enum class Tab { personal, equipment, certifications, insurance };

    /// The tab named exactly by a launch value ("personal", "equipment", "certifications",
    /// "insurance"); any other value gives the personal tab.
    static Tab initialTab(std::string_view launchValue);

    ProfileView(Store& store, CertificationsView::RecognizerFactory recognizers = {},
                QWidget* parent = nullptr);
    ~ProfileView() override;

    Tab tab() const { return tab_; }
    /// The tab guard: leaving the personal tab with unsaved changes asks first.
    void choose(Tab tab);
    PersonalTab* personal() const { return personal_; }
    CertificationsView* certifications() const { return certs_; }
    EquipmentTab* equipment() const { return equipment_; }
    InsuranceTab* insurance() const { return insurance_; }
    /// Consumes an equipment request: the equipment tab, through the guard from a personal tab
    /// with unsaved changes.
    void openEquipmentIfAsked();
    /// Leaving the whole section: true when nothing would be lost, or when the diver chose to
    /// drop a personal draft that cannot be saved; false to stay.
    bool confirmLeave();
    /// Tests answer the leave question in place of the modal box (true: drop the draft).
    void setLeaveQuestion(std::function<bool()> ask) { askLeave_ = std::move(ask); }

private:
    void showTab(Tab tab);
    void followLink();
    void refreshHeader();

    Store& store_;
    Tab tab_ = Tab::personal;
    QTabBar* tabs_ = nullptr;
    QLabel* unsaved_ = nullptr;
    QLabel* name_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    PersonalTab* personal_ = nullptr;
    CertificationsView* certs_ = nullptr;
    EquipmentTab* equipment_ = nullptr;
    InsuranceTab* insurance_ = nullptr;
    std::function<bool()> askLeave_;
};

} // namespace trevanor
