// The older-apps notice of cave plans.
#include "trevanor/cave/vizu_old_apps_notice.hpp"

#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace trevanor {

namespace {

QString noticeText(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

} // namespace

VizuOldAppsNotice::VizuOldAppsNotice(Store& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("plan.vizuOldAppsNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 0);
    row->setSpacing(6);
    line_ = new SeverityLine(noticeText(1604), ostrakel::WarningSeverity::info, false, this);
    line_->setObjectName(QStringLiteral("plan.vizuOldAppsNotice.text"));
    row->addWidget(line_, 1, Qt::AlignTop);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("plan.vizuOldAppsNotice.close"));
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);
    close_->setToolTip(noticeText(420));
    close_->setAccessibleName(noticeText(420));
    row->addWidget(close_, 0, Qt::AlignTop);
    // `closed_` is never reset, so once closed the line stays away for the life of this widget,
    // even when `follow` runs again for another cave plan.
    connect(close_, &QToolButton::clicked, this, [this] {
        closed_ = true;
        hide();
    });
    hide();

    // The starting state is recorded before listening, and `showStep` is called directly: a plan
    // that is already a cave plan gives no change to react to.
    hadVizuPlans_ = hasVizuPlans();
    showStep();
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::language) {
            line_->setText(noticeText(1604));
            close_->setToolTip(noticeText(420));
            close_->setAccessibleName(noticeText(420));
            return;
        }
        if (field != Store::Field::tech && field != Store::Field::saved) {
            return;
        }
        const bool has = hasVizuPlans();
        // Only a switch between cave and open water matters. Going to a cave plan compares true
        // with false and runs `showStep`; further edits of that plan compare true with true and do
        // nothing.
        if (has != hadVizuPlans_) {
            hadVizuPlans_ = has;
            showStep();
        }
    });
}

void VizuOldAppsNotice::follow() {
    // It speaks of the cave plan being edited: an open-water plan never shows it, and it comes
    // back with the cave plan until the diver closes it.
    setVisible(shownHere_ && !closed_ && store_.tech().vizu.has_value());
}

void VizuOldAppsNotice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        line_->setText(noticeText(1604));
    }
    QWidget::changeEvent(event);
}

// Looks at the plan being edited only, not at the saved plans.
bool VizuOldAppsNotice::hasVizuPlans() const {
    return store_.tech().vizu.has_value();
}

// On the first cave plan with the flag unset, the flag is stored, `shownHere_` becomes true and
// `follow` shows the line. Back on a cave plan later, `shownHere_` lets `follow` show it again
// although the flag is now set. In a new session the flag is set but `shownHere_` is false, so
// `follow` keeps it hidden.
void VizuOldAppsNotice::showStep() {
    if (!hasVizuPlans() || shownHere_ || store_.defaults().boolValue(shownKey).value_or(false)) {
        follow();
        return;
    }
    store_.defaults().setBool(shownKey, true);
    shownHere_ = true;
    follow();
}

} // namespace trevanor
