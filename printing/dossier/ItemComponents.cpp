// The components and fillings of an item; see ItemComponents.h.
//
// The components arrive ordered by structure, family, reference, decors and
// length, so the pieces that print as one row follow each other: a group
// takes the rows that match its first row on the family's compared fields.
#include "printing/dossier/ItemComponents.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/descriptions/Vocabulary.h"
#include "datalayer/parameters/ParameterLookups.h"
#include "datalayer/project/ProjectDatabases.h"
#include "framework/Montant.h"
#include "framework/NombreChamp.h"
#include "framework/Numbers.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "printing/dossier/ColumnLayouts.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/FieldText.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

#include <QHash>
#include <QSet>
#include <limits>

namespace printing {

namespace {

using framework::kavData;
using framework::trd_Traduire;
using platform::RecordsetPtr;

// These are the values stored in oTypeRefSoc. ouvrirFamille also uses them as indexes into its
// titles, so the numbers and the order of that list must stay in step.
enum Famille { Profils = 0, Renforts = 1, Joints = 2, Accessoires = 3 };
// This structure type and the next one make titreStructure put a word before the structure's name;
// other types print the name alone.
constexpr int StructureParclose = 7;
constexpr int StructureVolet = 14;
// A stored machining position equal to this value prints as a slash instead of a number.
constexpr double SansPosition = -10000000;

// One component row, as the grouping reads it.
struct Piece {
    int structure = 0;
    int typeStructure = 0;
    int famille = 0;
    // The reference text decides the grouping and is printed in the first column; idRefSoc below
    // serves only to find the description.
    QString refSoc;
    QVariant idRefSoc;
    // Holds the text and not the ids, so two decor pairs with the same text count as the same
    // decor when pieces are grouped.
    QString decor;
    framework::NombreChamp longueur;
    framework::NombreChamp angles[4];
    framework::NombreChamp nombre;
    qint32 idComposant = 0;
};

// The decor texts of the pieces read so far in this call, by decor pair.
using TextesDecors = QHash<QPair<qint32, qint32>, QString>;

// Reads the current row without moving on. The grouping loop depends on this: it can look at the
// next row and leave it in place when it belongs to another group.
Piece lirePiece(const RecordsetPtr &rs, TextesDecors &decors)
{
    auto v = [&](const char *name) { return rs->value(QLatin1String(name)); };
    Piece p;
    p.structure = v("iNoStructure").toInt();
    p.typeStructure = v("oTypeStructure").toInt();
    p.famille = v("oTypeRefSoc").toInt();
    p.refSoc = v("tRefSoc").toString();
    p.idRefSoc = v("PtrIdRefSoc");
    const QPair<qint32, qint32> paire(v("PtrIdDecorInt").toInt(), v("PtrIdDecorExt").toInt());
    auto decor = decors.find(paire);
    // Each decor pair is looked up once per call and then taken from the hash, since an item's
    // pieces tend to repeat a few decors. The key is interior first, the order the lookup takes
    // too.
    if (decor == decors.end())
        decor = decors.insert(paire, datalayer::par_DecorsDescription(paire.first, paire.second));
    p.decor = *decor;
    const auto nombre = [&](const char *name) { return framework::NombreChamp::lire(rs, name); };
    p.longueur = nombre("sLongueurHT");
    // Both angles of Ext1 come first, then both of Ext2. ligneGroupe prints them in this order in
    // columns 6 to 9, so the indexes must not be rearranged alone.
    p.angles[0] = nombre("sAngle1Ext1");
    p.angles[1] = nombre("sAngle2Ext1");
    p.angles[2] = nombre("sAngle1Ext2");
    p.angles[3] = nombre("sAngle2Ext2");
    p.nombre = nombre("iNombre");
    p.idComposant = v("iIdComposant").toInt();
    return p;
}

// Whether two compared values are one: a value out of range is like no
// other (NaN compares unequal to all), so its piece keeps a row of its own.
bool memeValeur(const framework::NombreChamp &a, const framework::NombreChamp &b)
{
    return a.nombre() == b.nombre();
}

// Whether `p` joins the group opened by `premiere`. The structure and the
// family are compared too, so two structures' or families' pieces never
// share a row.
bool memeGroupe(const Piece &premiere, const Piece &p)
{
    if (p.structure != premiere.structure || p.famille != premiere.famille || p.refSoc != premiere.refSoc ||
        p.decor != premiere.decor)
        return false;
    // Gaskets group whatever their lengths, because their row prints the total length and not that
    // of one piece.
    if (p.famille == Joints)
        return true;
    if (!memeValeur(p.longueur, premiere.longueur))
        return false;
    // An accessory's row shows its length but no angles, so differing angles do not split the
    // group.
    if (p.famille == Accessoires)
        return true;
    // Profiles and reinforcements print all four angles, so one difference is enough to need
    // another row.
    for (int k = 0; k < 4; ++k)
        if (!memeValeur(p.angles[k], premiere.angles[k]))
            return false;
    return true;
}

// "#,#.00 M": grouped thousands, two decimals, no zero before the decimal
// separator of a length below one.
QString longueurJoint(DossierJob &job, const framework::Montant &longueur, MontantsHorsLimites &controle)
{
    // The caption is read from column 5 of the current layout, so the gasket columns must be in
    // place before the call.
    QString texte = controle.texte(longueur, job.ColonnesTableau.Colonnes[5].Caption, 2, true);
    // With a point as decimal separator, 0.75 becomes .75 and -0.75 becomes -.75. A length of one
    // or more starts with another digit and is left as it is.
    if (texte.startsWith(QLatin1Char('0')))
        texte.remove(0, 1);
    else if (texte.startsWith(QLatin1String("-0")))
        texte.remove(1, 1);
    return texte + QStringLiteral(" M");
}

void cellule(DossierJob &job, int colonne, const QString &texte)
{
    job.ColonnesTableau.Colonnes[colonne].Texte = texte;
}

void cellulesVides(DossierJob &job)
{
    // Covers the columns of the current layout only. The closing row and the machining lines start
    // from here, so that cells they do not set are blank.
    for (int c = 1; c <= job.ColonnesTableau.NbColonnes; ++c)
        job.ColonnesTableau.Colonnes[c].Texte.clear();
}

// Ends a components table with an empty bold row.
void fermerTableau(DossierJob &job, bool &ouvert)
{
    // The first structure or family asks for a close before a table has been opened; the flag
    // makes that call do nothing.
    if (!ouvert)
        return;
    // Bold is on for the empty row alone and goes off again before the table ends, so later tables
    // do not inherit it.
    job.ColonnesTableau.CorpsGras = true;
    cellulesVides(job);
    AjouterLigneTableau(job);
    job.ColonnesTableau.CorpsGras = false;
    TerminerTableau(job);
    ouvert = false;
}

void titreStructure(DossierJob &job, const Piece &p, qint32 idProjet, qint32 idElevation)
{
    // The name is empty for structure 0 or below, and the fixed frame word for 1. For a structure
    // of type 7 whose opening is element 2, the title reads Parclose, then 2. and the opening's
    // label.
    QString titre = NomStructure(idProjet, idElevation, p.structure);
    if (p.typeStructure == StructureParclose)
        titre = trd_Traduire(QStringLiteral("Parclose")) + QLatin1Char(' ') + titre;
    else if (p.typeStructure == StructureVolet)
        titre = trd_Traduire(QStringLiteral("Volet")) + QLatin1Char(' ') + titre;
    int largeur = 0;
    ImprimerTitreSection(job, titre, largeur, 0, true, 10, false);
}

// The family's title and layout; a family this program does not know ends
// the program.
void ouvrirFamille(DossierJob &job, int famille)
{
    static const char *const titres[] = {"Profiles", "Renforts", "Joints", "Accessoires"};
    // The check must stay ahead of the title lookup, which would otherwise read outside the four
    // entries.
    if (famille < Profils || famille > Accessoires) {
        platform::showMessage(framework::TitreApplication, QStringLiteral("TypeRS not found !"), platform::MsgOkOnly);
        platform::endProgram(1);
    }
    TitreTableau(job, QLatin1String(titres[famille]));
    DebuterTableau(job);
    // The layout also sets the captions that ligneGroupe passes on for its markers, so a family
    // must be opened before its first row is written.
    if (famille == Profils || famille == Renforts)
        ColonnesProfilesRenforts(job);
    else
        ColonnesJointsAccessoires(job);
}

// A gasket piece's length times its count; out of range when either is.
framework::Montant longueurPiece(const Piece &p)
{
    // Tested before the conversion below, as NaN has no whole number; a NaN amount then stands for
    // the product.
    if (p.nombre.horsLimites())
        return framework::Montant::of(QVariant(std::numeric_limits<double>::quiet_NaN()));
    // The count is cut to its whole part. A length of 2.5 with a count of 2 gives 5.
    return p.longueur.montant().fois(qint64(p.nombre.nombre()));
}

// The printed count of a group: its pieces' sum, the marker when one of
// them is out of range.
struct Compte {
    qint64 pieces = 0;
    // Once set it stays set for the group: the later counts are still added, but ligneGroupe
    // prints the marker in place of the sum.
    bool horsLimites = false;
    void ajoute(const framework::NombreChamp &nombre)
    {
        // A count out of range is NaN: it has no whole number to add.
        if (nombre.horsLimites())
            horsLimites = true;
        else
            pieces += qint64(nombre.nombre());
    }
};

void ligneGroupe(DossierJob &job, const Piece &p, const Compte &compte, const framework::Montant &longueurJoints,
                 MontantsHorsLimites &controle)
{
    // The row's reference is handed over before the cells are formatted, so that it is known when
    // one of them is found out of range.
    controle.ligne(p.refSoc);
    const auto caption = [&job](int colonne) { return job.ColonnesTableau.Colonnes[colonne].Caption; };
    // The printed count is the sum over the group and not that of its first piece. It goes in
    // column 5 for profiles and reinforcements, in column 4 for accessories.
    const auto nombre = [&](int colonne) {
        return compte.horsLimites ? controle.marque(caption(colonne), false) : QString::number(compte.pieces);
    };
    cellule(job, 1, p.refSoc);
    cellule(job, 2, p.decor);
    cellule(job, 3, DescriptionDossier(QStringLiteral("RS"), p.idRefSoc));
    if (p.famille == Profils || p.famille == Renforts) {
        cellule(job, 4, controle.texte(p.longueur, caption(4)));
        cellule(job, 5, nombre(5));
        // Columns 6 and 7 hold one pair of angles and 8 and 9 the other, so the second of each
        // pair reports under the caption of the first.
        cellule(job, 6, controle.texte(p.angles[0], caption(6)));
        cellule(job, 7, controle.texte(p.angles[1], caption(6), true));
        cellule(job, 8, controle.texte(p.angles[2], caption(8)));
        cellule(job, 9, controle.texte(p.angles[3], caption(8), true));
    } else if (p.famille == Accessoires) {
        cellule(job, 4, nombre(4));
        cellule(job, 5, controle.texte(p.longueur, caption(5), true));
    } else {
        // A gasket group prints as one length. Pieces of 2.5 with a count of 2 and of 3 with a
        // count of 1 give 2.5 x 2 + 3 = 8, shown as a count of 1 and a length of 8 with two
        // decimals.
        cellule(job, 4, QStringLiteral("1"));
        cellule(job, 5, longueurJoint(job, longueurJoints, controle));
    }
    AjouterLigneTableau(job);
}

// Rows of tbl_FabRemplissage grouped by reference and stored size.
void imprimerRemplissages(DossierJob &job, qint32 idProjet, qint32 idElevation)
{
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT * FROM tbl_FabRemplissage WHERE PtrIdProjet = ? AND iPtrIdElevation = ? "
                       "ORDER BY PtrIdRefSoc"),
        {idProjet, idElevation});
    // Without fillings nothing is printed, not even the title, and the page position stays as it
    // was.
    if (rs->eof()) {
        kavData().CloseRecordset(rs);
        return;
    }
    TerminerTableau(job);
    // Asks for room for four lines before the title, so that it is not left alone at the foot of a
    // page.
    if (LignesRestantes(job, 10, 10, 0) < 4)
        NouvellePage(job);
    DebuterTableau(job);
    platform::PrintDocument &doc = job.ControleImpression;
    doc.setFontBold(true);
    doc.paragraph(trd_Traduire(QStringLiteral("Remplissages")));
    doc.setFontBold(false);
    ColonnesRemplissages(job);
    MontantsHorsLimites controle(idProjet, idElevation);
    const auto caption = [&job](int colonne) { return job.ColonnesTableau.Colonnes[colonne].Caption; };
    while (!rs->eof()) {
        // The group's values are copied before the loop moves on, since afterwards the recordset
        // stands on another row.
        const QVariant id = rs->value(QStringLiteral("PtrIdRefSoc"));
        const framework::NombreChamp l = framework::NombreChamp::lire(rs, "sLargeur");
        const framework::NombreChamp h = framework::NombreChamp::lire(rs, "sHauteur");
        const QString refSoc = rs->value(QStringLiteral("tRefSoc")).toString();
        // The first row always counts, so the reading moves on whatever its
        // size holds; a size out of range is like no other (NaN compares
        // unequal to all), so its row stands alone.
        int compte = 1;
        // Stored sizes are compared, not rounded ones: widths of 500.2 and 500.4 both print as 500
        // but on two rows. The loop stops on the first row of the next group, so the outer loop
        // needs no move of its own.
        for (rs->moveNext(); !rs->eof() && rs->value(QStringLiteral("PtrIdRefSoc")) == id &&
                             memeValeur(framework::NombreChamp::lire(rs, "sLargeur"), l) &&
                             memeValeur(framework::NombreChamp::lire(rs, "sHauteur"), h);
             rs->moveNext())
            ++compte;
        controle.ligne(refSoc);
        cellule(job, 1, refSoc);
        const auto arrondie = [&](const framework::NombreChamp &n, int colonne) {
            return n.horsLimites() ? controle.marque(caption(colonne), false)
                                   : TexteChamp(framework::dv_Arrondi(n.nombre(), 0));
        };
        cellule(job, 2, arrondie(l, 2));
        cellule(job, 3, arrondie(h, 3));
        // The area is worked out from the rounded sides, so it agrees with the sizes printed
        // beside it: 1234.4 by 800.3 gives 1234 x 800 / 1000000 = 0.9872, printed as 0.99. One
        // side out of range is enough for the marker.
        cellule(job, 4,
                l.horsLimites() || h.horsLimites()
                    ? controle.marque(caption(4), false)
                    : TexteChamp(framework::dv_Arrondi(
                          framework::dv_Arrondi(l.nombre(), 0) * framework::dv_Arrondi(h.nombre(), 0) / 1000000, 2)));
        cellule(job, 5, QString::number(compte));
        AjouterLigneTableau(job);
    }
    TerminerTableau(job);
    SautLigne(job);
    kavData().CloseRecordset(rs);
    controle.signaler();
}

} // namespace

