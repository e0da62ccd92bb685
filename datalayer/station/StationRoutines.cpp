// Small station routines; see StationRoutines.h.
#include "datalayer/station/StationRoutines.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/SettingsFlags.h"

#include "framework/Files.h"

#include "platform/db/JetSqlRewrite.h"

#include <QDate>
#include <QLocale>

namespace datalayer {

// Reads a stored date, replaces quotes in a text and deletes picture files, as three functions
// that share no state and need no call order.
bool z_DatePassageAujourdhui()
{
    const QString texte =
        z_UserIniRead(8, QStringLiteral("Explorateur"), QStringLiteral("DatePassage"), QString()).toString().trimmed();
    if (texte.isEmpty())
        return false;
    QDate date = platform::parseJetDateText(texte).date();
    // The system's short form is tried only after the Jet form fails, so a "yyyy-mm-dd" text does
    // not depend on the locale.
    if (!date.isValid())
        date = QLocale::system().toDate(texte, QLocale::ShortFormat);
    return date.isValid() && date == QDate::currentDate();
}

QString z_SansQuotes(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1Char('_'));
    // One character replaces one, so the length stays the same.
    out.replace(QLatin1Char('"'), QLatin1Char('_'));
    return out;
}

void z_DeleteCoupesWMF(qint32 idProjet, int item)
{
    const QString dossier = CheminCoupesWMF + QString::number(idProjet) + QLatin1Char('/');
    if (!framework::vs_DossierExiste(dossier))
        return;
    for (const char *suffixe : {"_H.WMF", "_V.WMF"}) {
        // Project 12 and item 3 give "12/3_H.WMF", then "12/3_V.WMF"; either may be missing.
        const QString fichier = dossier + QString::number(item) + QLatin1String(suffixe);
        if (framework::vs_FichierExiste(fichier))
            framework::vs_SupprimerFichier(fichier);
    }
}

} // namespace datalayer
