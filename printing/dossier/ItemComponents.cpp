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

namespace printing {

namespace {

using framework::kavData;
using framework::trd_Traduire;
using platform::RecordsetPtr;

enum Famille { Profils = 0, Renforts = 1, Joints = 2, Accessoires = 3 };
constexpr int StructureParclose = 7;
constexpr int StructureVolet = 14;
constexpr double SansPosition = -10000000;

// One component row, as the grouping reads it.
struct Piece {
    int structure = 0;
    int typeStructure = 0;
    int famille = 0;
    QString refSoc;
    QVariant idRefSoc;
    QString decor;
    QVariant longueur;
    QVariant angles[4];
    qint32 nombre = 0;
    qint32 idComposant = 0;
};

// The decor texts of the pieces read so far in this call, by decor pair.
using TextesDecors = QHash<QPair<qint32, qint32>, QString>;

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
    if (decor == decors.end())
        decor = decors.insert(paire, datalayer::par_DecorsDescription(paire.first, paire.second));
    p.decor = *decor;
    p.longueur = v("sLongueurHT");
    p.angles[0] = v("sAngle1Ext1");
    p.angles[1] = v("sAngle2Ext1");
    p.angles[2] = v("sAngle1Ext2");
    p.angles[3] = v("sAngle2Ext2");
    p.nombre = v("iNombre").toInt();
    p.idComposant = v("iIdComposant").toInt();
    return p;
}

double nombre(const QVariant &value)
{
    return value.toDouble();
}

// Whether `p` joins the group opened by `premiere`. The structure and the
// family are compared too, so two structures' or families' pieces never
// share a row.
bool memeGroupe(const Piece &premiere, const Piece &p)
{
    if (p.structure != premiere.structure || p.famille != premiere.famille || p.refSoc != premiere.refSoc ||
        p.decor != premiere.decor)
        return false;
    if (p.famille == Joints)
        return true;
    if (nombre(p.longueur) != nombre(premiere.longueur))
        return false;
    if (p.famille == Accessoires)
        return true;
    for (int k = 0; k < 4; ++k)
        if (nombre(p.angles[k]) != nombre(premiere.angles[k]))
            return false;
    return true;
}

// A number's text form, empty when it is 0.
QString sansZero(const QVariant &value)
{
    return nombre(value) == 0 ? QString() : TexteChamp(value);
}

// "#,#.00 M": grouped thousands, two decimals, no zero before the decimal
// separator of a length below one.
QString longueurJoint(DossierJob &job, const framework::Montant &longueur, MontantsHorsLimites &controle)
{
    QString texte = controle.texte(longueur, job.ColonnesTableau.Colonnes[5].Caption, 2, true);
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
    for (int c = 1; c <= job.ColonnesTableau.NbColonnes; ++c)
        job.ColonnesTableau.Colonnes[c].Texte.clear();
}

// Ends a components table with an empty bold row.
void fermerTableau(DossierJob &job, bool &ouvert)
{
    if (!ouvert)
        return;
    job.ColonnesTableau.CorpsGras = true;
    cellulesVides(job);
    AjouterLigneTableau(job);
    job.ColonnesTableau.CorpsGras = false;
    TerminerTableau(job);
    ouvert = false;
}

void titreStructure(DossierJob &job, const Piece &p, qint32 idProjet, qint32 idElevation)
{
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
    if (famille < Profils || famille > Accessoires) {
        platform::showMessage(framework::TitreApplication, QStringLiteral("TypeRS not found !"), platform::MsgOkOnly);
        platform::endProgram(1);
    }
    TitreTableau(job, QLatin1String(titres[famille]));
    DebuterTableau(job);
    if (famille == Profils || famille == Renforts)
        ColonnesProfilesRenforts(job);
    else
        ColonnesJointsAccessoires(job);
}

void ligneGroupe(DossierJob &job, const Piece &p, qint32 nombrePieces, const framework::Montant &longueurJoints,
                 MontantsHorsLimites &controle)
{
    cellule(job, 1, p.refSoc);
    cellule(job, 2, p.decor);
    cellule(job, 3, DescriptionDossier(QStringLiteral("RS"), p.idRefSoc));
    if (p.famille == Profils || p.famille == Renforts) {
        cellule(job, 4, TexteChamp(p.longueur));
        cellule(job, 5, QString::number(nombrePieces));
        cellule(job, 6, TexteChamp(p.angles[0]));
        cellule(job, 7, sansZero(p.angles[1]));
        cellule(job, 8, TexteChamp(p.angles[2]));
        cellule(job, 9, sansZero(p.angles[3]));
    } else if (p.famille == Accessoires) {
        cellule(job, 4, QString::number(nombrePieces));
        cellule(job, 5, sansZero(p.longueur));
    } else {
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
    if (rs->eof()) {
        kavData().CloseRecordset(rs);
        return;
    }
    TerminerTableau(job);
    if (LignesRestantes(job, 10, 10, 0) < 4)
        NouvellePage(job);
    DebuterTableau(job);
    platform::PrintDocument &doc = job.ControleImpression;
    doc.setFontBold(true);
    doc.paragraph(trd_Traduire(QStringLiteral("Remplissages")));
    doc.setFontBold(false);
    ColonnesRemplissages(job);
    while (!rs->eof()) {
        const QVariant id = rs->value(QStringLiteral("PtrIdRefSoc"));
        const QVariant largeur = rs->value(QStringLiteral("sLargeur"));
        const QVariant hauteur = rs->value(QStringLiteral("sHauteur"));
        const QString refSoc = rs->value(QStringLiteral("tRefSoc")).toString();
        int compte = 0;
        for (; !rs->eof() && rs->value(QStringLiteral("PtrIdRefSoc")) == id &&
               rs->value(QStringLiteral("sLargeur")) == largeur && rs->value(QStringLiteral("sHauteur")) == hauteur;
             rs->moveNext())
            ++compte;
        const double l = framework::dv_Arrondi(largeur.toDouble(), 0);
        const double h = framework::dv_Arrondi(hauteur.toDouble(), 0);
        cellule(job, 1, refSoc);
        cellule(job, 2, TexteChamp(l));
        cellule(job, 3, TexteChamp(h));
        cellule(job, 4, TexteChamp(framework::dv_Arrondi(l * h / 1000000, 2)));
        cellule(job, 5, QString::number(compte));
        AjouterLigneTableau(job);
    }
    TerminerTableau(job);
    SautLigne(job);
    kavData().CloseRecordset(rs);
}

} // namespace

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

void ImprimerComposantsFamille(DossierJob &job, RecordsetPtr &rs, qint32 idProjet, qint32 idElevation)
{
    job.ControleImpression.setFontSize(8);
    MontantsHorsLimites controle(idProjet, idElevation);
    const bool usinages = job.ParametresDossier.VueUsinage;
    // The components that have machining lines, read once for the item.
    QSet<qint32> avecUsinages;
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
    int structure = 0;
    std::optional<int> famille;
    bool ouvert = false;
    while (!rs->eof()) {
        const Piece premiere = lirePiece(rs, decors);
        rs->moveNext();
        if (premiere.structure != structure) {
            fermerTableau(job, ouvert);
            SautLigne(job);
            titreStructure(job, premiere, idProjet, idElevation);
            structure = premiere.structure;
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
        qint32 pieces = premiere.nombre;
        framework::Montant longueur = framework::Montant::of(premiere.longueur).fois(premiere.nombre);
        if (!seul(premiere)) {
            while (!rs->eof()) {
                const Piece p = lirePiece(rs, decors);
                if (!memeGroupe(premiere, p) || seul(p))
                    break;
                pieces += p.nombre;
                longueur += framework::Montant::of(p.longueur).fois(p.nombre);
                rs->moveNext();
            }
            ligneGroupe(job, premiere, pieces, longueur, controle);
        } else {
            ligneGroupe(job, premiere, pieces, longueur, controle);
            ImprimerUsinagesComposant(job, idProjet, idElevation, premiere.idComposant);
        }
    }
    kavData().CloseRecordset(rs);
    controle.signaler();
}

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
    for (; !rs->eof(); rs->moveNext()) {
        cellulesVides(job);
        cellule(job, 3, retrait + DescriptionDossier(QStringLiteral("US"), rs->value(QStringLiteral("PtrId"))));
        const QVariant position = rs->value(QStringLiteral("sPosition"));
        cellule(job, 4, retrait + (position.toDouble() == SansPosition ? QStringLiteral("/") : TexteChamp(position)));
        AjouterLigneTableau(job);
    }
    kavData().CloseRecordset(rs);
}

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
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT iElement, PtrIdDesc FROM tbl_Elevation_Details "
                       "WHERE PtrIdProjet = ? AND iPtrIdElevation = ? AND iStructure = ? AND tType = 'O'"),
        {idProjet, idElevation, noStructure});
    QString nom = QString::number(noStructure);
    if (!rs->eof())
        nom = QString::number(rs->value(QStringLiteral("iElement")).toInt()) + QStringLiteral(". ") +
              datalayer::par_TypeOuvertureLibelle(rs->value(QStringLiteral("PtrIdDesc")).toInt(), 1);
    kavData().CloseRecordset(rs);
    return nom;
}

} // namespace printing