// The ORDER BY is what lets the grouping work, as only neighbouring rows are compared. An item
// without components skips that part but still prints its fillings.
void ImprimerComposants(DossierJob &job, qint32 idProjet, qint32 idElevation)
{
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT * FROM tbl_FabComposant WHERE PtrIdProjet = ? AND iPtrIdElevation = ? "
                       "ORDER BY iNoStructure, oTypeRefSoc, tRefSoc, tDecorExt, tDecorINT, sLongueurHT"),
        {idProjet, idElevation});
    if (rs->recordCount() > 0) {
        ImprimerComposantsFamille(job, rs, idProjet, idElevation);
        SautLigne(job);
    }
    kavData().CloseRecordset(rs);
    imprimerRemplissages(job, idProjet, idElevation);
}

// Reads the recordset from its current row to the end and closes it, so the caller cannot go on
// reading it. The rows must come sorted by structure and family, or titles and tables would
// repeat.
void ImprimerComposantsFamille(DossierJob &job, RecordsetPtr &rs, qint32 idProjet, qint32 idElevation)
{
    job.ControleImpression.setFontSize(8);
    MontantsHorsLimites controle(idProjet, idElevation);
    const bool usinages = job.ParametresDossier.VueUsinage;
    // The components that have machining lines, read once for the item.
    QSet<qint32> avecUsinages;
    // One query collects the component ids for the whole item, which spares a query per piece in
    // the loop below. It is skipped when machining is not shown.
    if (usinages) {
        RecordsetPtr infos = platform::Recordset::openPrepared(
            datalayer::CnFabTmp,
            QStringLiteral("SELECT DISTINCT iPtrIdComposant FROM tbl_FabComposInfo "
                           "WHERE PtrIdProjet = ? AND iPtrIdElevation = ? AND oTypeInfo = 1"),
            {idProjet, idElevation});
        for (; !infos->eof(); infos->moveNext())
            avecUsinages.insert(infos->value(QStringLiteral("iPtrIdComposant")).toInt());
        kavData().CloseRecordset(infos);
    }
    TextesDecors decors;
    // Starting at 0 means that leading pieces of structure 0 get no structure title, just that of
    // their family.
    int structure = 0;
    // Empty differs from every family number, 0 included, so the first piece opens a table even
    // when it is a profile.
    std::optional<int> famille;
    bool ouvert = false;
    while (!rs->eof()) {
        const Piece premiere = lirePiece(rs, decors);
        // Moving on right after the read means that each turn uses up at least one row, whatever
        // the grouping then decides.
        rs->moveNext();
        if (premiere.structure != structure) {
            fermerTableau(job, ouvert);
            SautLigne(job);
            titreStructure(job, premiere, idProjet, idElevation);
            structure = premiere.structure;
            // Forgetting the family makes the test below open a new table even when the new
            // structure starts with the family that ended the last one.
            famille.reset();
        } else if (premiere.famille != famille) {
            fermerTableau(job, ouvert);
            SautLigne(job);
        }
        if (premiere.famille != famille) {
            ouvrirFamille(job, premiere.famille);
            famille = premiere.famille;
            ouvert = true;
        }

        // A profile with machining shown stands alone, followed by its lines.
        const auto seul = [&](const Piece &p) {
            return usinages && p.famille == Profils && avecUsinages.contains(p.idComposant);
        };
        Compte pieces;
        pieces.ajoute(premiere.nombre);
        framework::Montant longueur = longueurPiece(premiere);
        if (!seul(premiere)) {
            while (!rs->eof()) {
                const Piece p = lirePiece(rs, decors);
                // A piece that does not match, or that must stand alone, is left unread by the
                // recordset's position and opens the next group. Its count and length must
                // therefore not be added before this test.
                if (!memeGroupe(premiere, p) || seul(p))
                    break;
                pieces.ajoute(p.nombre);
                longueur += longueurPiece(p);
                rs->moveNext();
            }
            ligneGroupe(job, premiere, pieces, longueur, controle);
        } else {
            ligneGroupe(job, premiere, pieces, longueur, controle);
            // The machining lines go into the table that is still open, directly under their
            // component's row.
            ImprimerUsinagesComposant(job, idProjet, idElevation, premiere.idComposant);
        }
    }
    kavData().CloseRecordset(rs);
    controle.signaler();
}

