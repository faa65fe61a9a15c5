// The profile window.
#include "trevanor/profile/profile_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/profile/equipment_tab.hpp"
#include "trevanor/profile/insurance_tab.hpp"
#include "trevanor/profile/personal_tab.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_requests.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstdlib>

namespace trevanor {

namespace {

using Catalog::text;

// Only a present link of the cert kind counts; followLink leaves an absent link or one of another
// kind alone.
bool isCertLink(const std::optional<ostrakel::DeepLink>& link) {
    return link && link->kind == ostrakel::DeepLink::Kind::cert;
}

} // namespace

// The match is on the exact lower-case word, so "Equipment" or an empty view ends at the personal
// tab.
ProfileView::Tab ProfileView::initialTab(std::string_view launchValue) {
    if (launchValue == "equipment") {
        return Tab::equipment;
    }
    if (launchValue == "certifications") {
        return Tab::certifications;
    }
    if (launchValue == "insurance") {
        return Tab::insurance;
    }
    return Tab::personal;
}

// Builds the header, then the pages, then picks a tab in three steps, where a later step can
// override an earlier one: the launch value, a waiting card link, a waiting equipment request.
// With "insurance" as launch value and a card link pending, the view ends on the cards tab.
ProfileView::ProfileView(Store& store, CertificationsView::RecognizerFactory recognizers,
                         QWidget* parent)
    : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("page.profile"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("profile.tabs"));
    // The four tabs are added in the order of the Tab enum, because the bar's index is cast to a
    // Tab and back. A tab added here needs the same position in the enum and in pages_.
    tabs_->addTab(text(727));
    tabs_->addTab(text(728));
    tabs_->addTab(text(590));
    tabs_->addTab(text(729));
    tabs_->setExpanding(false);
    header->addWidget(tabs_);
    unsaved_ = new QLabel(text(804), this);
    unsaved_->setObjectName(QStringLiteral("profile.unsaved"));
    TextStyles::caption(unsaved_);
    unsaved_->setStyleSheet(QStringLiteral("color: #e67e00;"));
    header->addWidget(unsaved_);
    header->addStretch(1);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("profile.name"));
    // A label left on automatic format would render a name that holds markup as rich text; here it
    // is shown as typed.
    name_->setTextFormat(Qt::PlainText);
    TextStyles::headline(name_);
    header->addWidget(name_);
    outer->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    outer->addWidget(divider);

    // Connected before the tabs are made: a card link selects the cards tab before the cards
    // screen consumes it.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        // personal_ is null until the pages are made, and refreshHeader reads it, so a store
        // change that arrives before then is passed over.
        if (!personal_) {
            return;
        }
        if (field == Store::Field::profile) {
            refreshHeader();
        } else if (field == Store::Field::pendingLink) {
            followLink();
        } else if (field == Store::Field::openEquipmentRequest) {
            openEquipmentIfAsked();
        }
    });
    pages_ = new QStackedWidget(this);
    personal_ = new PersonalTab(store_, pages_);
    equipment_ = new EquipmentTab(store_, pages_);
    // The insurance tab gets a copy of the factory and the cards view takes the original by move,
    // so this line has to stay ahead of the next one.
    insurance_ = new InsuranceTab(store_, recognizers, pages_);
    certs_ = new CertificationsView(store_, std::move(recognizers), pages_);
    // The pages go in by Tab order, not by the order they were made in: certifications is index 2
    // and insurance index 3, as on the bar.
    pages_->addWidget(personal_);
    pages_->addWidget(equipment_);
    pages_->addWidget(certs_);
    pages_->addWidget(insurance_);
    outer->addWidget(pages_, 1);

    // getenv gives null for an unset variable, and a string_view must not be built from null,
    // hence the empty view below.
    const char* launch = std::getenv("TREVANOR_PROFILE_TAB");
    showTab(initialTab(launch != nullptr ? std::string_view(launch) : std::string_view()));

    // The bar has moved when this arrives; the guard moves it back while it asks.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // An index of -1 means the bar has no current tab. An index equal to tab_ needs no switch,
        // since showTab sets tab_ before it moves the bar.
        if (index >= 0 && static_cast<Tab>(index) != tab_) {
            choose(static_cast<Tab>(index));
        }
    });
    connect(personal_, &PersonalTab::dirtyChanged, this, [this] { refreshHeader(); });
    // A link set before this view existed sent it no change signal, so it is looked for once here.
    followLink();
    // Runs last: an equipment request wins over a card link.
    openEquipmentIfAsked();
    refreshHeader();
}

