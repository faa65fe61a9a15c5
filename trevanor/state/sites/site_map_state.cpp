// The site map pictures in the state.
#include "trevanor/state/sites/site_map_state.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_place.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

namespace trevanor {

namespace {

using ostrakel::TextId;

// Connects the site map pictures to the application state. Captures run on a pool with a single
// thread, while change notices and results are queued back to the application object's thread,
// where signals and callbacks run. The stored map preference gates both ways of capturing, and a
// change to it has to reach the model as well as the screens. Jobs use the model through a raw
// pointer, so the pool must be empty before the model is released.
QString mapText(int id) {
    return QString::fromStdString(ostrakel::I18n::text(TextId{id}));
}

} // namespace

SiteMapState::SiteMapState(Store& store) : QObject(&store), store_(store), network_(this) {
    // With one thread, captures run one after another and never overlap.
    pool_.setMaxThreadCount(1);
    const auto folder = store_.dir() / std::string(ostrakel::SiteMaps::folderName);
    maps_ = std::make_shared<ostrakel::SiteMaps>(folder, store_.places().tileCache());
    model_ = std::make_shared<ostrakel::SiteMapsModel>(maps_);
    model_->setAutomaticAllowed(osmOn());
    // The model announces from the thread that changed it; the screens hear it on theirs.
    QPointer<SiteMapState> self(this);
    // The pointer is tested inside the queued call, not before queuing, because this object may be
    // gone by the time the call runs.
    model_->setOnChange([self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self) {
                    emit self->changed();
                }
            },
            Qt::QueuedConnection);
    });
    connect(&network_, &QtNetworkWatch::onlineChanged, this, &SiteMapState::onlineChanged);
}

SiteMapState::~SiteMapState() {
    // Waiting comes first, since a running job still uses the model and may announce a change. The
    // handler is then cleared because the model is shared and can outlive this object.
    pool_.waitForDone();
    model_->setOnChange({});
}

bool SiteMapState::osmOn() const {
    // A preference that was never set counts as off.
    return store_.defaults().boolValue(ostrakel::SiteMaps::osmPreferenceKey).value_or(false);
}

void SiteMapState::setOsmOn(bool on) {
    if (on == osmOn()) {
        return;
    }
    store_.defaults().setBool(ostrakel::SiteMaps::osmPreferenceKey, on);
    model_->setAutomaticAllowed(on);
    emit osmChanged(on);
}

// For a preference already changed in the store: setOsmOn would find no difference there and
// return without telling the model or the screens.
void SiteMapState::osmPreferenceWritten() {
    const bool on = osmOn();
    model_->setAutomaticAllowed(on);
    emit osmChanged(on);
}

bool SiteMapState::askOsmConsent(QWidget* parent) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("sitesMapConsent"));
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(mapText(1137));
    box.setText(mapText(1137));
    box.setInformativeText(mapText(1138) + QStringLiteral("\n\n") + mapText(1145));
    box.setTextFormat(Qt::PlainText);
    auto* yes = box.addButton(mapText(1137), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("sitesMapConsentYes"));
    auto* no = box.addButton(mapText(579), QMessageBox::RejectRole);
    no->setObjectName(QStringLiteral("sitesMapConsentNo"));
    // Refusal is both the default and the escape button, so Enter or Escape pressed at once does
    // not give consent.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() != yes) {
        return false;
    }
    setOsmOn(true);
    return true;
}

std::vector<ostrakel::SiteMapStyle> SiteMapState::styles() const {
    std::vector<ostrakel::SiteMapStyle> out;
    for (const auto style : {ostrakel::SiteMapStyle::standard, ostrakel::SiteMapStyle::satellite}) {
        if (maps_->offers(style)) {
            out.push_back(style);
        }
    }
    return out;
}

void SiteMapState::capture(const ostrakel::DiveSite& site, QObject* receiver, CaptureDone done) {
    // With the preference off nothing is queued and done is not called, so a caller must not wait
    // for it.
    if (!osmOn()) {
        return;
    }
    QPointer<QObject> target(receiver);
    auto* model = model_.get();
    // The site and the styles are copied into the job on the calling thread, so later changes to
    // them do not affect a queued capture.
    pool_.start([model, site, styles = styles(), target, done = std::move(done)] {
        std::optional<std::string> failure;
        try {
            model->capture(site, styles);
        } catch (...) {
            // The exception becomes text on the worker, as it must not leave the pool's job. An
            // empty failure tells done that the capture succeeded.
            failure = describe(std::current_exception());
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, done, failure] {
                // The callback is skipped once the receiver has been destroyed.
                if (target && done) {
                    done(failure);
                }
            },
            Qt::QueuedConnection);
    });
}

void SiteMapState::autoCapture(const ostrakel::DiveSite& site) {
    if (!osmOn() || !online()) {
        return;
    }
    auto* model = model_.get();
    // The connection state is read here, on the calling thread, and the job uses that value even
    // if it runs later.
    const bool isOnline = online();
    pool_.start([model, site, isOnline] { model->autoCapture(site, isOnline); });
}

void SiteMapState::waitForCaptures() {
    // Returns when the jobs have finished; their done callbacks are queued separately and may
    // still be waiting to run.
    pool_.waitForDone();
}

} // namespace trevanor
