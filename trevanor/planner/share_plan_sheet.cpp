// The sheet that hands a plan to other people: a server share link or an offline text, each
// with its QR code.
#include "trevanor/planner/share_plan_sheet.hpp"

#include "trevanor/controls/mail_share.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/docs/plan_share_qr.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <QPointer>

#include <algorithm>

namespace trevanor {

using ostrakel::TextId;
using Rebuild::q;

namespace {

// Offers a plan in one of two panes: a link obtained by a request, or a text encoded on the spot,
// with a QR code and buttons to copy and send. The header and bottom row are built once and
// labelled by retitle, while rebuild replaces the pane between them. The link, busy flag, failure
// and copied flag sit in the sheet, not in the pane's widgets, so they survive each replacement.
// To make a link, create shows the busy state, and its callback stores a link or a failure and
// rebuilds.
constexpr int qrMaxWidth = 300;
// Image pixels per module. fittedSide divides the image width by it to get the module count back,
// so the raster has to be made with the same value.
constexpr int moduleSize = 8;

QLabel* shareWrapped(const QString& words, const QString& name, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QLabel* warning(const QString& words, const QString& name, QWidget* parent) {
    auto* label = shareWrapped(words, name, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ResultWidgets::Colours::orange.name()));
    return label;
}

QLabel* explanation(TextId id, const QString& name, QWidget* parent) {
    auto* label = shareWrapped(q(ostrakel::I18n::text(id)), name, parent);
    TextStyles::note(label);
    return label;
}

QToolButton* tool(const QString& label, const char* icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(label);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

// The raster is copied once into a black and white image, which painting then scales. Text that
// yields no raster leaves the image null, and the view then has height 0 and is hidden.
QrView::QrView(const std::string& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("plan.share.qr"));
    setAccessibleName(q(ostrakel::I18n::text(TextId{1205})));
    if (const auto raster = ostrakel::PlanShareQR::image(text, moduleSize)) {
        // The width serves for both sides, which relies on the raster being square.
        const int side = static_cast<int>(raster->width);
        image_ = QImage(side, side, QImage::Format_Mono);
        image_.setColor(0, qRgb(255, 255, 255));
        image_.setColor(1, qRgb(0, 0, 0));
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                image_.setPixel(x, y, raster->at(std::size_t(x), std::size_t(y)) ? 1 : 0);
            }
        }
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(fittedSide(qrMaxWidth));
    // An explicit hide keeps the view hidden even when its parent is shown.
    if (image_.isNull()) {
        hide();
    }
}

int QrView::fittedSide(int room) const {
    if (image_.isNull()) {
        return 0;
    }
    // Whole pixels per module keep every module the same size, so the code still scans.
    const int modules = image_.width() / moduleSize;
    // With 57 modules the image is 456 pixels wide, so a room of 300 gives 300 / 57 = 5 pixels per
    // module and a side of 285. The max keeps at least one pixel per module, so a room smaller
    // than the module count gets a side larger than itself.
    const int fits = std::min({room, qrMaxWidth, image_.width()});
    return std::max(modules, fits / modules * modules);
}

QSize QrView::sizeHint() const {
    const int side = fittedSide(qrMaxWidth);
    return {side, side};
}

void QrView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        return;
    }
    // The height is fixed, so it is a narrow width that shrinks the code further; it is drawn
    // centred across and aligned to the top.
    const int side = fittedSide(std::min(width(), height()));
    QPainter painter(this);
    // Without smoothing the edges between modules stay sharp when the image is scaled down.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect((width() - side) / 2, 0, side, side), image_);
}

