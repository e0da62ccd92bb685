// The archive dossier of a project, Foliopress's one document: a project
// sheet (general data, dates, client, labour settings, miscellaneous data and
// the project-level detail lines), then one block per item: its title strip,
// drawing, characteristics and description, detail lines, labour, messages,
// components and price synthesis, each under its switch of the start
// parameters (RunControlParameters.h).
//
// The run control calls ImprimerDossierArchive once, after the databases are
// open. The driver starts the print job at the first selected item and
// leaves it open (DocumentDebute set); the caller ends it with
// TerminerDocument. Nothing selected: no job, nothing printed.
//
// Positions are in twips (567 to the centimetre); the item drawing's used
// size comes back in millimetres.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace printing {

// A dossier job was started and is still open.
extern bool DocumentDebute;

// The current item's description lines and their bold flags, re-created
// empty for every item (the item sheet fills and prints them).
inline constexpr int MaxLignesDescription = 200;
extern QStringList LignesDescription;
extern QList<bool> LignesDescriptionGras;
extern int NbLignesDescription;

// The pseudo item number under which a project's own lines are stored.
inline constexpr int RepereProjet = 32767;

// Lot id not 0: every project that has items in that lot; else the one
// project. Item number not 0: that item alone, without the project sheet;
// 0: every item numbered below 10000, after the project sheet.
void ImprimerDossierArchive(qint32 idLot, qint32 idProjet, qint32 idElevation, bool apercu);

// The project sheet, at the current position.
void ImprimerFicheDossier(qint32 idProjet);

// A centred section title at the left of the body: `largeur` is replaced by
// the body width of the orientation (and given back); a height of 0 is as
// high as the text. Red text when asked; a blank line follows.
void ImprimerTitreSection(const QString &texte, int &largeur, int hauteur, bool cadre, int taillePolice, bool rouge);

// Two columns, label and value, without a header row (the project sheet).
void ColonnesDonneesValeur();
// One centred column with a bold header: the translated caption.
void ColonneTitre(const QString &caption);

// Whether the temporary fabrication data holds the item in that lot.
bool RepereDansLot(qint32 idLot, qint32 idProjet, qint32 idElevation);
// The name of a site (a value of the enumerated environment variable 4);
// empty for 0.
QString NomSiteSaisie(qint32 idSite);
// Called after each item's detail lines; does nothing.
void ApresDetailsRepere(qint32 idProjet, qint32 idElevation);

// Tariff texts of the miscellaneous database (origins "TD", "TN", "DV").
QString DescriptionTarifTD(qint32 id);
QString DescriptionTarifTN(qint32 id);
QString DescriptionTarifDV(qint32 id);

// A table's title: a bold paragraph, on a new page when fewer than four
// 10-point lines would follow it on this one.
void TitreTableau(const QString &titre);
// The company reference (tRefSoc) of a reference id; empty when unknown.
QString RefSocieteDe(const QVariant &idRefSoc);

// Printed forms shared by the dossier's tables: "#0.00" in the regional
// settings' decimal separator (the field's own value, a Single as a Single,
// rounded once to hundredths half away from zero; the marker beyond the
// currency range), the translated "Oui"/"Non", and a field's own
// text form (numbers as the regional settings write them, single-precision
// values to 7 significant digits, dates in the short date form).
QString FormatMontant(const QVariant &value);
QString TexteOuiNon(const QVariant &value);
QString TexteChamp(const QVariant &value);

// Back to the state before any dossier (tests).
void resetDossierArchive();

} // namespace printing
