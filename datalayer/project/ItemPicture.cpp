// Stored pictures to files; see ItemPicture.h.
#include "datalayer/project/ItemPicture.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/project/ProjectRecordsets.h"

#include "framework/Translation.h"
#include "framework/data/BinaryFields.h"
#include "framework/data/DataLayerLink.h"
#include "framework/forms/MessageBox.h"

#include "platform/os/PendingEvents.h"
#include "platform/os/SaveFile.h"
#include "platform/os/SystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace datalayer {

qint64 sai_EcritChampBinaireFichier(const platform::Field &field, const QString &path, bool syncNow)
{
    return sai_EcritChampBinaireFichier(field, AT_FDCWD, path, path, syncNow);
}

namespace {

void signalerEchec(const QString &path, const QString &reason)
{
    framework::frm_MessageBox(framework::trd_Traduire(QStringLiteral("Impossible d'écrire le fichier #")),
                              path + QLatin1Char('\n') + reason, platform::MsgExclamation);
}

} // namespace

qint64 sai_EcritChampBinaireTemporaire(const platform::Field &field, platform::SaveFile &file, const QString &path)
{
    platform::processPendingEvents();
    const QByteArray bytes = framework::cmp_LireChampBinaire(field, platform::Field(), false);
    platform::processPendingEvents();
    if (bytes.isEmpty())
        return 0;
    if (file.open() && file.write(bytes) == bytes.size() && file.finish())
        return bytes.size();
    file.discard();
    signalerEchec(path, file.errorText());
    return -1;
}

qint64 sai_EcritChampBinaireFichier(const platform::Field &field, int folder, const QString &name, const QString &path,
                                    bool syncNow)
{
    // Written whole or not at all, and the complete file replaces the old
    // one by its rename: the old file is never removed first, so a run
    // killed or stopped by a full disk leaves the old picture or the new.
    platform::SaveFile file(folder, name,
                            syncNow ? platform::SaveFile::Durability::Sync : platform::SaveFile::Durability::Deferred);
    const qint64 length = sai_EcritChampBinaireTemporaire(field, file, path);
    if (length == 0) {
        // No picture any more: an earlier one must not pass for it.
        if (::unlinkat(folder, QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT) {
            signalerEchec(path, platform::systemErrorText(errno));
            return -1;
        }
    } else if (length > 0 && !file.commit()) {
        signalerEchec(path, file.errorText());
        return -1;
    }
    return length;
}

void sai_ExporteDessinElevation(qint32 idProjet, int idElevation, qint32 compteur, const QString &path)
{
    platform::RecordsetPtr rs =
        ouvrirLecture(CnProjet, QStringLiteral("SELECT lIdCompteur, binWMF FROM tbl_Elevation") +
                                    sqlElevation(idProjet, idElevation, compteur));
    if (!rs->eof()) {
        QString fichier = path;
        if (fichier.isEmpty()) {
            fichier = framework::CheminTmp + QStringLiteral("~WMF~") +
                      QString::number(entierDe(rs->value(QStringLiteral("lIdCompteur")))) + QStringLiteral(".WMF");
            if (QFile::exists(fichier))
                fichier.clear();
        }
        // A given path is replaced by the write itself.
        if (!fichier.isEmpty())
            sai_EcritChampBinaireFichier(rs->field(QStringLiteral("binWMF")), fichier);
    }
    fermer(rs);
}

} // namespace datalayer
