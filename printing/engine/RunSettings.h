// What the print engine reads once per run and every job of the run shares:
// the margins and font of the settings, the preferred zoom, the company's
// name (read at the first job) and the translated texts of the page set-up
// (read at the first page set-up).
//
// The margins, the font and the amounts' precisions are company settings
// ("SOCnox.dat") that an administrator types by hand: a value no page can
// hold (a margin below 0 or above MargeMaxCm, not a number; a font name that
// is empty, longer than PoliceMaxCaracteres or holds a control character; a
// precision above PrecisionMaxMontant) is said, naming the file, the key and
// the value, and the installation's default is used, so that such a value
// never crashes a print or makes a broken page.
#pragma once

#include "printing/engine/PrintJob.h"

#include <QString>
#include <QStringList>

namespace printing {

// The texts the engine translates once per run.
struct TextesImpressionRun {
    QString Annuler;
    QString PageImpression; // "Impression de la page %d de"
    QString Imprimante;     // "sur l'imprimante %s (sur %s)"
    QString EnCours;        // "Impression en cours ..."
    QString Page;
    QString PageDe;
    QStringList MenuZoom; // whole page, page width, two pages, several pages
};

extern MargesCm ReglagesMarges;
extern QString PoliceDocument;
extern int ModeZoomPrefere;
extern QString NomSociete;
extern TextesImpressionRun TextesImpression;
// Printer profile file of the documents (kept empty here: the profile's keys
// then give their defaults).
extern QString FichierProfilImprimante;

// The bounds of the company settings read here. Two margins of 7 cm leave a
// third of an A4's short side (21 cm) for the page's text.
inline constexpr double MargeMaxCm = 7;
inline constexpr qsizetype PoliceMaxCaracteres = 31; // a font's face name
// Amounts hold four decimals, further places being written as zeros; ten
// already fill a table column. The installation gives two.
inline constexpr int PrecisionMaxMontant = 10;
inline constexpr int PrecisionDefautMontant = 2;

// The decimals of amounts a company precision flag gives (0 for 0 or less,
// as the amount formats read it), within the bound above.
int PrecisionMontant(const char *flag);

// Read the settings flags and the texts above, the first time only.
void LireReglagesRun();
void LireTextesRun();

// Back to the state before any job of the run (tests).
void resetRunSettings();

} // namespace printing
