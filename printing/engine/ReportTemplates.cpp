// Report templates (see ReportTemplates.h): loading a report from the
// reports folder and printing its rows as one table.
#include "printing/engine/ReportTemplates.h"

#include "framework/Translation.h"
#include "framework/XmlRoutines.h"
#include "framework/data/DataLayerLink.h"
#include "framework/forms/BusyCursor.h"
#include "framework/forms/MessageBox.h"
#include "platform/db/DbErrors.h"
#include "platform/db/JetDatabase.h"
#include "platform/os/MessageSink.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"
#include "printing/engine/ReportQuery.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace printing {

bool SansModeleDefaut = false;
int DureeMaxRapportMs = DureeMaxRapportDefautMs;
qint64 OctetsMaxValeurRapport = OctetsMaxValeurRapportDefaut;
qint64 OctetsMaxRapport = OctetsMaxRapportDefaut;

namespace {

// A report's own page margins, twips. The engine's page set-up gives a
// report no margins, leaving them to the report's layout; templates carry
// none, so every report takes these, which keep its rows off the sheet's
// edge, where no printer prints.
constexpr double MargeRapport = 1.5 * 567;

// Rows a report prints at most (some 1,000 pages); a query that gives more
// is refused rather than read without end.
constexpr int MaxLignesRapport = 50000;

struct ChampRapport {
    QString Caption;
    QString Colonne;
    bool Calcule = false;
    int Largeur = 0; // twips; 0: a share of the width left
};

struct Rapport {
    QString Requete;
    QList<ChampRapport> Champs;
    int FormatPapier = 0; // the layout's paper code; 0: the document's own
};

bool vrai(const pugi::xml_attribute &a)
{
    const QString v = QString::fromUtf8(a.value()).trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("-1");
}

// Templates are shallow; a deeper file is not a template.
constexpr int ProfondeurMaxModele = 100;

// What the search of the reports folder found: the report, or what is wrong
// with each file that could hold it (a file that cannot be read, a report of
// that name that is malformed), as "file: reason".
struct Recherche {
    std::optional<Rapport> rapport;
    QStringList problemes;
};

// The report's definition, or what is wrong with it.
std::optional<Rapport> lireRapport(const pugi::xml_node &noeud, QString &probleme)
{
    Rapport r;
    r.Requete = QString::fromUtf8(noeud.child_value("query")).trimmed();
    r.FormatPapier = qMax(0, noeud.attribute("paper").as_int());
    int numero = 0;
    for (const pugi::xml_node &f : noeud.children("field")) {
        ++numero;
        const QString colonne = QString::fromUtf8(f.attribute("column").value()).trimmed();
        if (colonne.isEmpty()) {
            probleme = QStringLiteral("field %1 has no column").arg(numero);
            return std::nullopt;
        }
        r.Champs << ChampRapport{QString::fromUtf8(f.attribute("caption").value()), colonne,
                                 vrai(f.attribute("calculated")), qMax(0, f.attribute("width").as_int())};
    }
    if (r.Requete.isEmpty())
        probleme = QStringLiteral("no query");
    else if (r.Champs.isEmpty() || r.Champs.size() > MaxColonnesTableau)
        probleme = QStringLiteral("%1 fields (1 to %2)").arg(r.Champs.size()).arg(MaxColonnesTableau);
    else
        return r;
    return std::nullopt;
}

// Looks for the report named `nom` (without regard to case) in one file,
// walking its elements without recursion.
void chercherDans(const QString &fichier, const QString &nom, Recherche &recherche)
{
    const QString nomFichier = QFileInfo(fichier).fileName();
    framework::XmlDocument doc;
    QString erreur;
    if (!framework::xmlCharger(fichier, doc, &erreur)) {
        recherche.problemes << nomFichier + QStringLiteral(": ") + erreur;
        return;
    }
    int profondeur = 0;
    pugi::xml_node n = doc->document_element();
    while (n) {
        if (n.type() == pugi::node_element && qstrcmp(n.name(), "report") == 0 &&
            QString::fromUtf8(n.attribute("name").value()).compare(nom, Qt::CaseInsensitive) == 0) {
            QString probleme;
            if (std::optional<Rapport> r = lireRapport(n, probleme)) {
                recherche.rapport = std::move(r);
                return;
            }
            recherche.problemes << nomFichier + QStringLiteral(": ") + probleme;
            return;
        }
        if (n.first_child() && n.type() == pugi::node_element) {
            if (++profondeur > ProfondeurMaxModele) {
                recherche.problemes
                    << nomFichier + QStringLiteral(": elements nested deeper than %1 levels").arg(ProfondeurMaxModele);
                return;
            }
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --profondeur;
            if (profondeur < 0)
                n = pugi::xml_node();
        }
        if (n)
            n = n.next_sibling();
    }
}

Recherche trouverRapport(const QString &nom)
{
    Recherche recherche;
    const QString dossier = framework::CheminReports;
    if (!SansModeleDefaut) {
        const QString defaut = dossier + QStringLiteral("KAV.xml");
        if (QFileInfo::exists(defaut))
            chercherDans(defaut, nom, recherche);
        if (recherche.rapport)
            return recherche;
    }
    const QStringList fichiers =
        QDir(dossier).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // The default template is never searched twice, nor at all when skipped.
    for (const QString &f : fichiers)
        if (f.compare(QLatin1String("KAV.xml"), Qt::CaseInsensitive) != 0) {
            chercherDans(dossier + f, nom, recherche);
            if (recherche.rapport)
                return recherche;
        }
    return recherche;
}

// Gives the report's fields their column slots, as many as fit the page
// (`champs`: the field of each slot); the captions of the others.
QStringList placerColonnes(TableauColonnes &t, const Rapport &r, double largeurUtile, QList<int> &champs)
{
    double reste = largeurUtile;
    int sansLargeur = 0;
    for (const ChampRapport &c : r.Champs) {
        reste -= c.Largeur;
        sansLargeur += c.Largeur == 0;
    }
    const int part = sansLargeur ? int(qMax(0.0, reste) / sansLargeur) : 0;
    QStringList horsPage;
    double x = 0;
    t.NbColonnes = 0;
    for (int i = 0; i < r.Champs.size(); ++i) {
        const ChampRapport &c = r.Champs[i];
        const int largeur = c.Largeur ? c.Largeur : part;
        x += largeur;
        if (largeur <= 0 || x > largeurUtile + 0.5) {
            horsPage << QLatin1Char('"') + (c.Caption.isEmpty() ? c.Colonne : c.Caption) + QLatin1Char('"');
            continue;
        }
        champs << i;
        ColonneTableau &col = t.Colonnes[++t.NbColonnes];
        col.Caption = c.Caption;
        col.Largeur = largeur;
    }
    return horsPage;
}

// The rows of the report as one table; why it is not printed, or "". The
// time limit runs from the opening of the source to the last row laid out.
QString imprimerLignes(PrintJob &job, const QString &nom, const Rapport &r)
{
    platform::PrintDocument &doc = job.ControleImpression;
    BornesRequete bornes;
    bornes.lignes = MaxLignesRapport;
    bornes.octetsValeur = OctetsMaxValeurRapport;
    bornes.octetsTotal = OctetsMaxRapport;
    bornes.dureeMs = DureeMaxRapportMs;
    bornes.echeance = QDeadlineTimer(DureeMaxRapportMs);
    platform::DbError erreur;
    const platform::DatabasePtr db = platform::JetDatabase::openFile(job.SourceRapport, true, &erreur);
    if (!db)
        return erreur.description;
    ViderColonnes(job);
    QList<int> champs;
    const double largeurUtile = doc.pageWidth() - doc.marginLeft() - doc.marginRight();
    const QStringList horsPage = placerColonnes(job.ColonnesTableau, r, largeurUtile, champs);
    QStringList colonnes;
    for (const int c : champs)
        colonnes << r.Champs[c].Colonne;
    QList<QStringList> lignes;
    if (const QString refus = LireRequeteRapport(*db, r.Requete, colonnes, bornes, lignes); !refus.isEmpty())
        return refus;
    if (!horsPage.isEmpty())
        framework::frm_Message(nom + QStringLiteral(" : ") +
                                   QStringLiteral("columns %1 do not fit the page width (%2 twips) and are left out")
                                       .arg(horsPage.join(QStringLiteral(", ")), QString::number(qRound(largeurUtile))),
                               QString(), platform::MsgExclamation);
    TableauColonnes &t = job.ColonnesTableau;
    if (t.NbColonnes == 0)
        return {};
    DebuterTableau(job);
    // Each row is laid out as it is added, so that the clock is read between
    // rows; a report out of time leaves an empty document, as any refusal.
    for (QStringList &ligne : lignes) {
        for (int k = 0; k < t.NbColonnes; ++k)
            t.Colonnes[k + 1].Texte = ligne[k];
        ligne = QStringList(); // laid out below: its texts are no longer needed
        AjouterLigneTableau(job);
        doc.layOutTableRows();
        if (bornes.echeance.hasExpired()) {
            doc.killDoc();
            ViderColonnes(job);
            doc.startDoc();
            return DureeRapportDepassee(bornes);
        }
    }
    // No rows: the header row still shows what the report holds.
    if (lignes.isEmpty())
        AjouterLigneTableau(job);
    TerminerTableau(job);
    return {};
}

} // namespace

