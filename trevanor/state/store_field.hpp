// The fields of the application state that announce their changes.
#pragma once

#include <QObject>

namespace trevanor {

/// Holds the field enumeration for `Store::Field`, with its names known to Qt.
class StoreFields {
    Q_GADGET
public:
    enum class Field {
        language,
        tech,
        vizuDrafts,
        rec,
        equipment,
        planDefaults,
        damagedPlans,
        saved,
        log,
        diveProfiles,
        vizuProfiles,
        vizuProfileInUse,
        vizuProfileSelectedId,
        vizuIntroVisible,
        certifications,
        certCheckUser,
        testerAccount,
        eqDontAsk,
        openEquipmentRequest,
        guideRequest,
        openCylindersRequest,
        scrollToPlanDefaults,
        focusInputsRequest,
        sites,
        centers,
        profile,
        insurance,
        units,
        result,
        showBailout,
        bailout,
        recResults,
        showMessage,
        message,
        techBusy,
        recBusy,
        recNdls,
        recGasMax,
        ndlTable,
        recMinIntervals,
        ndlNextTable,
        recError,
        vizuResult,
        vizuBusy,
        vizuChecking,
        vizuProgress,
        vizuError,
        planBeforeChange,
        showUndoMessage,
        team,
        gasPrices,
        syncAccount,
        syncBusy,
        promos,
        pendingLink,
        syncConflicts,
        syncStatus,
        syncFiles,
        accountSwitchPrompt,
        signInNudgeHidden,
        accountDefaultsChoice,
        accountDefaultsTransfer,
        certCheckServer,
        certConfirm,
        equipmentPrompt,
        trips,
        vizuHistory,
        tripPhotos, ///< photo records, photo sync preferences, usage, quota error or quota
        logDraft,
        garmin, ///< the Garmin busy flag, account name or last import time
        lastImport,
    };
    Q_ENUM(Field)
};

} // namespace trevanor
