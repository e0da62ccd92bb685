// What the archive dossier's sections share: the section and table titles,
// the label/value and title layouts, the printed forms of values and the
// small lookups of items, sites and tariffs. Positions are in twips.
//
// Callers: the project sheet (DossierFiche.cpp) and the item sections.
#pragma once

#include <QString>
#include <QVariant>

namespace printing {

class DossierJob;

// The pseudo item number under which a project's own lines are stored.
inline constexpr int RepereProjet = 32767;

// A centred section title at the left of the body: `largeur` is replaced by
// the body width of the orientation (and given back); a height of 0 is as
// high as the text. Red text when asked; a blank line follows.
void ImprimerTitreSection(DossierJob &job, const QString &texte, int &largeur, int hauteur, bool cadre,
                          int taillePolice, bool rouge);

// Two columns, label and value, without a header row (the project sheet).
void ColonnesDonneesValeur(DossierJob &job);
// One centred column with a bold header: the translated caption.
void ColonneTitre(DossierJob &job, const QString &caption);

// Whether the temporary fabrication data holds the item in that lot.
bool RepereDansLot(qint32 idLot, qint32 idProjet, qint32 idElevation);
// The name of a site (a value of the enumerated environment variable 4);
// empty for 0.
QString NomSiteSaisie(qint32 idSite);
// Called after each item's detail lines; does nothing.
void ApresDetailsRepere(DossierJob &job, qint32 idProjet, qint32 idElevation);

// Tariff texts of the miscellaneous database (origins "TD", "TN", "DV").
QString DescriptionTarifTD(qint32 id);
QString DescriptionTarifTN(qint32 id);
QString DescriptionTarifDV(qint32 id);

// A table's title: a bold paragraph, on a new page when fewer than four
// 10-point lines would follow it on this one.
void TitreTableau(DossierJob &job, const QString &titre);
// The company reference (tRefSoc) of a reference id; empty when unknown.
QString RefSocieteDe(const QVariant &idRefSoc);

// The translated "Oui"/"Non" of a flag. Stored numbers print through
// MontantsHorsLimites (MontantsHorsLimites.h), which names a value out of
// range.
QString TexteOuiNon(const QVariant &value);

} // namespace printing
