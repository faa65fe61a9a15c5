// The scan rows shared by the card and policy editors.
#include "trevanor/certs/scan_rows.hpp"

#include "trevanor/certs/scan_draft_actions.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/text/i18n.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>

namespace trevanor {

namespace {

using Catalog::text;

QString scanSizeLine(const std::string& name, std::int64_t bytes) {
    return QStringLiteral("%1 \u00b7 %2 KB").arg(q(name)).arg(bytes / 1024);
}

} // namespace

ScanRows::ScanRows(QWidget* page, QFormLayout* form, Look look, Hooks hooks,
                   std::shared_ptr<ostrakel::TextRecognizer> recognizer,
                   std::chrono::nanoseconds limit, QObject* parent)
    : QObject(parent), form_(form), look_(std::move(look)), hooks_(std::move(hooks)),
      recognizer_(std::move(recognizer)), limit_(limit), run_(workPool(), this) {
    const auto name = [this](const char* last) {
        return look_.stem + QLatin1Char('.') + QLatin1String(last);
    };
    const auto noteLine = [this](QLabel* label) {
        label->setTextFormat(Qt::PlainText);
        TextStyles::note(label);
        label->setWordWrap(look_.wrapNotes);
    };

    scanLine_ = new QLabel(page);
    scanLine_->setObjectName(name("scanLine"));
    noteLine(scanLine_);
    form->addRow(text(604), scanLine_);
    auto* buttons = new QWidget(page);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    attach_ = new QPushButton(text(605), buttons);
    attach_->setObjectName(name("attach"));
    open_ = new QPushButton(text(608), buttons);
    open_->setObjectName(name("open"));
    replace_ = new QPushButton(text(606), buttons);
    replace_->setObjectName(name("replace"));
    remove_ = new QPushButton(text(607), buttons);
    remove_->setObjectName(name("remove"));
    if (look_.redRemove) {
        remove_->setStyleSheet(QStringLiteral("color: #d12f2f;"));
    }
    for (auto* b : {attach_, open_, replace_, remove_}) {
        b->setAutoDefault(false);
        buttonRow->addWidget(b);
    }
    buttonRow->addStretch(1);
    form->addRow(QString(), buttons);
    connect(attach_, &QPushButton::clicked, this, [this] { pickFile(); });
    connect(replace_, &QPushButton::clicked, this, [this] { pickFile(); });
    connect(open_, &QPushButton::clicked, this, [this] { openScan(); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeScan(); });

    recognizeRow_ = new QWidget(page);
    auto* recognizeLayout = new QHBoxLayout(recognizeRow_);
    recognizeLayout->setContentsMargins(0, 0, 0, 0);
    recognizeButton_ = new QPushButton(text(767), recognizeRow_);
    recognizeButton_->setObjectName(name("recognize"));
    recognizeButton_->setAutoDefault(false);
    progress_ = new QProgressBar(recognizeRow_);
    progress_->setObjectName(name("progress"));
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(look_.progressWidth);
    stop_ = new QPushButton(text(801), recognizeRow_);
    stop_->setObjectName(look_.stem + QLatin1Char('.') + look_.stopName);
    stop_->setAutoDefault(false);
    recognized_ = new QLabel(recognizeRow_);
    recognized_->setObjectName(name("recognized"));
    noteLine(recognized_);
    recognizeLayout->addWidget(recognizeButton_);
    recognizeLayout->addWidget(progress_);
    recognizeLayout->addWidget(stop_);
    recognizeLayout->addWidget(recognized_, 1);
    form->addRow(QString(), recognizeRow_);
    connect(recognizeButton_, &QPushButton::clicked, this, [this] { recognize(); });
    connect(stop_, &QPushButton::clicked, this, [this] {
        run_.cancel();
        refresh();
    });
}

ScanRows::~ScanRows() {
    // No result outlives the rows.
    run_.cancel();
}

bool ScanRows::hasScan() const {
    return newScan_.has_value() || (hooks_.stored().fileName.has_value() && !removeStored_);
}

void ScanRows::refresh() {
    const bool scan = hasScan();
    if (newScan_) {
        scanLine_->setText(look_.showSize
                               ? scanSizeLine(newScan_->originalName,
                                              static_cast<std::int64_t>(newScan_->bytes->size()))
                               : q(newScan_->originalName));
    } else if (scan) {
        const auto stored = hooks_.stored();
        const auto& shownName = stored.originalFileName.value_or(*stored.fileName);
        scanLine_->setText(look_.showSize ? scanSizeLine(shownName, stored.fileSize.value_or(0))
                                          : q(shownName));
    } else {
        scanLine_->setText(text(609));
    }
    attach_->setVisible(!scan);
    open_->setVisible(scan);
    replace_->setVisible(scan);
    remove_->setVisible(scan);
    form_->setRowVisible(recognizeRow_, scan);
    const bool busy = run_.pending();
    recognizeButton_->setEnabled(!busy);
    progress_->setVisible(busy);
    stop_->setVisible(busy);
    recognized_->setVisible(!recognized_->text().isEmpty());
}

void ScanRows::pickFile() {
    if (const auto file = ScanDraftActions::pickFile(recognizeRow_->window(), text(605))) {
        attachFile(*file);
    }
}

void ScanRows::attachFile(const std::filesystem::path& file) {
    const std::uint64_t ticket = ++attachTicket_;
    QPointer<ScanRows> self(this);
    hooks_.attach(file, [self, ticket](std::optional<CertScanDraft> scan) {
        // Only the newest choice counts, and none after the sheet closed.
        if (!self || ticket != self->attachTicket_ || !scan) {
            return;
        }
        self->newScan_ = std::move(scan);
        self->removeStored_ = false;
        self->refresh();
        self->recognize();
    });
}

void ScanRows::openScan() {
    if (newScan_) {
        hooks_.openUnsaved(*newScan_);
    } else {
        hooks_.openStored();
    }
}

void ScanRows::removeScan() {
    run_.cancel();
    newScan_.reset();
    removeStored_ = hooks_.stored().fileName.has_value();
    recognized_->clear();
    refresh();
}

void ScanRows::recognize() {
    std::shared_ptr<const std::string> bytes;
    std::optional<std::filesystem::path> path;
    ostrakel::CertificateFileType type = ostrakel::CertificateFileType::jpg;
    if (newScan_) {
        bytes = newScan_->bytes;
        type = newScan_->type;
    } else if (const auto stored = hooks_.stored(); !removeStored_ && stored.fileType) {
        path = hooks_.storedPath();
        type = *stored.fileType;
        if (!path) {
            return;
        }
    } else {
        return;
    }
    if (!recognizer_) {
        return;
    }
    ScanDraftActions::recognize(run_, bytes, path, type, recognizer_, progress_, limit_,
                                [this](const std::string& found) { applyRecognized(found); });
    refresh();
}

void ScanRows::applyRecognized(const std::string& found) {
    const int count = hooks_.fill(found);
    const bool anyText = !QString::fromStdString(found).trimmed().isEmpty();
    recognized_->setText(anyText ? q(ostrakel::I18n::text(768, count)) : text(769));
    hooks_.changed();
}

} // namespace trevanor
