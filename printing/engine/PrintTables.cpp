// Table engine: format codes from the column layout, header and body rows,
// row shades reset after every row, and the cell styles.
#include "printing/engine/PrintTables.h"

#include "printing/engine/PrintJob.h"

#include "platform/os/PendingEvents.h"

namespace printing {

namespace {

QString alignmentCodes(const ColonneTableau &c)
{
    static const char *horizontal[] = {"<", ">", "^", "="};
    static const char *vertical[] = {"", "+", "_"};
    QString code;
    if (c.AlignH >= 0 && c.AlignH <= 3)
        code += QLatin1String(horizontal[c.AlignH]);
    if (c.AlignV >= 0 && c.AlignV <= 2)
        code += QLatin1String(vertical[c.AlignV]);
    if (c.Trait)
        code += QLatin1Char('!');
    if (c.SansRetour)
        code += QLatin1Char('~');
    return code;
}

} // namespace

void ViderColonnes(PrintJob &job)
{
    TableauColonnes &t = job.ColonnesTableau;
    for (ColonneTableau &c : t.Colonnes)
        c = ColonneTableau{};
    t.Format.clear();
    t.Entete.clear();
    t.Corps.clear();
    t.FormatPret = false;
}

void DebuterTableau(PrintJob &job)
{
    TableauColonnes &t = job.ColonnesTableau;
    // Each table builds its own format and header row at its first row, even
    // when the section before left its table open with a format of its own;
    // and its cells start empty, so that a cell a layout does not fill never
    // shows the last text of that table (a layout declared before this call
    // keeps its columns: only their texts go).
    for (ColonneTableau &c : t.Colonnes)
        c.Texte.clear();
    t.Format.clear();
    t.Entete.clear();
    t.Corps.clear();
    t.FormatPret = false;
    job.ControleImpression.startTable();
}

void AjouterLigneTableau(PrintJob &job)
{
    TableauColonnes &t = job.ColonnesTableau;
    const int n = qBound(0, t.NbColonnes, MaxColonnesTableau);
    // The window keeps answering while rows are added.
    platform::processPendingEventsThrottled();
    const bool premiereLigne = !t.FormatPret;
    if (premiereLigne) {
        QStringList codes;
        qsizetype longueurTitres = 0;
        t.Entete.clear();
        for (int i = 1; i <= n; ++i) {
            const ColonneTableau &c = t.Colonnes[i];
            codes << alignmentCodes(c) + QString::number(c.Largeur);
            t.Entete << c.Caption;
            longueurTitres += c.Caption.size();
        }
        t.Format = codes.isEmpty() ? QString() : codes.join(QLatin1Char('|')) + QLatin1Char(';');
        if (longueurTitres == 0)
            t.Entete.clear();
        t.FormatPret = true;
    }
    t.Corps.clear();
    for (int i = 1; i <= n; ++i)
        t.Corps << t.Colonnes[i].Texte;
    // Only the first row of a table with a header row starts the table; every
    // other row continues it.
    const bool suite = !(premiereLigne && !t.Entete.isEmpty());
    job.ControleImpression.addTable(t.Format, t.Entete, t.Corps, t.TrameEntete, t.TrameCorps, suite);
    t.TrameCorps = 0xFFFFFF;
    t.TrameEntete = 0xFFFFFF;
}

void TerminerTableau(PrintJob &job)
{
    job.ControleImpression.endTable();
    ViderColonnes(job);
}

void TronquerEntetesColonnes(PrintJob &job)
{
    TableauColonnes &t = job.ColonnesTableau;
    platform::PrintDocument &doc = job.ControleImpression;
    const bool gras = doc.fontBold();
    if (t.EnteteGras)
        doc.setFontBold(true);
    for (int i = 1; i <= qBound(0, t.NbColonnes, MaxColonnesTableau); ++i) {
        ColonneTableau &c = t.Colonnes[i];
        const int place = c.Largeur - 140;
        if (c.Caption.isEmpty() || doc.textWidth(c.Caption) <= place)
            continue;
        QString reste = c.Caption;
        while (!reste.isEmpty() && doc.textWidth(reste) >= place)
            reste.chop(1);
        if (!reste.isEmpty() || c.Largeur > 140)
            c.Caption = reste;
    }
    doc.setFontBold(gras);
}

void AppliquerStyleCellule(const TableauColonnes &t, platform::PrintDocument &doc, int ligne, int colonne)
{
    const ColonneTableau &c = t.Colonnes[qBound(0, colonne, MaxColonnesTableau)];
    if (ligne == 0) {
        doc.setFontUnderline(false);
        doc.setFontBold(t.EnteteGras);
        return;
    }
    doc.setFontBold(c.Gras || t.CorpsGras);
    doc.setFontUnderline(c.Souligne);
    doc.setFontItalic(c.Italique);
}

} // namespace printing
