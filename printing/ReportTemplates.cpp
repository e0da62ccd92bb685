// Report templates (see ReportTemplates.h): loading a report from the
// reports folder and printing its rows as one table.
#include "printing/ReportTemplates.h"

#include "framework/BusyCursor.h"
#include "framework/DataLayerLink.h"
#include "framework/MessageBox.h"
#include "framework/Translation.h"
#include "framework/XmlRoutines.h"
#include "platform/DbErrors.h"
#include "platform/JetDatabase.h"
#include "platform/MessageSink.h"
#include "platform/Recordset.h"
#include "printing/PrintEngine.h"
#include "printing/PrintTables.h"
#include "printing/frmImprimer.h"

#include <QDir>
#include <optional>

namespace printing {

// Consumed by ImprimerRapport, which copies and clears it, so the caller must set it again before
// each report.
QString NomRapport;
// When true, KAV.xml is left out of the search and the captions are printed as the template spells
// them, untranslated.
bool SansModeleDefaut = false;
// Path of the database file the report's query runs on. ImprimerRapport does not clear it, unlike
// the name.
QString SourceRapport;

namespace {

// A report's own page margins, twips (the engine leaves a report's margins
// to the report).
constexpr double MargeRapport = 1.5 * 567;

// One column of the report: `Colonne` is the field name looked up in the query's rows, and
// `Calcule` only keeps the caption from being translated.
struct ChampRapport {
    QString Caption;
    QString Colonne;
    bool Calcule = false;
    int Largeur = 0; // twips; 0: a share of the width left
};

struct Rapport {
    QString Requete;
    QList<ChampRapport> Champs;
};

// Case and surrounding blanks are ignored. A missing attribute reads as empty text and so counts
// as false.
bool vrai(const pugi::xml_attribute &a)
{
    const QString v = QString::fromUtf8(a.value()).trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("-1");
}

// The report named `nom` (without regard to case) in the file; nothing when
// the file cannot be read, does not hold it, or its report is malformed (no
// query, no field, more fields than a table has columns).
std::optional<Rapport> chargerRapport(const QString &fichier, const QString &nom)
{
    framework::XmlDocument doc;
    if (!framework::xmlCharger(fichier, doc))
        return std::nullopt;
    // Reports are found at any depth of the file. The first one with the name decides: if it is
    // malformed, the function gives up on this file without trying a later namesake.
    for (const pugi::xpath_node &n : doc->select_nodes("//report")) {
        const pugi::xml_node noeud = n.node();
        if (QString::fromUtf8(noeud.attribute("name").value()).compare(nom, Qt::CaseInsensitive) != 0)
            continue;
        Rapport r;
        r.Requete = QString::fromUtf8(noeud.child_value("query")).trimmed();
        // Missing attributes give empty text, false or 0. A negative width becomes 0, so that
        // column takes a share of the free width instead.
        for (const pugi::xml_node &f : noeud.children("field"))
            r.Champs << ChampRapport{QString::fromUtf8(f.attribute("caption").value()),
                                     QString::fromUtf8(f.attribute("column").value()), vrai(f.attribute("calculated")),
                                     qMax(0, f.attribute("width").as_int())};
        // The upper limit protects imprimerLignes, which writes one entry of the column array per
        // field without checking again.
        if (r.Requete.isEmpty() || r.Champs.isEmpty() || r.Champs.size() > MaxColonnesTableau)
            return std::nullopt;
        return r;
    }
    return std::nullopt;
}

// KAV.xml has priority, then the other XML files in name order without regard to case. A file
// whose report is malformed counts as not holding it, so the search moves on to the next. File
// names are appended directly to the folder, so CheminReports must end with a separator.
std::optional<Rapport> trouverRapport(const QString &nom)
{
    const QString dossier = framework::CheminReports;
    if (!SansModeleDefaut)
        if (auto r = chargerRapport(dossier + QStringLiteral("KAV.xml"), nom))
            return r;
    const QStringList fichiers =
        QDir(dossier).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // The default template is never searched twice, nor at all when skipped.
    for (const QString &f : fichiers)
        if (f.compare(QLatin1String("KAV.xml"), Qt::CaseInsensitive) != 0)
            if (auto r = chargerRapport(dossier + f, nom))
                return r;
    return std::nullopt;
}

// The rows of the report as one table; a database error's text, or "".
QString imprimerLignes(platform::PrintDocument &doc, const Rapport &r)
{
    platform::DbError erreur;
    const platform::DatabasePtr db = platform::JetDatabase::openFile(SourceRapport, true, &erreur);
    if (!db)
        return erreur.description;
    try {
        // The query is opened before the shared columns are touched, so one that throws here
        // leaves no table begun.
        const platform::RecordsetPtr rs = platform::Recordset::open(db, r.Requete);
        ViderColonnes();
        TableauColonnes &t = ColonnesTableau;
        t.NbColonnes = int(r.Champs.size());
        // Uses the margins ImprimerRapport has just set on the document, so they must be in place
        // before this call.
        double reste = doc.pageWidth() - doc.marginLeft() - doc.marginRight();
        int sansLargeur = 0;
        for (const ChampRapport &c : r.Champs) {
            reste -= c.Largeur;
            sansLargeur += c.Largeur == 0;
        }
        // Columns without a width split what the fixed ones leave. With 10000 twips usable and
        // widths 3000, 0 and 0, 7000 remain and each open column gets 3500. If the fixed widths
        // already exceed the page the share is 0, and with no open column the division is skipped.
        const int part = sansLargeur ? int(qMax(0.0, reste) / sansLargeur) : 0;
        for (int i = 0; i < t.NbColonnes; ++i) {
            // Table columns count from 1 while the report's fields count from 0, hence the shift
            // here and in the row loop.
            ColonneTableau &col = t.Colonnes[i + 1];
            col.Caption = r.Champs[i].Caption;
            col.Largeur = r.Champs[i].Largeur ? r.Champs[i].Largeur : part;
        }
        DebuterTableau();
        // A query without rows skips the loop, but the table is still begun and ended.
        for (; !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < t.NbColonnes; ++i)
                t.Colonnes[i + 1].Texte = rs->value(r.Champs[i].Colonne).toString();
            AjouterLigneTableau();
        }
        TerminerTableau();
        return {};
    } catch (const platform::DbException &e) {
        // Errors are returned as text rather than passed on, so ImprimerRapport still ends the
        // document and restores the cursor.
        return e.error().description;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// Prints the report named in NomRapport from start to finish. Both refusals, no name and no such
// report, return before the busy cursor or the print window is touched, so they have nothing to
// undo.
void ImprimerRapport()
{
    const QString nom = NomRapport;
    // Cleared before any exit, so a failed run cannot leave its name behind for the next call.
    NomRapport.clear();
    if (nom.isEmpty()) {
        framework::frm_Message(QStringLiteral("Report = ''!"));
        return;
    }
    std::optional<Rapport> rapport = trouverRapport(nom);
    if (!rapport) {
        framework::frm_Message(QStringLiteral("Report not found ! ") + nom);
        return;
    }
    // Only captions of plain fields are translated; those of calculated fields and empty ones stay
    // as written in the template.
    if (!SansModeleDefaut)
        for (ChampRapport &c : rapport->Champs)
            if (!c.Calcule && !c.Caption.isEmpty())
                c.Caption = framework::trd_Traduire(c.Caption);

    framework::frm_SablierOn();
    ModeRapport = true;
    AvantDebutDocument();
    PreparerPage();
    frmImprimer *fenetre = frmImprimer::instance();
    platform::PrintDocument &doc = fenetre->document;
    // Points at the document owned by the print window, the same one the margins and rows below
    // are applied to.
    ControleImpression = &doc;
    fenetre->activerOutils(false);
    doc.setMarginLeft(MargeRapport);
    doc.setMarginRight(MargeRapport);
    doc.setMarginTop(MargeRapport);
    doc.setMarginBottom(MargeRapport);
    doc.startDoc();
    MargeCelluleTableau = qRound(doc.tableCellAllowance());
    const QString erreur = imprimerLignes(doc, *rapport);
    // Runs after a failure too, so a started document is closed before the error is shown. Rows
    // added before the error are not taken back.
    doc.endDoc();
    if (!erreur.isEmpty())
        framework::frm_Message(nom + QStringLiteral(" : ") + erreur, QString(), platform::MsgCritical);
    framework::frm_SablierOff();
    TerminerDocument();
}

// Restores the three hand-over values to their initial state, including the two that
// ImprimerRapport leaves as they were.
void resetReportTemplates()
{
    NomRapport.clear();
    SansModeleDefaut = false;
    SourceRapport.clear();
}

} // namespace printing
