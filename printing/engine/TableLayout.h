// The layout of a table of the print engine: its columns (captions, widths,
// alignments, flags and the texts of the row being added) and the format and
// header row built at its first row. A job holds one (PrintJob::ColonnesTableau);
// the table engine (PrintTables.h) fills and emits it. Widths are in twips.
#pragma once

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

} // namespace printing
