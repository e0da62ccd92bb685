/*
 * Holds the process-wide values that number conversion, settings access and message boxes read,
 * and can put them back to their initial state. They are plain globals without locking, so they
 * have to be set before other threads read them. Each default is written twice, in its definition
 * and in resetStartupState(), and the two must change together.
 */
#include "framework/StartupState.h"

namespace framework {

QString FichierPreferences;
int TwipsParPixelEcranX = 15;
int TwipsParPixelEcranY = 15;
int LangueEcran = 1;
int LangueAlternative = 0;
int CodeProgramme = 0;
QChar FonctionLogiciel;
QString TitreApplication = QStringLiteral("KAV");
QString TitreFenetrePrincipale = QStringLiteral("KAV");
QChar SeparateurDecimal = '.';
QChar SeparateurMilliers = ',';
QChar SeparateurListe = ';';
QString DeviseLocale;
QString DeviseInternationale;
QString SeparateurCSV = QStringLiteral(",");
QString EncadrementCSV = QStringLiteral("\"");
// Equals enclosure, separator, enclosure, but is stored on its own: changing either of the other
// two does not update it.
QString SeparateurChampsCSV = QStringLiteral("\",\"");

void resetStartupState()
{
    FichierPreferences.clear();
    TwipsParPixelEcranX = 15;
    TwipsParPixelEcranY = 15;
    LangueEcran = 1;
    LangueAlternative = 0;
    CodeProgramme = 0;
    FonctionLogiciel = QChar();
    TitreApplication = QStringLiteral("KAV");
    TitreFenetrePrincipale = QStringLiteral("KAV");
    SeparateurDecimal = '.';
    SeparateurMilliers = ',';
    SeparateurListe = ';';
    DeviseLocale.clear();
    DeviseInternationale.clear();
    SeparateurCSV = QStringLiteral(",");
    EncadrementCSV = QStringLiteral("\"");
    SeparateurChampsCSV = QStringLiteral("\",\"");
}

} // namespace framework
