// The print job of an archive dossier: the engine's job (its document and
// settings) with the values the main application handed over for this run
// (the project, the item, the forced PDF and the switches of the sections)
// and what the dossier carries from item to item.
//
// The run control creates it (TraiterImpression), fills ParametresDossier
// from the hand-over file (RunControlParameters.h) and passes it to
// ImprimerDossierArchive, which hands it to every section. A switch is on
// only when its stored text is exactly "-1" ("1" or "True" are off); a
// missing key, or a missing section, gives the defaults: project 0, every
// item, no PDF path, every switch off.
#pragma once

#include "printing/engine/PrintJob.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace printing {

struct ParametresDossierRun {
    qint32 IdLot = 0;     // read but not used: the dossier is always of one project
    qint32 IdDossier = 0; // the project to print
    // 0: every item numbered below 10000, after the project sheet; else that
    // item alone. Held on 32 bits: a number out of the 16-bit range names no
    // item instead of wrapping onto another one.
    qint32 IdRepere = 0;
    QString NomPDF_Force; // the PDF to write; empty: print
    QString NomFichier;   // read but not used
    bool SupFab = false;  // read but not used
    bool SupSaisie = false;
    // Project sheet.
    bool DossierDivers = false;   // general data, dates, client, labour, miscellaneous
    bool DossierNegoce = false;   // project-level articles and fillings
    bool DossierRemarque = false; // project-level remarks
    bool Dossiertarifs = false;   // project-level price lines
    // Item blocks.
    bool VueDessin = false;
    bool VueVE = false;
    bool VueDescription = false;
    bool VuePrix = false;
    bool VueTarifs = false;
    bool VueRemarques = false;
    bool VueEnsemble = false;
    bool VueComposants = false;
    bool VueMO = false;
    bool VueUsinage = false;
    bool VueInfos = false;
    bool VueMessage = false;
    bool VueArticles = false;
};

// The most description lines an item prints.
inline constexpr int MaxLignesDescription = 200;

class DossierJob : public PrintJob
{
public:
    ParametresDossierRun ParametresDossier; // the hand-over values
    // A dossier document was started and is still open.
    bool DocumentDebute = false;
    // The current item's description lines and their bold flags, re-created
    // empty for every item (the item sheet fills and prints them).
    QStringList LignesDescription;
    QList<bool> LignesDescriptionGras;
    int NbLignesDescription = 0;
    // An item's detail table is open: the next kind closes it first.
    bool TableDetailsOuverte = false;
};

} // namespace printing