// The sheet keeps its own copy of the plan, so edits in the store while it is open do not change
// what is shared. Without a slate text the two slate buttons are not created.
SharePlanSheet::SharePlanSheet(Store& store, ostrakel::PlanInput plan,
                               std::optional<std::string> slateText, QWidget* parent)
    : QDialog(parent), store_(store), plan_(std::move(plan)), slateText_(std::move(slateText)) {
    setObjectName(QStringLiteral("plan.share"));
    setFixedWidth(520);
    setMinimumHeight(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("plan.share.title"));
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title_->setFont(big);
    header->addWidget(title_);
    header->addStretch(1);
    auto* group = new QButtonGroup(this);
    // The ids 0 and 1 are the tab numbers that idClicked passes to setTab. That signal comes from
    // clicks, so setChecked in rebuild does not lead back into setTab.
    for (int i = 0; i < 2; ++i) {
        auto* segment = new QToolButton(this);
        segment->setObjectName(QStringLiteral("plan.share.segment.%1").arg(i));
        segment->setCheckable(true);
        group->addButton(segment, i);
        header->addWidget(segment);
        segments_[i] = segment;
    }
    header->setSpacing(4);
    connect(group, &QButtonGroup::idClicked, this, &SharePlanSheet::setTab);
    column->addLayout(header);

    auto* name = new QLabel(q(ostrakel::PlanCodes::shownName(plan_)), this);
    name->setObjectName(QStringLiteral("plan.share.name"));
    TextStyles::headline(name);
    column->addWidget(name);

    auto* holder = new QWidget(this);
    holder_ = new QVBoxLayout(holder);
    holder_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder);
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    if (slateText_) {
        slate_ = tool({}, "text-x-generic", QStringLiteral("plan.share.slate"), this);
        connect(slate_, &QToolButton::clicked, this, [this] {
            MailShare::send(slate_, q(ostrakel::PlanCodes::shownName(plan_)), q(*slateText_));
        });
        bottom->addWidget(slate_);
        slateCopy_ = tool({}, "edit-paste", QStringLiteral("plan.share.slateCopy"), this);
        connect(slateCopy_, &QToolButton::clicked, this,
                [this] { QApplication::clipboard()->setText(q(*slateText_)); });
        bottom->addWidget(slateCopy_);
    }
    bottom->addStretch(1);
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("plan.share.close"));
    close_->setDefault(true);
    close_->setAutoDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close_);
    column->addLayout(bottom);

    // A new language needs both calls: retitle for the lasting widgets, rebuild for the pane.
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::language) {
            retitle();
            rebuild();
        }
    });
    // The title and buttons were created without text, so this has to come after they exist.
    retitle();
    rebuild();
}

void SharePlanSheet::retitle() {
    setWindowTitle(q(ostrakel::I18n::text(TextId{1181})));
    title_->setText(q(ostrakel::I18n::text(TextId{1181})));
    const TextId segmentText[2] = {TextId{1182}, TextId{1183}};
    for (int i = 0; i < 2; ++i) {
        segments_[i]->setText(q(ostrakel::I18n::text(segmentText[i])));
    }
    if (slate_) {
        slate_->setText(q(ostrakel::I18n::text(TextId{23000})));
        slateCopy_->setText(q(ostrakel::I18n::text(TextId{237})));
    }
    close_->setText(q(ostrakel::I18n::text(TextId{420})));
}

void SharePlanSheet::setTab(int tab) {
    tab_ = tab == 0 ? 0 : 1;
    rebuild();
}

// This can run inside a click on a button of the pane it replaces, as with copy and create, so
// those handlers must not rely on the old widgets afterwards.
void SharePlanSheet::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(holder_->parentWidget(), holder_, pane_);
    column->setSpacing(12);
    for (int i = 0; i < 2; ++i) {
        segments_[i]->setChecked(i == tab_);
    }
    if (tab_ == 0) {
        buildLinkPane(column);
    } else {
        buildOfflinePane(column);
    }
}

// With marks set, the first copy sets copied_ and rebuilds to change the label. The flag belongs
// to the sheet, so a copy in one pane also changes the label in the other. Once it is set, further
// copies leave the pane alone.
QToolButton* SharePlanSheet::copyButton(std::string words, bool marks) {
    auto* copy = tool(q(ostrakel::I18n::text(copied_ ? TextId{1187} : TextId{1186})), "edit-copy",
                      QStringLiteral("plan.share.copy"), pane_);
    connect(copy, &QToolButton::clicked, this, [this, words = std::move(words), marks] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(q(words));
        if (marks && !copied_) {
            copied_ = true;
            rebuild();
        }
    });
    return copy;
}

