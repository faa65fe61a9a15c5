// The installed version, the latest published one and the button to get it.
#include "trevanor/shell/update_section.hpp"

#include "trevanor/controls/app_links.hpp"
#include "trevanor/platform/url_opener.hpp"

#include "ostrakel/sync/app_update.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;

// Shows the installed version and looks up the latest published one each time the section is
// shown. The show event starts a background check whose answer is posted back to the GUI thread,
// where it is stored and turned into a status line. A counter raised at each showing lets only the
// newest check report. The button opens the releases page and does not depend on the check.
UpdateSection::UpdateSection(bool isolated, QWidget* parent)
    : QWidget(parent), isolated_(isolated) {
    setObjectName(QStringLiteral("update.section"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* installed = new QLabel(QString::fromStdString(ostrakel::I18n::text(
                                     TextId{922}, ostrakel::AppUpdate::installedVersion())),
                                 this);
    installed->setObjectName(QStringLiteral("update.installed"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("update.status"));
    status_->setForegroundRole(QPalette::PlaceholderText);
    QFont small = status_->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    status_->setFont(small);
    // Hidden until an answer yields a line, so a running check leaves no empty row.
    status_->hide();
    column->addWidget(installed);
    column->addWidget(status_);
    row->addLayout(column);
    row->addStretch(1);
    auto* get = new QPushButton(QString::fromStdString(ostrakel::I18n::text(TextId{921})), this);
    get->setObjectName(QStringLiteral("update.open"));
    // Without a releases page in the build there is nowhere to send the user.
    get->setEnabled(AppLinks::releases().isValid() && !AppLinks::releases().isEmpty());
    connect(get, &QPushButton::clicked, this, [] { openExternal(AppLinks::releases()); });
    row->addWidget(get);
}

// Must run on the GUI thread, since it changes a label. The signal is emitted even when there is
// no version or no line to show, so a listener learns that the check ended, not that it succeeded.
void UpdateSection::setLatest(std::optional<std::string> latest) {
    latest_ = std::move(latest);
    const auto line =
        ostrakel::AppUpdate::statusText(latest_, ostrakel::AppUpdate::installedVersion());
    status_->setText(line ? QString::fromStdString(*line) : QString());
    status_->setVisible(line.has_value());
    emit checked();
}

void UpdateSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // If the section is shown twice before the first check ends, that answer carries 1 while the
    // counter stands at 2, and it is dropped.
    const int generation = ++generation_;
    const std::string address(ostrakel::AppUpdate::listingAddress());
    const bool isolated = isolated_;
    // The worker gets copies of the plain values and merely passes this pointer along. It is
    // followed on the GUI thread, where the widget is deleted, so the test for null and the use
    // cannot be split by a deletion.
    QPointer<UpdateSection> self(this);
    workPool().start([self, generation, address, isolated] {
        std::optional<std::string> latest;
        // An isolated launch or an empty address sends no request, yet the empty answer is still
        // delivered and checked() still fires.
        if (!address.empty() && !isolated) {
            ostrakel::CurlHttpClient http;
            latest = ostrakel::AppUpdate::latestVersion(http, address, true, isolated);
        }
        // The application is the receiver because the section may already be gone when the worker
        // finishes.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, latest] {
                if (self && self->generation_ == generation) {
                    self->setLatest(latest);
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace trevanor
