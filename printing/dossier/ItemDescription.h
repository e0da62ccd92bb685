// The description lines of an item's sheet: its environment variables, its
// component information, then one entry per element of its detail rows (the
// element's header in bold, its component and text lines with their
// dimensions and angles), runs of identical elements condensed into one
// entry when the company asks for it.
//
// The dossier driver calls ConstruitDescriptionElevation (declared with the
// other item-sheet sections in DossierArchiveSections.h) and prints the list
// with ImprimeListeDescription. The lists are 0-based here: line k of the
// description is lignes[k - 1]; a full list grows, so no line is lost.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace printing {

class MontantsHorsLimites;

// Appends a line and its bold flag at position `nbLignes`, growing the lists
// when they are full.
void AjouteLigneDescription(QStringList &lignes, QList<bool> &gras, int &nbLignes, const QString &texte, bool enGras);

// The item's environment variables of classes 1 and 2, in their order: yes/no
// variables set to yes by their label, numbers as "label(value)", list values
// as "label=value"; lines the list holds already are not repeated. A value
// out of range prints "label(****)", noted in `controle` under its label.
void AjouteVariablesEnv(qint32 idProjet, qint32 idCompteur, QStringList &lignes, QList<bool> &gras, int &nbLignes,
                        MontantsHorsLimites &controle);
// The item's component information of the temporary fabrication data
// (positions and computed texts); lines the list holds already are not
// repeated. A position out of range prints the marker, noted in `controle`.
void AjouteInfosComposants(qint32 idProjet, int idElevation, QStringList &lignes, QList<bool> &gras, int &nbLignes,
                           MontantsHorsLimites &controle);
// The labels ("name = ") of the five user variables of a text line; empty
// where the line has none or is not a line of user values.
void LitVariablesUtilisateur(std::array<QString, 5> &libelles, qint32 idTexte, qint32 idLigneTexte);

} // namespace printing
