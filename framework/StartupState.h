// Start-up state of a program: set once by the framework start-up
// (vs_InitKav and what it calls) and read-only afterwards.
//
// The separators hold the user locale's values; before the start-up runs they
// hold "." and "," so that number conversions behave sensibly in tools and
// tests that never start the framework.
#pragma once

#include <QChar>
#include <QString>

namespace framework {

extern QString FichierPreferences;     // user data folder + "~KAV.dat"
extern int TwipsParPixelEcranX;        // screen twips per pixel, horizontal
extern int TwipsParPixelEcranY;        // screen twips per pixel, vertical
extern int LangueEcran;                // screen language 1..18
extern int LangueAlternative;          // 3 for language 4, 7 for 12, else 0
extern int CodeProgramme;              // program code 1..22 (13 for the child programs)
extern QChar FonctionLogiciel;         // software-function letter of the program code
extern QString TitreApplication;       // "KAV": title of every message box
extern QString TitreFenetrePrincipale; // caption of the program's main form
extern QChar SeparateurDecimal;
extern QChar SeparateurMilliers;
extern QChar SeparateurListe;
extern QString DeviseLocale;
extern QString DeviseInternationale;
extern QString SeparateurCSV;
extern QString EncadrementCSV;
extern QString SeparateurChampsCSV;

// Back to the values before start-up (tests).
void resetStartupState();

} // namespace framework
