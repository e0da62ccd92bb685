// The print engine's table engine: a composer declares the columns of a table
// in ColonnesTableau (captions, widths, alignments, flags), opens it with
// DebuterTableau, sets each column's Texte and calls AjouterLigneTableau once
// per row, and closes it with TerminerTableau. The format and header row are
// built at the first row of each table and reused for the others.
//
// Header and body rows go to the print document as lists of texts, so no
// character of a caption or cell (a "|" or ";" included) can move or split a
// cell. Widths are in twips.
#pragma once

#include "platform/print/PrintDocument.h"

#include <QString>
#include <QStringList>
#include <array>

namespace printing {

struct ColonneTableau {
    QString Caption;
    int Largeur = 0; // twips
    bool Gras = false;
    bool Souligne = false;
    bool Italique = false;
    bool Trait = false;
    int AlignH = 0; // 0 left, 1 right, 2 centre, 3 justified; other values: no code
    int AlignV = 0; // 0 top, 1 middle, 2 bottom; other values: no code
    bool SansRetour = false;
    QString Texte;
};

inline constexpr int MaxColonnesTableau = 20;

struct TableauColonnes {
    // Columns 1 to MaxColonnesTableau (slot 0 unused); NbColonnes are in use.
    std::array<ColonneTableau, MaxColonnesTableau + 1> Colonnes;
    int NbColonnes = 0;
    bool EnteteGras = false;
    bool CorpsGras = false;
    qint32 TrameEntete = 0xFFFFFF;
    qint32 TrameCorps = 0xFFFFFF;
    QString Format;
    QStringList Entete; // empty: the table has no header row
    QStringList Corps;
    bool FormatPret = false;
};

extern TableauColonnes ColonnesTableau;

void ViderColonnes();
void DebuterTableau();
void AjouterLigneTableau();
void TerminerTableau();
// Shortens each caption wider than its column less 140 twips, in the header's
// font, until it fits (an empty rest only in a column wider than 140 twips).
void TronquerEntetesColonnes();
// The cell styles of the current table applied to the document's font before
// a cell is laid out: row 0 is the header row, columns count from 1.
void AppliquerStyleCellule(platform::PrintDocument &document, int ligne, int colonne);

// Back to the state before any table (tests).
void resetPrintTables();

} // namespace printing
