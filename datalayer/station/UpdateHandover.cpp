// Replacing the copy program by its update; see UpdateHandover.h.
#include "datalayer/station/UpdateHandover.h"

#include "datalayer/startup/Folders.h"

#include "framework/Files.h"

#include "platform/os/FileNames.h"
#include "platform/os/PendingEvents.h"

#include <QFileInfo>
#include <QThread>
#include <functional>

namespace datalayer {

// Swaps a waiting program file into place in two retried steps: the old file is deleted, then the
// new one takes its name. Both steps share this pause, and everything runs on the calling thread,
// which blocks meanwhile.
int PauseEssaiMiseAJour = 250;

namespace {

constexpr int EssaisMax = 100;

void attendre()
{
    platform::processPendingEvents();
    QThread::msleep(PauseEssaiMiseAJour);
}

// The operation, then up to 100 retries, each after pending events and a pause.
bool avecEssais(const std::function<bool()> &operation)
{
    bool ok = operation();
    // At most 101 attempts and 100 pauses, so about 25 s at 250 ms.
    for (int essai = 0; !ok && essai < EssaisMax; ++essai) {
        attendre();
        ok = operation();
    }
    return ok;
}

} // namespace

void z_CheckProgramUpdates()
{
    const QString nouveau = platform::resolveNoCase(CheminProgramme + QStringLiteral("TMP_CopyUpd.exe"));
    if (!QFileInfo::exists(nouveau))
        return;
    const QString ancien = platform::resolveNoCase(CheminProgramme + QStringLiteral("CopyUpd.exe"));
    // exists() follows links and is false for a dangling one, which isSymLink() still catches.
    if (QFileInfo::exists(ancien) || QFileInfo(ancien).isSymLink()) {
        attendre();
        if (!avecEssais([&] { return framework::vs_SupprimerFichier(ancien); }))
            return;
    }
    QString description;
    avecEssais([&] { return framework::vs_DeplacerFichier(nouveau, ancien, description); });
}

void resetUpdateHandover()
{
    PauseEssaiMiseAJour = 250;
}

} // namespace datalayer
