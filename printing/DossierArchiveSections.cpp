// Placeholders of the dossier's item sections (see DossierArchiveSections.h):
// they print nothing; the layouts give each detail table its number of plain,
// equal columns without captions.
#include "printing/DossierArchiveSections.h"

#include "printing/PrintEngine.h"
#include "printing/PrintTables.h"

namespace printing {

namespace {

void colonnesSimples(int nombre)
{
    const int largeur = (OrientationPortrait ? 10000 : 15000) / nombre;
    ColonnesTableau.NbColonnes = nombre;
    for (int c = 1; c <= nombre; ++c) {
        ColonneTableau &colonne = ColonnesTableau.Colonnes[c];
        colonne.Caption.clear();
        colonne.Largeur = largeur;
        colonne.AlignH = 0;
        colonne.AlignV = 1;
    }
    ColonnesTableau.EnteteGras = true;
    ColonnesTableau.CorpsGras = false;
}

} // namespace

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

void ImprimerDetailsRepere(qint32, qint32) {}
void ImprimerSynthesePrix(qint32, qint32) {}

void ColonnesArticles(bool avecPrix)
{
    colonnesSimples(avecPrix ? 9 : 7);
}

void ColonnesRemarques()
{
    colonnesSimples(6);
}

void ColonnesTarifs()
{
    colonnesSimples(11);
}

void ColonnesDetailsRemplissages()
{
    colonnesSimples(6);
}

void ImprimerMainOeuvre(qint32, qint32) {}
void ImprimerMessages(qint32, int, bool) {}
void ImprimerComposants(qint32, qint32) {}

} // namespace printing
