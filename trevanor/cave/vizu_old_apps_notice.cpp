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

#include <algorithm>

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
    connect(close_, &QToolButton::clicked, this, [this] { hide(); });
    hide();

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
        if (has != hadVizuPlans_) {
            hadVizuPlans_ = has;
            showStep();
        }
    });
}

void VizuOldAppsNotice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        line_->setText(noticeText(1604));
    }
    QWidget::changeEvent(event);
}

bool VizuOldAppsNotice::hasVizuPlans() const {
    if (store_.tech().vizu) {
        return true;
    }
    const auto& saved = store_.saved();
    return std::any_of(saved.begin(), saved.end(),
                       [](const ostrakel::PlanInput& plan) { return plan.vizu.has_value(); });
}

void VizuOldAppsNotice::showStep() {
    if (!hasVizuPlans() || store_.defaults().boolValue(shownKey).value_or(false)) {
        return;
    }
    store_.defaults().setBool(shownKey, true);
    show();
}

} // namespace trevanor