void SharePlanSheet::buildLinkPane(QVBoxLayout* column) {
    QLabel* note = nullptr;
    column->addWidget(explanation(TextId{1185}, QStringLiteral("plan.share.linkNote"), pane_));
    // A link wins over the busy state, and the create button appears only when neither holds, so
    // the pane offers no second request while one is running.
    if (link_) {
        auto* url = new QLabel(q(link_->url), pane_);
        url->setObjectName(QStringLiteral("plan.share.url"));
        url->setFont(ResultWidgets::monospaced(url->font()));
        url->setTextInteractionFlags(Qt::TextSelectableByMouse);
        url->setWordWrap(true);
        column->addWidget(url);
        column->addWidget(new QrView(link_->url, pane_));
        auto* row = new QHBoxLayout;
        row->addWidget(copyButton(link_->url, true));
        // A link that does not parse strictly or has no scheme gets no share button, but its text,
        // QR code and copy button remain.
        const QUrl parsed(q(link_->url), QUrl::StrictMode);
        if (parsed.isValid() && !parsed.scheme().isEmpty()) {
            auto* share = tool(q(ostrakel::I18n::text(TextId{120})), "emblem-shared",
                               QStringLiteral("plan.share.shareLink"), pane_);
            connect(share, &QToolButton::clicked, this, [this, share] {
                MailShare::send(share, q(ostrakel::PlanCodes::shownName(plan_)), q(link_->url));
            });
            row->addWidget(share);
        }
        row->addStretch(1);
        column->addLayout(row);
    } else if (busy_) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* spinner = new QProgressBar(pane_);
        spinner->setRange(0, 0);
        spinner->setFixedWidth(60);
        spinner->setTextVisible(false);
        row->addWidget(spinner);
        auto* words = new QLabel(q(ostrakel::I18n::text(TextId{124})), pane_);
        words->setObjectName(QStringLiteral("plan.share.busy"));
        row->addWidget(words);
        row->addStretch(1);
        column->addLayout(row);
    } else {
        auto* row = new QHBoxLayout;
        auto* make = tool(q(ostrakel::I18n::text(TextId{1184})), "insert-link",
                          QStringLiteral("plan.share.create"), pane_);
        connect(make, &QToolButton::clicked, this, &SharePlanSheet::create);
        row->addWidget(make);
        row->addStretch(1);
        column->addLayout(row);
        // The note does not block the button: pressing it while signed out still makes the
        // request, and a refusal comes back as a failure.
        if (!store_.sync().syncAccount().isSignedIn()) {
            note = explanation(ostrakel::ShareText::notSignedIn,
                               QStringLiteral("plan.share.signIn"), pane_);
            column->addWidget(note);
        }
    }
    if (!failure_) {
        return;
    }
    const QString failure = q(failure_->shown());
    if (note && note->text() == failure) {
        // A refusal that says what the note above already says is not said twice: the note
        // itself turns to the failure's colour, so the press still has its answer.
        note->setStyleSheet(
            QStringLiteral("color: %1;").arg(ResultWidgets::Colours::orange.name()));
        return;
    }
    column->addWidget(warning(failure, QStringLiteral("plan.share.failure"), pane_));
}

void SharePlanSheet::buildOfflinePane(QVBoxLayout* column) {
    column->addWidget(explanation(TextId{1193}, QStringLiteral("plan.share.offlineNote"), pane_));
    std::string token;
    // A plan that cannot be encoded gets the validation message if there is one, otherwise a
    // general text, and the pane ends there with nothing to copy or send.
    try {
        token = ostrakel::PlanShare::encode(plan_);
    } catch (const std::exception&) {
        const auto why = ostrakel::validationError(plan_);
        column->addWidget(
            warning(q(why ? *why : ostrakel::I18n::text(ostrakel::ShareText::notCalculable)),
                    QStringLiteral("plan.share.failure"), pane_));
        return;
    }
    // A token that is too long loses just the QR code; copying and sending remain, as they use the
    // message below.
    if (token.size() > ostrakel::PlanShare::qrMaxChars) {
        column->addWidget(warning(q(ostrakel::I18n::text(TextId{1194})),
                                  QStringLiteral("plan.share.tooLong"), pane_));
    } else {
        column->addWidget(new QrView(token, pane_));
    }
    // The QR code holds the token alone, while the copied and sent text is built from the plan's
    // name as well.
    const std::string message =
        ostrakel::PlanShare::message(ostrakel::PlanCodes::shownName(plan_), token);
    auto* row = new QHBoxLayout;
    row->addWidget(copyButton(message, true));
    auto* share = tool(q(ostrakel::I18n::text(TextId{1195})), "mail-send",
                       QStringLiteral("plan.share.sendText"), pane_);
    connect(share, &QToolButton::clicked, this, [this, share, message] {
        MailShare::send(share, q(ostrakel::PlanCodes::shownName(plan_)), q(message));
    });
    row->addWidget(share);
    row->addStretch(1);
    column->addLayout(row);
}

void SharePlanSheet::create() {
    // The busy state is set and drawn before the request starts, so a callback that ran at once
    // would not have its result overwritten. Resetting the failure takes an earlier refusal out of
    // view.
    busy_ = true;
    failure_.reset();
    rebuild();
    // The sheet may be destroyed before the answer arrives; the QPointer is then null and the
    // callback does nothing.
    QPointer<SharePlanSheet> self(this);
    store_.links().createShareLink(
        plan_, [self](std::optional<ostrakel::PlanShareLink> link, Said failure) {
            if (!self) {
                return;
            }
            if (link) {
                self->link_ = std::move(link);
            } else {
                self->failure_ = std::move(failure);
            }
            // Cleared before rebuild on both outcomes: after a failure, a busy flag still set
            // would keep the spinner up in place of the create button.
            self->busy_ = false;
            self->rebuild();
        });
}

} // namespace trevanor
