// Printer, paper-bin and orientation lists, document settings and paper
// widths (see PrinterLists.h).
#include "printing/engine/PrinterLists.h"

#include "framework/Translation.h"
#include "printing/engine/PrintEngine.h"

#include <QComboBox>

namespace printing {

namespace {

// Two caches that last for the run, each with its own flag: the printer text and the translated
// bin names. A printer added after the text is built stays out of it until resetPrinterLists.
bool listeImprimantesFaite = false;
QString texteImprimantes;
bool nomsBacsLus = false;
QString nomsBacs[4];

// Fills a combo with an empty item and the names; without a combo, the
// names as " |a|b|c".
QString remplir(QComboBox *combo, const QStringList &noms)
{
    if (combo) {
        combo->clear();
        combo->addItem(QString());
        combo->addItems(noms);
        return QString();
    }
    return QStringLiteral(" |") + noms.join(QLatin1Char('|'));
}

} // namespace

QString ListeImprimantes(QComboBox *combo)
{
    // A combo is filled from a fresh printer list on every call and leaves the flag and the cached
    // text alone, so a later call without a combo still builds the text.
    if (combo || !listeImprimantesFaite) {
        QStringList noms = platform::printerNames();
        noms.sort();
        if (combo) {
            remplir(combo, noms);
        } else {
            texteImprimantes.clear();
            // Unlike remplir, this puts a bar after each name too: printers A and B give " |A|B|",
            // no printer gives " |".
            texteImprimantes = QStringLiteral(" |");
            for (const QString &nom : noms)
                texteImprimantes += nom + QLatin1Char('|');
            listeImprimantesFaite = true;
        }
    }
    return texteImprimantes;
}

QString NomBacPapier(int code)
{
    if (!nomsBacsLus) {
        nomsBacsLus = true;
        const char *cles[] = {"Automatique", "Upper", "Middle", "Lower"};
        for (int i = 0; i < 4; ++i)
            nomsBacs[i] = framework::trd_Traduire(QLatin1String(cles[i]));
    }
    return code >= 0 && code <= 3 ? nomsBacs[code] : QString();
}

QString ListeBacsPapier(QComboBox *combo)
{
    // Code 0 is left out; with the empty item first, a combo's index 1 to 3 equals the bin code.
    return remplir(combo, {NomBacPapier(1), NomBacPapier(2), NomBacPapier(3)});
}

QString ListeOrientations(QComboBox *combo)
{
    return remplir(combo, {NomOrientation(1), NomOrientation(2)});
}

void AppliquerReglagesDocument(PrintJob &job, const QString &code)
{
    QString imprimante;
    int copies = 0;
    int orientation = 0;
    // The archive switch is passed straight from the job, while the other values go through locals
    // so that an empty name or a 0 keeps the job's own setting.
    LireReglagesDocument(job, code, imprimante, copies, orientation, job.ArchivePDFActive);
    if (!imprimante.isEmpty())
        job.ImprimanteDocument = imprimante;
    if (copies != 0)
        job.CopiesDocument = copies;
    // Both flags change together, so they never end up both true here; any other code leaves them
    // as they were.
    if (orientation == 1) {
        job.OrientationPortrait = true;
        job.OrientationPaysage = false;
    } else if (orientation == 2) {
        job.OrientationPortrait = false;
        job.OrientationPaysage = true;
    }
}

void LargeurUtilePapier(float &largeur, int papier, int orientation)
{
    struct Largeurs {
        int papier;
        float portrait, paysage;
    };
    static constexpr Largeurs table[] = {{8, 28, 40},  {9, 20, 28},  {10, 20, 28}, {11, 12, 20},
                                         {12, 24, 34}, {13, 17, 24}, {15, 20, 26}, {27, 10, 21},
                                         {28, 15, 21}, {29, 31, 44}, {30, 21, 31}};
    // Set before the search, so an unlisted paper keeps 20 in either orientation. Paper 9 gives 20
    // for orientation 1, and 28 for 2 or even 0.
    largeur = 20;
    for (const Largeurs &l : table)
        if (l.papier == papier)
            largeur = orientation == 1 ? l.portrait : l.paysage;
}

void resetPrinterLists()
{
    listeImprimantesFaite = false;
    texteImprimantes.clear();
    nomsBacsLus = false;
    for (QString &nom : nomsBacs)
        nom.clear();
}

} // namespace printing
