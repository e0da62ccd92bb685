// Placeholders of the dossier's item-sheet sections (see
// DossierArchiveSections.h): they print nothing.
#include "printing/DossierArchiveSections.h"

namespace printing {

void ImprimeDessinElevation(int, int, qint32, int, float &tailleCm, qint32, float &largeurMm, float &hauteurMm, bool)
{
    if (tailleCm == 0)
        tailleCm = 3;
    largeurMm = 0;
    hauteurMm = 0;
}

void ImprimeCaracteristiquesElevation(qint32, int, bool, int, int, bool) {}

void ConstruitDescriptionElevation(qint32, int, qint32, bool, bool, bool, bool, bool, bool, QStringList &,
                                   QList<bool> &, int &, int)
{}

void ImprimeListeDescription(const QStringList &, const QList<bool> &, int, bool, int, int, float &) {}

} // namespace printing
