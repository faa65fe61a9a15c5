// The sheet of one logged dive's recorded profile: the chart with its ceiling and plan, the
// summary of the tissue replay, and the profile's download and removal.
#pragma once

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/log/dive_profile_chart.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QDialog>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;
class Store;

class DiveProfileSheet : public QDialog {
    Q_OBJECT
public:
    DiveProfileSheet(Store& store, ostrakel::DiveLogEntry entry, QWidget* parent = nullptr);
    ~DiveProfileSheet() override;

    /// The replay of the current inputs has not arrived yet.
    bool pending() const;
    DiveProfileChart* chart() const { return chart_; }
    /// The open question before a removal of the profile, while there is one.
    InlineQuestion* removeQuestion() const { return removeAsk_; }
    const std::vector<DiveProfileSummaryLine>& summary() const { return summaryLines_; }

signals:
    /// The chart and summary, or the no-profile text, show the current inputs.
    void contentShown();

private:
    /// What the replay depends on; a change of any part starts it again.
    struct Key {
        ostrakel::DiveLogEntry entry;
        std::optional<ostrakel::DiveProfile> profile;
        std::optional<ostrakel::PlanInput> plan;
        ostrakel::DecoModel model = ostrakel::DecoModel::buhlmannGF(30, 70);
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Replay {
        ostrakel::ProfileAnalysis analysis;
        std::vector<ostrakel::ProfilePoint> plan;
    };

    Key currentKey() const;
    void refresh();
    void showReplay();
    void refreshButtons();
    /// "Remove profile" asks first; its default answer keeps the profile.
    void askRemove();

    Store& store_;
    ostrakel::DiveLogEntry entry_;
    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
    std::optional<Key> key_;
    std::optional<Replay> replay_;
    std::vector<DiveProfileSummaryLine> summaryLines_;

    QLabel* when_;
    QStackedWidget* content_;
    DiveProfileChart* chart_;
    QVBoxLayout* summaryBox_;
    QPushButton* download_;
    QProgressBar* busy_;
    QPushButton* remove_;
    QPointer<InlineQuestion> removeAsk_;
};

} // namespace trevanor
