// Foliopress's start parameters: the job the main application wrote into
// section "Foliopress" of the hand-over file before starting the program.
//
// The run control reads them once, after the databases are open; the dossier
// and its item sections read the switches for the rest of the run. A switch
// is on only when its stored text is exactly "-1" ("1" or "True" are off).
// A missing key, or a missing section, gives the defaults: project 0, every
// item, no PDF path, every switch off.
#pragma once

#include <QString>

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

extern ParametresDossierRun ParametresDossier;

// The name of the hand-over file's section that holds the job.
inline constexpr const char *SectionParametres = "Foliopress";

// Reads the section (framework::FichierProcessus) into ParametresDossier.
void LireParametresDossier();

// Back to the defaults (tests).
void resetParametresDossier();

} // namespace printing
