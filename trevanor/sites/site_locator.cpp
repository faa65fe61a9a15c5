// The dive sites screen's locator over the desktop's position source.
#include "trevanor/sites/site_locator.hpp"

#include "trevanor/sites/sites_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QPointer>
#include <QTimer>

namespace trevanor {

// Asks a position source for one reading at a time and turns the answer into state and signals. A
// request clears the old error and raises the busy flag; the answer lowers it and stores a
// coordinate or a failure before any signal goes out, so that slots read settled values. Both the
// missing source and the source's own answer end in the same signals.
SiteLocator::SiteLocator(std::unique_ptr<PositionSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {}

void SiteLocator::request() {
    error_.reset();
    busy_ = true;
    emit busyChanged(true);
    if (!source_ || !source_->available()) {
        // Told after the press returns, as a source's own answer would be.
        QTimer::singleShot(0, this, [this] {
            busy_ = false;
            failure_ = Said::text(SitesText::locationNotAllowed);
            error_ = failure_.shown();
            emit busyChanged(false);
            emit failed(QString::fromStdString(*error_));
        });
        return;
    }
    // Numbers the request so that only the newest one counts: if request 1 is still open when
    // request 2 starts, asked_ is 2 and the late answer to 1 is dropped. The QPointer covers an
    // answer that comes after the locator is gone.
    const int ask = ++asked_;
    QPointer<SiteLocator> self(this);
    source_->requestOnce([self, ask](std::optional<std::pair<double, double>> point) {
        if (!self || ask != self->asked_) {
            return;
        }
        self->busy_ = false;
        if (point) {
            self->coordinate_ = point;
            ++self->fixCount_;
            emit self->busyChanged(false);
            emit self->fixed();
            return;
        }
        self->failure_ = Said::text(SitesText::locationFailed, Said::text(SitesText::noReading));
        self->error_ = self->failure_.shown();
        emit self->busyChanged(false);
        emit self->failed(QString::fromStdString(*self->error_));
    });
}

} // namespace trevanor