// Opens no table itself: it writes into columns 3 and 4 of the current one, so the profile layout
// must be open. The switch is tested here again, so a direct call prints nothing when machining is
// off.
void ImprimerUsinagesComposant(DossierJob &job, qint32 idProjet, qint32 idElevation, qint32 idComposant)
{
    if (!job.ParametresDossier.VueUsinage)
        return;
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT * FROM tbl_FabComposInfo WHERE PtrIdProjet = ? "
                       "AND iPtrIdElevation = ? AND iPtrIdComposant = ? AND oTypeInfo = 1 "
                       "ORDER BY iPtrIdComposant"),
        {idProjet, idElevation, idComposant});
    const QString retrait(5, QLatin1Char(' '));
    MontantsHorsLimites controle(idProjet, idElevation);
    for (; !rs->eof(); rs->moveNext()) {
        cellulesVides(job);
        cellule(job, 3, retrait + DescriptionDossier(QStringLiteral("US"), rs->value(QStringLiteral("PtrId"))));
        // The machining's description, indent included, names the line for messages, so it is
        // handed over after column 3 has been filled.
        controle.ligne(job.ColonnesTableau.Colonnes[3].Texte);
        const framework::NombreChamp position = framework::NombreChamp::lire(rs, "sPosition");
        // A position out of range is NaN and equals nothing, so it passes this test and reaches
        // the controller, which gives the marker.
        cellule(job, 4,
                retrait + (position.nombre() == SansPosition
                               ? QStringLiteral("/")
                               : controle.texte(position, job.ColonnesTableau.Colonnes[4].Caption)));
        AjouterLigneTableau(job);
    }
    kavData().CloseRecordset(rs);
    controle.signaler();
}

