// Copying the data folder of an older installation into this one, off the main thread.
#include "trevanor/state/store_legacy_import.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

#include <utility>

namespace trevanor {

namespace {

// Copies the surveyed files on a worker thread and then makes the state read them. survey() finds
// what can be copied, question() puts it into words, start() runs the copy, and progress and
// outcome return to the main thread as queued calls. There finish() reloads the state, sets the
// message and signals the end. The worker works only on a shared survey, the two paths and the
// cancellation source, not on the state itself.
constexpr int copiedText = 840;      ///< {0}: items copied
constexpr int replacedText = 15460;  ///< {0}: the items replaced, one a line
constexpr int addedText = 15461;     ///< {0}: the items added, one a line
constexpr int leftOutText = 15462;   ///< {0}: the items not copied, one a line
constexpr int cancelledText = 15463; ///< the copy was stopped
constexpr int questionText = 15464;  ///< asks whether to copy
constexpr int nextStartText = 15465; ///< sign-ins follow at the next start
/// Lines of names listed in one message at most; the rest is counted.
constexpr std::size_t maxListed = 12;
constexpr int moreText = 15466; ///< {0}: how many more

// Each name starts its own line, so the text can follow directly after the words of its heading.
// With 15 names, 12 are listed and the closing line counts the other 3.
Said listed(const std::vector<std::string>& names) {
    std::string shown;
    for (std::size_t i = 0; i < names.size() && i < maxListed; ++i) {
        shown += "\n• ";
        shown += ostrakel::LegacyImport::shownName(names[i]);
    }
    std::vector<Said> out{Said::asGiven(std::move(shown))};
    if (names.size() > maxListed) {
        out.push_back(Said::asGiven("\n"));
        out.push_back(Said::text(moreText, static_cast<std::int64_t>(names.size() - maxListed)));
    }
    return Said::joined(std::move(out));
}

// Builds plain text in the language of the moment, enough for a question that is asked at once.
void addSection(std::string& text, int id, const std::vector<std::string>& names) {
    if (!names.empty()) {
        text += "\n\n";
        text += Said::text(id, listed(names)).shown();
    }
}

// Keeps the parts as Said, so a message still on screen can follow a change of language. Empty
// lists add neither heading nor gap.
void addSection(std::vector<Said>& parts, int id, const std::vector<std::string>& names) {
    if (!names.empty()) {
        parts.push_back(Said::asGiven("\n\n"));
        parts.push_back(Said::text(id, listed(names)));
    }
}

} // namespace

StoreLegacyImport& Store::legacyImport() {
    // Created on first use; the store is its QObject parent and deletes it.
    if (legacyImport_ == nullptr) {
        legacyImport_ = new StoreLegacyImport(*this);
    }
    return *legacyImport_;
}

void Store::reloadDataFiles() {
    // The memory of before the copy is never written over the copied files.
    saveTimer_.stop();
    settingsWrites_.drop();
    // A copy, since loading overwrites `tech_` and techChanged has to pass on the former plan.
    const ostrakel::PlanInput old = tech_;
    loadStartingPlan();
    loadRecordFiles();
    guided_->savedChanged();
    // Announced only after all the files are loaded, so no listener sees new plans beside old
    // records.
    announce({Field::tech, Field::rec, Field::equipment, Field::planDefaults, Field::saved,
              Field::damagedPlans, Field::log, Field::diveProfiles, Field::vizuProfiles,
              Field::certifications, Field::sites, Field::centers, Field::profile,
              Field::insurance});
    emit savedChanged();
    emit techChanged(old);
    plans_->recompute();
    recPlanner_->recomputeRec();
}

StoreLegacyImport::StoreLegacyImport(Store& store) : QObject(&store), store_(store) {
    pool_.setMaxThreadCount(1);
}

// Cancelling first keeps the wait short. The wait is needed because the worker uses the pool and
// must not outlive it; the pool belongs to this object, so no other work is waited for.
StoreLegacyImport::~StoreLegacyImport() {
    if (source_) {
        source_->cancel();
    }
    pool_.waitForDone();
}

ostrakel::LegacyImport::Survey StoreLegacyImport::survey(const std::filesystem::path& from) const {
    return ostrakel::LegacyImport::survey(from, store_.dir());
}

std::string StoreLegacyImport::question(const ostrakel::LegacyImport::Survey& survey) {
    std::vector<std::string> replaced, added;
    for (const auto& item : survey.items) {
        (item.replaces ? replaced : added).push_back(item.name);
    }
    std::string text = ostrakel::I18n::text(questionText);
    addSection(text, replacedText, replaced);
    addSection(text, addedText, added);
    addSection(text, leftOutText, survey.refused);
    return text;
}

bool StoreLegacyImport::start(const std::filesystem::path& from,
                              ostrakel::LegacyImport::Survey survey) {
    if (running_) {
        return false;
    }
    if (survey.items.empty()) {
        // Nothing to copy: the report and finished() come before start() returns, so connect to
        // the signal beforehand.
        finish(survey, {});
        return true;
    }
    running_ = true;
    source_ = std::make_shared<ostrakel::CancellationSource>();
    // Shared, because both the worker and the queued call to finish() read it after start() has
    // returned.
    auto shared = std::make_shared<const ostrakel::LegacyImport::Survey>(std::move(survey));
    QPointer<StoreLegacyImport> self(this);
    // The lambda holds its own reference to the source, so the token stays valid whatever happens
    // to `source_`.
    pool_.start([self, source = source_, shared, from, dir = store_.dir()] {
        std::uint64_t shownPermille = 0;
        const auto progress = [&](std::uintmax_t done, std::uintmax_t total) {
            // Progress in thousandths: 500 of 2000 gives 250. An empty total counts as complete,
            // which also avoids dividing by zero.
            const std::uint64_t permille = total == 0 ? 1000 : done * 1000 / total;
            // Signals go out only when the thousandth changes, so a large copy does not flood the
            // event queue.
            if (permille == shownPermille) {
                return;
            }
            shownPermille = permille;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, done, total] {
                    // Tested on the main thread, where this object is also destroyed, so it cannot
                    // vanish between the test and the signal.
                    if (self) {
                        emit self->progressed(done, total);
                    }
                },
                Qt::QueuedConnection);
        };
        ostrakel::LegacyImport::Outcome outcome;
        try {
            outcome = ostrakel::LegacyImport::copy(*shared, from, dir, source->token(), progress);
        } catch (const std::exception&) {
            // Memory ran out, say: what was copied is still read again.
            outcome.failed.emplace_back(from.filename().string());
        }
        // Queued after the progress calls, so finished() arrives behind the last of them.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, shared, outcome = std::move(outcome)] {
                if (self) {
                    self->finish(*shared, outcome);
                }
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Only asks the copy to stop; `running_` stays true until finish() has run. Without a copy it does
// nothing.
void StoreLegacyImport::cancel() {
    if (source_) {
        source_->cancel();
    }
}

void StoreLegacyImport::finish(const ostrakel::LegacyImport::Survey& survey,
                               const ostrakel::LegacyImport::Outcome& outcome) {
    // Cleared before the signal at the end, so a listener may start another copy from it.
    running_ = false;
    source_.reset();
    // With nothing copied the files are unchanged, and a reload would only drop pending changes.
    if (outcome.copied > 0) {
        store_.reloadDataFiles();
    }
    std::vector<Said> text{Said::text(copiedText, static_cast<std::int64_t>(outcome.copied))};
    if (outcome.cancelled) {
        text.push_back(Said::asGiven("\n\n"));
        text.push_back(Said::text(cancelledText));
    }
    // Items refused by the survey and items that failed during the copy appear in one list.
    auto notCopied = survey.refused;
    notCopied.insert(notCopied.end(), outcome.failed.begin(), outcome.failed.end());
    addSection(text, leftOutText, notCopied);
    // The account and Garmin clients read their files when they start.
    for (const auto& item : survey.items) {
        if (item.name == "account.json" || item.name == "garmin.json") {
            // The hint about sign-ins is given once, for a file that did not fail in a copy that
            // was not cancelled.
            if (std::find(outcome.failed.begin(), outcome.failed.end(), item.name) ==
                    outcome.failed.end() &&
                !outcome.cancelled) {
                text.push_back(Said::asGiven("\n\n"));
                text.push_back(Said::text(nextStartText));
                break;
            }
        }
    }
    store_.say(Said::joined(std::move(text)));
    emit finished();
}

} // namespace trevanor
