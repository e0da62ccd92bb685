// What the print engine reads once per run and every job of the run shares:
// the margins and font of the settings, the preferred zoom, the company's
// name (read at the first job) and the translated texts of the page set-up
// (read at the first page set-up).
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

// Read the settings flags and the texts above, the first time only.
void LireReglagesRun();
void LireTextesRun();

// Back to the state before any job of the run (tests).
void resetRunSettings();

} // namespace printing
