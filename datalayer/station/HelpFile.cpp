// Opening the help file; see HelpFile.h.
#include "datalayer/station/HelpFile.h"

#include "datalayer/startup/Folders.h"

#include "framework/forms/MessageBox.h"
#include "framework/Translation.h"

#include "platform/os/DesktopOpener.h"
#include "platform/os/FileNames.h"

#include <QFileInfo>

namespace datalayer {

bool AideOuverte = false;

namespace {

QString aidePasInstallee()
{
    return framework::trd_Traduire(QStringLiteral("Aide pas installee!")) + QLatin1Char('\n') +
           framework::trd_Traduire(QStringLiteral("Vous pouvez obtenir aide KAV!"));
}

} // namespace

long z_ShowHelp(bool aideDessin)
{
    if (AideOuverte)
        return 0;
    QString fichier = platform::resolveNoCase(CheminProgramme + QStringLiteral("User.CHM"));
    if (!QFileInfo(fichier).isFile())
        fichier = platform::resolveNoCase(
            CheminProgramme + (aideDessin ? QStringLiteral("Dessin.CHM") : QStringLiteral("FerlinNox.CHM")));
    platform::DesktopLaunch viewer;
    if (QFileInfo(fichier).isFile()) {
        AideOuverte = true;
        // xdg-open starts at once and only then finds out that no viewer
        // takes the file: that is said when it ends, with the file and its
        // words.
        viewer = platform::desktopOpenDocument(fichier, [fichier](int statut, const QString &erreur) {
            QString texte = aidePasInstallee() + QLatin1Char('\n') + fichier;
            if (!erreur.isEmpty())
                texte += QLatin1Char('\n') + erreur;
            framework::frm_MessageBox(texte + QStringLiteral("\n(%1)").arg(statut), QString(),
                                      platform::MsgExclamation);
        });
        AideOuverte = false;
    }
    if (!viewer.started) {
        framework::frm_MessageBox(aidePasInstallee(), QString(), platform::MsgExclamation);
        return 0;
    }
    return long(viewer.pid);
}

} // namespace datalayer
