// The item's characteristics table and its remarks; see ItemCharacteristics.h.
#include "printing/dossier/ItemCharacteristics.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/descriptions/Vocabulary.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/NombreChamp.h"
#include "framework/Translation.h"
#include "framework/data/DataLayerLink.h"
#include "printing/dossier/DossierArchiveSections.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/FieldText.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

#include <QDateTime>
#include <QLocale>

namespace printing {

namespace {

using framework::trd_Traduire;
using platform::RecordsetPtr;

// Stands between label and value in each entry. ImprimeCaracteristiquesElevation cuts at its first
// occurrence, so a value may hold the character but a translated label may not.
const QChar Separateur(u'§');

// Reads from the recordset's current row, so the caller must have a row in place before asking.
QVariant champ(const RecordsetPtr &rs, const char *name)
{
    return rs->value(QLatin1String(name));
}

// A null converts to 0, which the tests on ids below take as no reference.
qint64 id(const RecordsetPtr &rs, const char *name)
{
    return champ(rs, name).toLongLong();
}

// The key is looked up under a short origin code, and one id can be asked under several codes:
// texteDecor asks for the same decor under DC and DE.
QString description(const char *origine, qint64 cle)
{
    return DescriptionDossier(QLatin1String(origine), cle);
}

QString texteDecor(qint64 cle)
{
    return description("DC", cle) + QStringLiteral(" [") + description("DE", cle) + QLatin1Char(']');
}

// A decor id below 0 names a decor without its interior/exterior text.
QString texteDecorSigne(qint64 cle)
{
    // The sign picks the form and the key is the absolute value: 12 gives the DC text of 12 with
    // its DE text in brackets, -12 gives the DC text of 12 alone. Zero would ask for key 0, so
    // decorSigneSi filters it out first.
    return cle > 0 ? texteDecor(cle) : description("DC", -cle);
}

// Glazing-bar decors take two lines in their cell.
QString texteDecorPetitsBois(qint64 cle)
{
    return description("DC", cle) + QStringLiteral("\n[") + description("DE", cle) + QLatin1Char(']');
}

// A date in the regional short form, followed by its time of day unless
// that is midnight (seconds only when there are some).
QString texteDate(const QVariant &valeur)
{
    const QDateTime moment = valeur.toDateTime();
    // A null or a value that does not convert to a date falls back to the plain field text; when
    // that is empty too, dateSi drops the entry.
    if (valeur.isNull() || !moment.isValid())
        return TexteChamp(valeur);
    const QLocale locale;
    QString texte = locale.toString(moment.date(), QLocale::ShortFormat);
    if (const QTime heure = moment.time(); heure != QTime(0, 0)) {
        QString forme = locale.timeFormat(QLocale::ShortFormat);
        // With a short format of HH:mm, 14:05:00 prints as 14:05, while 14:05:30 gets HH:mm:ss and
        // prints in full. A format that already holds an s is left alone, or the seconds would
        // print twice.
        if (heure.second() != 0 && !forme.contains(QLatin1Char('s')))
            forme.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
        texte += QLatin1Char(' ') + locale.toString(heure, forme);
    }
    return texte;
}

// Collects the entries in call order, which is the printed order. Labels come in untranslated and
// are translated here; values must arrive already formatted.
class Entrees
{
public:
    QStringList liste;
    void ajoute(const char *libelle, const QString &valeur)
    {
        liste << trd_Traduire(QLatin1String(libelle)) + Separateur + valeur;
    }
};

// Reads the glazing-bar row that sai_OuvreElevationPtBois has just opened, so it may run only
// after that call found one. The three models are tested apart and can all appear; a decor is
// looked at only under its own model, so a decor without a model prints nothing.
void entreesPetitsBois(Entrees &e)
{
    const RecordsetPtr &rs = datalayer::RsElevationPtBois;
    if (const qint64 modele = id(rs, "PtrIdModeleINTEGRE"); modele > 0) {
        e.ajoute("Modele PetitsBois", description("PB", modele));
        if (const qint64 d = id(rs, "PtrIdDecorINTEGRE_ext"); d > 0)
            e.ajoute("Decor PetitsBois EXT", texteDecorPetitsBois(d));
        if (const qint64 d = id(rs, "PtrIdDecorINTEGRE_int"); d > 0)
            e.ajoute("Decor PetitsBois INT", texteDecorPetitsBois(d));
    }
    if (const qint64 modele = id(rs, "PtrIdModeleExt"); modele > 0) {
        e.ajoute("Modele PetitsBois Ext", description("PB", modele));
        if (const qint64 d = id(rs, "PtrIdDecorExt"); d > 0)
            e.ajoute("Decor PetitsBois EXT", texteDecorPetitsBois(d));
    }
    if (const qint64 modele = id(rs, "PtrIdModeleInt"); modele > 0) {
        e.ajoute("Modele PetitsBois Int", description("PB", modele));
        if (const qint64 d = id(rs, "PtrIdDecorInt"); d > 0)
            e.ajoute("Decor PetitsBois INT", texteDecorPetitsBois(d));
    }
}

} // namespace

// Builds the list through small lambdas, each holding one rule for leaving an entry out. Their
// calls stand in printed order, so moving a call moves the entry on the sheet.
QStringList EntreesCaracteristiques(bool complet)
{
    const RecordsetPtr rs = datalayer::RsElevation;
    Entrees e;
    // A stored number out of range prints the marker under its label, which
    // the message names.
    MontantsHorsLimites controle(champ(rs, "PtrIdProjet").toInt(), champ(rs, "iIdElevation").toInt());
    // The translated label goes to the controller along with the number, so a message about a bad
    // value uses the same words as the sheet.
    const auto nombre = [&](const char *libelle, const char *name) {
        e.ajoute(libelle, controle.texte(framework::NombreChamp::lire(rs, name), trd_Traduire(QLatin1String(libelle))));
    };
    // Entries whose value is a description looked up by a non-zero id.
    const auto descriptionSi = [&](const char *libelle, const char *origine, const char *name) {
        if (const qint64 cle = id(rs, name); cle != 0)
            e.ajoute(libelle, description(origine, cle));
    };
    // Only ids above 0 count here: a negative id adds nothing, whereas decorSigneSi below prints
    // it in its short form.
    const auto decorSi = [&](const char *libelle, const char *name) {
        if (const qint64 cle = id(rs, name); cle > 0)
            e.ajoute(libelle, texteDecor(cle));
    };
    const auto decorSigneSi = [&](const char *libelle, const char *name) {
        if (const qint64 cle = id(rs, name); cle != 0)
            e.ajoute(libelle, texteDecorSigne(cle));
    };
    // Zero and negative numbers leave no entry. The range test is needed because an out-of-range
    // number is NaN, for which the comparison with 0 is false, and the entry with its marker would
    // vanish.
    const auto champSi = [&](const char *libelle, const char *name) {
        const framework::NombreChamp n = framework::NombreChamp::lire(rs, name);
        if (n.horsLimites() || n.nombre() > 0)
            nombre(libelle, name);
    };
    const auto dateSi = [&](const char *libelle, const char *name) {
        if (const QString texte = texteDate(champ(rs, name)); !texte.isEmpty())
            e.ajoute(libelle, texte);
    };
    const auto ouiNon = [&](const char *libelle, const char *name) { e.ajoute(libelle, TexteOuiNon(champ(rs, name))); };

    e.ajoute("Service", datalayer::sai_ServiceLibelle(champ(rs, "oService").toInt()));
    nombre("Largeur", "sLargeur");
    nombre("Hauteur", "sHauteur");
    if (complet)
        ouiNon("Allege", "bUtiliseAllege");
    champSi("Hauteur Allege", "sHauteurAllege");
    descriptionSi("Gamme", "GA", "PtrIdGamme");
    descriptionSi("Serie", "SE", "PtrIdSerie");
    descriptionSi("Modele de dormant", "MD", "PtrIdModele");
    descriptionSi("Systeme de parcloses", "SP", "PtrIdSysteme");
    descriptionSi("Renforcement", "RE", "PtrIdClsRenfort");
    descriptionSi("@Methode de saisie", "PS", "PtrIdMethSaisieDefaut");
    descriptionSi("Ass. Bissectrice", "AS", "PtrIdAssbissectrice");
    descriptionSi("Ass. Buttant", "AS", "PtrIdAsscadrebutant");
    descriptionSi("Ass. Traverse", "AS", "PtrIdAssTraverse");
    decorSi("Decor", "PtrIdDecorDormantExt");
    decorSi("Decor Interieur", "PtrIdDecorDormantInt");
    // The view comes from a flag of the dossier and not from the item's row, so this entry has no
    // condition.
    const bool exterieure = FlagDossier(QStringLiteral("E_Divers_SaisieFab_Int_Ext")).toInt() != 0;
    e.ajoute("Vue", trd_Traduire(exterieure ? QStringLiteral("Exterieure") : QStringLiteral("Interieure")));
    descriptionSi("Modele de volet", "MV", "PtrIdModeleVolet");
    decorSi("Decor Volet", "PtrIdDecorCoffre");
    decorSi("Decor Tablier", "PtrIdDecorTablier");
    decorSi("Decor LameF", "PtrIdDecorLameF");
    if (complet) {
        ouiNon("Pose", "bPose");
        ouiNon("Pose vitrage", "bPoseVitrage");
        dateSi("Date creation", "dCreation");
        dateSi("Date modification", "dModification");
        dateSi("Date calcul", "dPrixCalcule");
        decorSigneSi("Decor Ouvrant Ext", "PtrIdDecorouvrantExt");
        decorSigneSi("Decor Ouvrant Int", "PtrIdDecorOuvrantInt");
        decorSigneSi("Decor Pcl Ext Repere", "PtrIdDecorParcloseExt");
        decorSigneSi("Decor Pcl Int Repere", "PtrIdDecorParcloseInt");
        decorSigneSi("Decor Coulisse Simple", "PtrIdDecorCoulisseS");
        decorSigneSi("Decor Coulisse Double", "PtrIdDecorCoulisseD");
        champSi("MO Fabrication", "iMoFabrication");
        ouiNon("MO Cumul Fabrication", "bMOCumulFabrication");
        champSi("MO Pose", "iMoPose");
        ouiNon("MO Cumul Pose", "bMOCumulPose");
        champSi("MO Pose Vitrage", "iMoPoseVitrage");
        ouiNon("MO Cumul Pose Vitrage", "bMOCumulPoseVitrage");
        champSi("Coeff thermique", "sCoeffThermique");
        // The site's name, as the project sheet prints it.
        if (const qint64 site = id(rs, "PtrIdSiteProduction"); site > 0)
            e.ajoute("Site de production", NomSiteSaisie(qint32(site)));
        // Tariff-version texts are keyed by the whole version id (a site's
        // versions are numbered from site x 1000000).
        if (const qint64 version = id(rs, "PtrIdversiontarif"); version > 0)
            e.ajoute("Version tarif", DescriptionTarifDV(qint32(version)));
    }
    // False means that a row was found. The call stands outside the block for the full sheet, so
    // glazing bars are added to the short list as well.
    if (!datalayer::sai_OuvreElevationPtBois(champ(rs, "PtrIdProjet").toInt(), champ(rs, "iIdElevation").toInt()))
        entreesPetitsBois(e);
    // Reports after the last entry, once the out-of-range numbers have been gathered.
    controle.signaler();
    return e.liste;
}

// The project and item numbers are unnamed because the data comes from the current row of
// RsElevation: the caller has to open that row first, and the numbers passed here do not select
// the item.
void ImprimeCaracteristiquesElevation(DossierJob &job, qint32, int, bool avecDessin, int largeurDessin,
                                      int hauteurDessin, bool complet)
{
    platform::PrintDocument &doc = job.ControleImpression;
    const double W = doc.pageWidth(), L = doc.marginLeft(), R = doc.marginRight();
    const double placeUnePaire = W - R - LargeurTableauUnePaire;

    bool deuxPaires = true;
    int alignement = 1; // centred
    if (avecDessin) {
        // On a page 12000 wide with margins of 600, placeUnePaire is 12000 - 600 - 4800 = 6600. A
        // drawing 6000 wide ends at 6600, so the table goes below it with two pairs; one 3000 wide
        // ends at 3600 and leaves room for one pair beside it. Two pairs beside it would need an
        // end at 6600 - 5567 = 1033 or less.
        if (L + largeurDessin >= placeUnePaire) {
            doc.setCurrentY(doc.currentY() + hauteurDessin);
            doc.paragraph(QStringLiteral(" "));
        } else {
            alignement = 2; // right-aligned beside the drawing
            // Room for a two-pair table and the gap to the drawing.
            deuxPaires =
                L + largeurDessin <= placeUnePaire - (LargeurTableauDeuxPaires - LargeurTableauUnePaire + EcartDessin);
        }
    }
    // The document lays a table out with the alignment in force when its
    // rows settle, so the alignment is set before the first row.
    doc.setTextAlign(alignement);
    DebuterTableau(job);
    job.ColonnesTableau.NbColonnes = 5;
    const int alignements[] = {1, 0, 1, 1, 0};
    for (int i = 1; i <= 5; ++i) {
        // The column slots belong to the job and serve its other tables too, so all five are set,
        // including those that a one-pair table then leaves out.
        ColonneTableau &c = job.ColonnesTableau.Colonnes[i];
        c.Caption.clear();
        c.Largeur = 0;
        c.AlignH = alignements[i - 1];
        c.AlignV = 1;
    }
    // The table sets its own weights rather than inheriting the last table's.
    job.ColonnesTableau.EnteteGras = false;
    job.ColonnesTableau.CorpsGras = false;

    int largeurs[5] = {LargeurLibelleCaracteristique, LargeurValeurUnePaire, 0, 0, 0};
    if (deuxPaires) {
        const int deux[5] = {LargeurLibelleCaracteristique, LargeurValeurDeuxPaires, 50, LargeurLibelleCaracteristique,
                             LargeurValeurDeuxPaires};
        std::copy(std::begin(deux), std::end(deux), largeurs);
    } else {
        job.ColonnesTableau.NbColonnes = 2;
    }
    // Comes to 2200 + 2675 + 50 + 2200 + 2675 = 9800 for two pairs and 2200 + 2600 = 4800 for one.
    // The fit tests above use constants with these same totals, so a changed column width must be
    // carried over to them.
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        job.ColonnesTableau.Colonnes[i + 1].Largeur = largeurs[i];
        total += largeurs[i];
    }
    // The table's left edge, where the remark box goes too.
    const double X = alignement == 2 ? W - R - total : L + (W - L - R - total) / 2;