void SurFormatPapierRapport(PrintJob &job, int formatPapier)
{
    if (formatPapier != PapierPersonnalise)
        return;
    job.ControleImpression.setPaperSize(PapierPersonnalise);
    job.ControleImpression.setPageSize(LargeurPapierPersonnalise, HauteurPapierPersonnalise);
}

void ImprimerRapport(PrintJob &job)
{
    const QString nom = job.NomRapport;
    job.NomRapport.clear();
    if (nom.isEmpty()) {
        framework::frm_Message(QStringLiteral("Report = ''!"));
        return;
    }
    Recherche recherche = trouverRapport(nom);
    if (!recherche.rapport) {
        // The files that could have held it, and what is wrong with each.
        QString texte = QStringLiteral("Report not found ! ") + nom;
        if (!recherche.problemes.isEmpty())
            texte += QLatin1Char('\n') + recherche.problemes.join(QLatin1Char('\n'));
        framework::frm_Message(texte);
        return;
    }
    std::optional<Rapport> &rapport = recherche.rapport;
    if (!SansModeleDefaut)
        for (ChampRapport &c : rapport->Champs)
            if (!c.Calcule && !c.Caption.isEmpty())
                c.Caption = framework::trd_Traduire(c.Caption);

    framework::frm_SablierOn();
    job.ModeRapport = true;
    AvantDebutDocument(job);
    PreparerPage(job);
    SurFormatPapierRapport(job, rapport->FormatPapier);
    platform::PrintDocument &doc = job.ControleImpression;
    doc.setMarginLeft(MargeRapport);
    doc.setMarginRight(MargeRapport);
    doc.setMarginTop(MargeRapport);
    doc.setMarginBottom(MargeRapport);
    doc.startDoc();
    job.MargeCelluleTableau = qRound(doc.tableCellAllowance());
    const QString erreur = imprimerLignes(job, nom, *rapport);
    doc.endDoc();
    if (!erreur.isEmpty())
        framework::frm_Message(nom + QStringLiteral(" : ") + erreur, QString(), platform::MsgCritical);
    framework::frm_SablierOff();
    TerminerDocument(job);
}

void resetReportTemplates()
{
    SansModeleDefaut = false;
    DureeMaxRapportMs = DureeMaxRapportDefautMs;
    OctetsMaxValeurRapport = OctetsMaxValeurRapportDefaut;
    OctetsMaxRapport = OctetsMaxRapportDefaut;
}

} // namespace printing
