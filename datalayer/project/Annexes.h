// Annexes: the free-field values kept for a client (tbl_Clients_Annexes), a
// project (tbl_Projet_Annexes) or an item (tbl_Elevation_Annexes), one row
// per field type (iTypeAnnexe) with a number (sValeur) and a text (mAnnexe).
//
// The level follows from the ids given: project 0 and item 0 is the client's
// annex, an item other than 0 the item's (of that project), otherwise the
// project's. A text "§§" followed by a number is not a text but a reference
// to an entry of the field's list of choices (the number). Lotcourier reads
// its free fields through sai_LitAnnexe.
#pragma once

#include <QString>

namespace datalayer {

// "SELECT * FROM <the level's table> WHERE <owner> AND iTypeAnnexe=<type>".
QString sai_SqlAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe);

// Reads the first annex row; the outputs start as 0, "" and 0 and stay so
// without a row. Mode 0: text = mAnnexe, and when it is empty value =
// sValeur, and when it is "§§n" reference = n and text "". Mode 1: value =
// sValeur. Mode 2: text = mAnnexe, and reference = n when it is "§§n" (the
// text keeps that form). Any other mode shows "Pas prévu" and ends the program.
void sai_LitAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe, int mode, float &valeur,
                   QString &texte, qint32 &reference);

// Writes the annex row (added when missing, else its first row updated).
// Mode 1: sValeur = value and mAnnexe empty. Mode 2: mAnnexe = text, where
// an empty text with a reference other than 0 becomes "§§" + reference (in
// the caller's variable too). Any other mode shows "Pas prévu" and ends.
void sai_EcritAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe, int mode, float valeur,
                     QString &texte, qint32 reference);

// Deletes the annex rows of that field.
void sai_SupprimeAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe);

// mAnnexe of the item's annex (Null as ""); "" without a row.
QString sai_ElevationAnnexeTexte(qint32 idProjet, int idElevation, int typeAnnexe);

} // namespace datalayer