// The personal tab is a child widget and is still alive in this body, as QWidget deletes its
// children afterwards. On another tab there is nothing to do: showTab called leaving() on the way
// out.
ProfileView::~ProfileView() {
    // Leaving the section keeps valid unsaved changes.
    if (tab_ == Tab::personal) {
        personal_->leaving();
    }
}

// Switches without asking. leaving() has to run while tab_ still holds the old tab, and bar, page
// and tab_ are then set to the same index.
void ProfileView::showTab(Tab tab) {
    if (tab_ == Tab::personal && tab != Tab::personal) {
        personal_->leaving();
    }
    tab_ = tab;
    // Blocked because currentChanged is meant for the diver's own moves of the bar.
    tabs_->blockSignals(true);
    tabs_->setCurrentIndex(static_cast<int>(tab));
    tabs_->blockSignals(false);
    pages_->setCurrentIndex(static_cast<int>(tab));
    refreshHeader();
}

// Asks only when going from a personal tab with unsaved changes to another tab. A click on
// insurance then puts the bar back from 3 to 0 while the page stays where it was, and the question
// opens.
void ProfileView::choose(Tab tab) {
    if (tab_ != Tab::personal || tab == Tab::personal || !personal_->dirty()) {
        showTab(tab);
        return;
    }
    tabs_->blockSignals(true);
    tabs_->setCurrentIndex(static_cast<int>(tab_));
    tabs_->blockSignals(false);
    // open() returns at once, so the box lives on the heap, deletes itself on closing and carries
    // the wanted tab in the lambda below.
    auto* box =
        new QMessageBox(QMessageBox::Question, text(799), text(799), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("profile.leaveDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* keep = box->addButton(text(578), QMessageBox::AcceptRole);
    keep->setObjectName(QStringLiteral("profile.leaveDialog.save"));
    // A draft over a length limit cannot be saved: the dialog says so rather than dropping it.
    keep->setEnabled(personal_->valid());
    if (!personal_->valid()) {
        box->setInformativeText(text(804));
    }
    auto* drop = box->addButton(text(800), QMessageBox::DestructiveRole);
    drop->setObjectName(QStringLiteral("profile.leaveDialog.discard"));
    auto* stay = box->addButton(text(801), QMessageBox::RejectRole);
    stay->setObjectName(QStringLiteral("profile.leaveDialog.cancel"));
    defaultToSafeAnswer(*box);
    connect(box, &QMessageBox::buttonClicked, this,
            [this, keep, drop, tab](QAbstractButton* button) {
                // Saving or discarding comes before showTab, because showTab calls leaving(),
                // which would keep a valid draft the diver wanted dropped. Any other answer
                // changes nothing, as the bar is already back.
                if (button == keep) {
                    personal_->save();
                    showTab(tab);
                } else if (button == drop) {
                    personal_->discard();
                    showTab(tab);
                }
            });
    box->open();
}

// A valid draft needs no question, since the destructor hands it to leaving(). Only a draft that
// is both changed and invalid gets as far as asking.
bool ProfileView::confirmLeave() {
    if (tab_ != Tab::personal || !personal_->dirty() || personal_->valid()) {
        return true;
    }
    bool drop = false;
    if (askLeave_) {
        drop = askLeave_();
    } else {
        // Unlike the box in choose, this one blocks in exec(), because the caller needs the answer
        // as the return value.
        QMessageBox box(QMessageBox::Warning, text(799), text(799), QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("profile.leaveSection"));
        box.setInformativeText(text(804));
        auto* discard = box.addButton(text(800), QMessageBox::DestructiveRole);
        box.addButton(text(801), QMessageBox::RejectRole);
        defaultToSafeAnswer(box);
        box.exec();
        // Escape or closing the box does not count as discard, so the diver stays and the draft is
        // kept.
        drop = box.clickedButton() == discard;
    }
    if (drop) {
        personal_->discard();
    }
    return drop;
}

void ProfileView::openEquipmentIfAsked() {
    if (!store_.requests().openEquipmentRequest()) {
        return;
    }
    // The request is cleared before the switch, so a nested call set off by this change returns at
    // the check above. A diver who then stays on the personal tab is not asked again for the same
    // request.
    store_.requests().setOpenEquipmentRequest(false);
    choose(Tab::equipment);
}

void ProfileView::followLink() {
    // A card link switches at once; the personal tab keeps valid changes as it goes.
    if (isCertLink(store_.links().pendingLink())) {
        showTab(Tab::certifications);
        certs_->consumeLink();
    }
}

// The unsaved mark follows the personal draft whichever tab is shown. An empty name hides its
// label.
void ProfileView::refreshHeader() {
    unsaved_->setVisible(personal_->dirty());
    const auto& name = store_.profile().name;
    name_->setVisible(!name.empty());
    name_->setText(q(name));
}

} // namespace trevanor
