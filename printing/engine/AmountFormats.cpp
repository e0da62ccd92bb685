// Amount formats and their fitting into table columns (see AmountFormats.h).
#include "printing/engine/AmountFormats.h"

#include "framework/data/DataLayerLink.h"
#include "framework/forms/MessageBox.h"
#include "platform/os/MessageSink.h"
#include "printing/engine/PrintJob.h"
#include "printing/engine/RunSettings.h"

namespace printing {

// Until ChargerFormatsMontants has run, the formats are empty and FormaterMontant falls back on
// each amount's own decimals.
TableFormatsMontants FormatsMontants;

namespace {

// A precision of 2 gives "#,#0.00". At 0 or below the point is left out too.
QString formatDePrecision(const char *flag)
{
    const int n = PrecisionMontant(flag);
    return n <= 0 ? QStringLiteral("#,#0") : QStringLiteral("#,#0.") + QString(n, QLatin1Char('0'));
}

// Gives a pointer into the shared table, not a copy. The comparison is case-sensitive, so "cp"
// counts as unknown and gives nullptr.
const FormatsMontant *formatsDe(const QString &kind)
{
    if (kind == QLatin1String("CP"))
        return &FormatsMontants.CP;
    if (kind == QLatin1String("CV"))
        return &FormatsMontants.CV;
    if (kind == QLatin1String("CD"))
        return &FormatsMontants.CD;
    if (kind == QLatin1String("BM"))
        return &FormatsMontants.BM;
    return nullptr;
}

} // namespace

// The flag names do not all follow the kinds: CD reads the "Cdes" flags and BM the "CM" flags.
// Calling it again replaces all eight formats.
void ChargerFormatsMontants()
{
    FormatsMontants.CP = {formatDePrecision("E_Imp_CP_PrecisionDetail"), formatDePrecision("E_Imp_CP_PrecisionTotaux")};
    FormatsMontants.CV = {formatDePrecision("E_Imp_CV_PrecisionDetail"), formatDePrecision("E_Imp_CV_PrecisionTotaux")};
    FormatsMontants.CD = {formatDePrecision("E_Imp_Cdes_PrecisionDetail"),
                          formatDePrecision("E_Imp_Cdes_PrecisionTotaux")};
    FormatsMontants.BM = {formatDePrecision("E_Imp_CM_PrecisionDetail"), formatDePrecision("E_Imp_CM_PrecisionTotaux")};
}

QString FormaterMontant(const framework::Montant &montant, const QString &format)
{
    if (format.isEmpty()) {
        // No format: the amount as it is, without trailing zeros.
        int decimales = 4;
        // Units are ten-thousandths. 12.5 is 125000 units: three zeros come off, leaving 125 and
        // one decimal. An amount of 0 stops at no decimals, thanks to the test on `decimales`.
        qint64 u = montant.units();
        while (decimales > 0 && u % 10 == 0) {
            u /= 10;
            --decimales;
        }
        return montant.format(decimales, false);
    }
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    // Counts the characters after the point: "#,#0.00" has 7 characters with the point at index 4,
    // so 7 - 4 - 1 = 2 decimals.
    const int decimales = point < 0 ? 0 : int(format.size() - point - 1);
    // Amounts hold four decimals; further places can only be zeros.
    QString texte = montant.format(qMin(decimales, 4), format.contains(QLatin1Char(',')));
    if (decimales > 4)
        texte += QString(decimales - 4, QLatin1Char('0'));
    return texte;
}

void FormaterMontantColonne(PrintJob &job, const framework::Montant &montant, int colonne, bool detail,
                            const QString &kind)
{
    // Measured in the font the column's cells will be laid out in.
    auto largeurTexte = [&job](const QString &texte) { return job.ControleImpression.textWidth(texte); };
    // The column number comes from the caller's layout: a wrong one is said,
    // never written past the table's columns.
    if (colonne < 1 || colonne > MaxColonnesTableau) {
        framework::frm_Message(
            QStringLiteral("FormaterMontantColonne : colonne %1 hors de 1 à %2").arg(colonne).arg(MaxColonnesTableau),
            QString(), platform::MsgCritical);
        return;
    }
    ColonneTableau &col = job.ColonnesTableau.Colonnes[colonne];
    const FormatsMontant *formats = formatsDe(kind);
    // A copy, because the fitting below shortens it; the shared formats must stay whole for the
    // next amount.
    QString format = formats ? (detail ? formats->Detail : formats->Totaux) : QString();
    const double m = job.MargeCelluleTableau;
    const double w = col.Largeur;
    QString texte = FormaterMontant(montant, format);
    // A column narrower than two margins takes the full text without any fitting. Otherwise the
    // text plus one margin must fit the width.
    if (w < 2 * m || largeurTexte(texte) + m <= w) {
        col.Texte = texte;
        return;
    }
    // A remainder means that the amount has a fractional part. A whole amount skips the
    // shortening, since losing decimals would not mark anything cut off.
    if (montant.units() % 10000 != 0) {
        // Six characters is "#,#0.0", the shortest format with a decimal. If "#,#0.000" is too
        // wide but "#,#0.00" fits, the loop stops at 7 characters and the text is written with one
        // decimal and "+". Starting from "#,#0.00", the loop reaches 6 and the "#" run takes over.
        while (largeurTexte(texte) > w - m && format.size() > 6) {
            format.chop(1);
            texte = FormaterMontant(montant, format);
        }
        if (format.size() > 6) {
            format.chop(1); // room for the "+"
            col.Texte = FormaterMontant(montant, format) + QLatin1Char('+');
            return;
        }
    }
    // Tries the longest run first, so the first that fits is the widest, up to eight.
    for (int n = 8; n >= 2; --n) {
        const QString dieses(n, QLatin1Char('#'));
        if (largeurTexte(dieses) + m <= w) {
            col.Texte = dieses;
            return;
        }
    }
    // Last resort, written without measuring, so that the cell is never left blank or with a cut
    // number.
    col.Texte = QStringLiteral("#");
}

// Empties the formats in place, so amounts print with their own decimals until the flags are read
// again.
void resetAmountFormats()
{
    FormatsMontants = {};
}

} // namespace printing