    const QStringList entrees = EntreesCaracteristiques(complet);
    // Fills two neighbouring cells from entry k. An index past the end gives an empty string
    // without separator, so both cells are blanked instead of keeping the previous row's text.
    const auto paire = [&](qsizetype k, int colonne) {
        const QString entree = k < entrees.size() ? entrees[k] : QString();
        const qsizetype s = entree.indexOf(Separateur);
        job.ColonnesTableau.Colonnes[colonne].Texte = s < 0 ? QString() : entree.left(s);
        job.ColonnesTableau.Colonnes[colonne + 1].Texte = s < 0 ? QString() : entree.mid(s + 1);
    };
    // Entries run down the left pair, then down the right one. Seven entries make (7 + 1) / 2 = 4
    // rows: 0 to 3 on the left, 4 to 6 on the right, and the last right-hand cells stay empty.
    const qsizetype lignes = deuxPaires ? (entrees.size() + 1) / 2 : entrees.size();
    for (qsizetype k = 0; k < lignes; ++k) {
        paire(k, 1);
        if (deuxPaires)
            paire(k + lignes, 4);
        AjouterLigneTableau(job);
    }
    TerminerTableau(job);
    // Reset only after the table has ended, since rows still to settle would take the new
    // alignment.
    doc.setTextAlign(0);

    const QString remarques = datalayer::RsElevation->value(QStringLiteral("mRemarques")).toString();
    if (!remarques.isEmpty()) {
        // The box takes its place from the current x alone: a remark that
        // goes on over further pages must not move their margin, by which
        // each new page lays out its footer and title strip.
        doc.setCurrentX(X);
        // The box gets the table's total width, so that its edges line up with the table in both
        // layouts.
        EcrireTexteCadre(job, remarques, total, 0, true);
    }
}

} // namespace printing