// Uses the same filter as the machining lines but ignores the VueUsinage switch. The printing loop
// works from its own set of ids instead. The values put into the query text are integers turned
// into digits.
bool ComposantAUsinages(qint32 idProjet, qint32 idElevation, qint32 idComposant)
{
    return kavData().RecordCount(
               datalayer::CnFabTmp,
               QStringLiteral("SELECT * FROM tbl_FabComposInfo WHERE PtrIdProjet = %1 "
                              "AND iPtrIdElevation = %2 AND iPtrIdComposant = %3 AND oTypeInfo = 1")
                   .arg(QString::number(idProjet), QString::number(idElevation), QString::number(idComposant))) > 0;
}

QString NomStructure(qint32 idProjet, qint32 idElevation, int noStructure)
{
    if (noStructure <= 0)
        return QString();
    if (noStructure == 1)
        return trd_Traduire(QStringLiteral("Dormant"));
    // Only structures from 2 up reach the query, which looks for the opening that carries this
    // structure number.
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT iElement, PtrIdDesc FROM tbl_Elevation_Details "
                       "WHERE PtrIdProjet = ? AND iPtrIdElevation = ? AND iStructure = ? AND tType = 'O'"),
        {idProjet, idElevation, noStructure});
    // The number itself is the fallback: structure 4 without an opening row is named 4. With a
    // row, the name is the element number, a point and the opening type's label.
    QString nom = QString::number(noStructure);
    if (!rs->eof())
        nom = QString::number(rs->value(QStringLiteral("iElement")).toInt()) + QStringLiteral(". ") +
              datalayer::par_TypeOuvertureLibelle(rs->value(QStringLiteral("PtrIdDesc")).toInt(), 1);
    kavData().CloseRecordset(rs);
    return nom;
}

} // namespace printing
