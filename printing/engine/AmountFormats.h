// Amount formats of the suite's documents: a detail and a total number format
// for each amount kind, read once from the company's precision flags, and
// the routine that puts an amount into a table column so that it always fits
// the column (fewer decimals with a "+", or a run of "#").
//
// Callers: documents that print amounts in tables (the job's ColonnesTableau,
// PrintTables.h). Widths are measured in the job's document's current font.
#pragma once

#include "framework/Montant.h"

#include <QString>

namespace printing {

class PrintJob;

// Formats as "#,#0" or "#,#0." followed by as many zeros as decimals.
struct FormatsMontant {
    QString Detail;
    QString Totaux;
};

// Amount kinds "CP", "CV", "CD" and "BM".
struct TableFormatsMontants {
    FormatsMontant CP, CV, CD, BM;
};

extern TableFormatsMontants FormatsMontants;

// Reads the eight precision flags (a precision of 0 or less: no decimals).
void ChargerFormatsMontants();

// The text of an amount in a number format of the kind above: grouped
// thousands when the format has ",", as many decimals as follow its ".", in
// the regional separators. An empty format gives the amount's own decimals.
QString FormaterMontant(const framework::Montant &montant, const QString &format);

// Puts the amount into the Texte of column `colonne` of ColonnesTableau, in
// the kind's detail or total format (an unknown kind: an empty format). A
// text too wide for the column loses decimals and ends in "+" when the
// amount has a fractional part; otherwise the widest run of "#" that fits
// takes its place. A column outside 1 to MaxColonnesTableau is said and
// nothing is written.
void FormaterMontantColonne(PrintJob &job, const framework::Montant &montant, int colonne, bool detail,
                            const QString &kind);

// Back to the state before ChargerFormatsMontants (tests).
void resetAmountFormats();

} // namespace printing
