// The query table; see SqlTable.h.
#include "printing/engine/SqlTable.h"

#include "framework/FrameworkMessages.h"
#include "platform/db/DbErrors.h"
#include "printing/engine/FieldText.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace printing {

// Prints the rows of a query as a document made of one table, with columns described by the
// globals below, which the caller fills beforehand. ImprimeTableauSQL opens the query, starts the
// document and the table, has PrepareColonnesTableau copy the column definitions into the job,
// then turns each record into a table row through TexteFormate. Definitions and job columns share
// the same index, starting at 1.
QList<DefColonneSQL> ColonnesSQL;
int NbColonnesSQL = 0;
float TaillePoliceSQL = 8;

namespace {

bool estDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

} // namespace

// The value's kind picks the path: null gives an empty text, an empty mask leaves the text to
// TexteChamp, dates and numbers follow the mask, and what does not convert to a number keeps its
// own text.
QString TexteFormate(const QVariant &valeur, const QString &masque)
{
    if (valeur.isNull())
        return QString();
    if (masque.isEmpty())
        return TexteChamp(valeur);
    if (estDate(valeur)) {
        // Minutes ("nn") and months ("mm") as the Windows masks write them.
        QString qt = masque;
        // The order matters: months must become "MM" before minutes take over "mm". "dd/mm/yyyy
        // hh:nn" becomes "dd/MM/yyyy hh:mm"; the other way round, minutes would end up as months.
        qt.replace(QLatin1String("mm"), QLatin1String("MM")).replace(QLatin1String("nn"), QLatin1String("mm"));
        return valeur.toDateTime().toString(qt);
    }
    bool nombre = false;
    const double x = valeur.toDouble(&nombre);
    if (!nombre)
        return valeur.toString();
    const qsizetype point = masque.indexOf(QLatin1Char('.'));
    // Each character after the point counts as one decimal: "#,##0.0" gives 1, "0.00" gives 2 and
    // "0" gives 0.
    const int decimales = point < 0 ? 0 : int(masque.size() - point - 1);
    QLocale locale;
    // A comma in the mask only switches grouping on; the separators themselves come from the
    // default locale.
    if (!masque.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Half away from zero, as the masks round.
    const double echelle = std::pow(10.0, decimales);
    // With mask "0.0", 1.25 is scaled to 12.5, rounded to 13 and written as 1.3; -1.25 gives -1.3.
    return locale.toString(std::round(x * echelle) / echelle, 'f', decimales);
}

void PrepareColonnesTableau(PrintJob &job)
{
    const platform::PrintDocument &doc = job.ControleImpression;
    TableauColonnes &ColonnesTableau = job.ColonnesTableau;
    // Slot 0 of the list is unused, so 6 entries allow 5 columns at most, whatever NbColonnesSQL
    // says.
    const int n = qBound(0, NbColonnesSQL, qMin(MaxColonnesTableau, int(ColonnesSQL.size()) - 1));
    ColonnesTableau.NbColonnes = n;
    int utilisee = 0;
    for (int i = 1; i <= n; ++i) {
        ColonneTableau &c = ColonnesTableau.Colonnes[i];
        c.Caption = ColonnesSQL[i].Titre;
        // 567 twips make one centimetre: 2 cm gives 1134.
        c.Largeur = int(std::lround(ColonnesSQL[i].LargeurCm * 567));
        c.Gras = ColonnesSQL[i].Gras;
        c.AlignV = 1;
        c.AlignH = 0;
        utilisee += c.Largeur;
    }
    // Only the last column can take the rest of the line: with 10000 twips between the margins and
    // 7000 used, it gets 3000, and 0 when the others already fill the line. A zero width in an
    // earlier column stays 0.
    if (n > 0 && ColonnesTableau.Colonnes[n].Largeur == 0)
        ColonnesTableau.Colonnes[n].Largeur =
            qMax(0, int(std::lround(doc.pageWidth() - doc.marginLeft() - doc.marginRight())) - utilisee);
    ColonnesTableau.EnteteGras = true;
    ColonnesTableau.CorpsGras = false;
    TronquerEntetesColonnes(job);
}

void ImprimeTableauSQL(PrintJob &job, const platform::DatabasePtr &connexion, const QString &sql, const QString &titre)
{
    // Every row is read when the query opens: opening it first means a query
    // the engine refuses leaves no half-started document behind.
    platform::RecordsetPtr rs;
    try {
        rs = platform::Recordset::open(connexion, sql, true, platform::CursorType::ForwardOnly,
                                       platform::LockType::ReadOnly);
    } catch (const platform::DbException &e) {
        framework::frm_MsgErreurExecution(e.error().number, e.error().description);
        return;
    }
    job.MargeCelluleTableau = 0;
    job.NomDocument = titre;
    job.ModeApercu = true;
    job.MargesParametrees = true;
    DebuterDocument(job);
    job.ControleImpression.setFontSize(TaillePoliceSQL);
    DebuterTableau(job);
    // Must follow the start of the document, as the last column's width may depend on the page and
    // its margins, and precede the first row.
    PrepareColonnesTableau(job);
    TableauColonnes &ColonnesTableau = job.ColonnesTableau;
    // A query without rows skips the loop, yet the document is still started and ended.
    for (; !rs->eof(); rs->moveNext()) {
        for (int i = 1; i <= ColonnesTableau.NbColonnes; ++i)
            ColonnesTableau.Colonnes[i].Texte = TexteFormate(rs->value(ColonnesSQL[i].NomChamp), ColonnesSQL[i].Format);
        AjouterLigneTableau(job);
    }
    rs->close();
    TerminerTableau(job);
    TerminerDocument(job);
}

void resetSqlTable()
{
    ColonnesSQL.clear();
    NbColonnesSQL = 0;
    TaillePoliceSQL = 8;
}

} // namespace printing
