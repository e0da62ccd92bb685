// Opening the help file; see HelpFile.h.
#include "datalayer/HelpFile.h"

#include "datalayer/Folders.h"

#include "framework/MessageBox.h"
#include "framework/Translation.h"

#include "platform/DesktopOpener.h"
#include "platform/FileNames.h"

#include <QFileInfo>

namespace datalayer {

// Opens a help document in the desktop's viewer and returns the viewer's process id, or 0 when
// nothing was started. The flag is raised only while the launch call runs, so a second request
// arriving during it is ignored.
bool AideOuverte = false;

long z_ShowHelp(bool aideDessin)
{
    if (AideOuverte)
        return 0;
    // User.CHM takes precedence whichever help is asked for; aideDessin only chooses between the
    // two fallback files.
    QString fichier = platform::resolveNoCase(CheminProgramme + QStringLiteral("User.CHM"));
    if (!QFileInfo(fichier).isFile())
        fichier = platform::resolveNoCase(
            CheminProgramme + (aideDessin ? QStringLiteral("Dessin.CHM") : QStringLiteral("FerlinNox.CHM")));
    platform::DesktopLaunch viewer;
    if (QFileInfo(fichier).isFile()) {
        AideOuverte = true;
        viewer = platform::desktopOpenDocument(fichier);
        AideOuverte = false;
    }
    // Reached both when no file was found, as viewer then keeps its initial state, and when the
    // launch failed.
    if (!viewer.started) {
        framework::frm_MessageBox(framework::trd_Traduire(QStringLiteral("Aide pas installee!")) + QLatin1Char('\n') +
                                      framework::trd_Traduire(QStringLiteral("Vous pouvez obtenir aide KAV!")),
                                  QString(), platform::MsgExclamation);
        return 0;
    }
    return long(viewer.pid);
}

} // namespace datalayer
