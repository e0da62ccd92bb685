// The input file of the export; see InputFile.h.
#include "export/InputFile.h"

#include "datalayer/divers/DiversTexts.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/parameters/ParameterLookups.h"
#include "datalayer/project/EnvironmentVariables.h"
#include "datalayer/project/ItemPicture.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "export/ChampsLibres.h"
#include "export/ExportDescriptions.h"
#include "export/ExportRows.h"
#include "export/ExportValues.h"
#include "export/Exportation.h"
#include "framework/StartupState.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/MessageSink.h"
#include "platform/os/PendingEvents.h"
#include "platform/os/ProgramInfo.h"

#include <QList>
#include <cmath>
#include <memory>
#include <utility>

namespace projectexport {

namespace {

// Stored markers that ecrireVariables leaves out of the file. Both lie below 2^24 (16777216) in
// size, where single precision still holds every whole number, so they stay distinct and compare
// exactly after the conversion to float.
constexpr float kSansValeur = -10000000.0f, kHerite = -10000001.0f;

using platform::RecordsetPtr;

qint32 entier(const QVariant &value)
{
    // A null field or a text that is no number gives 0, so a missing id is looked up as id 0.
    return value.toInt();
}

QString description(const char *origine, const QVariant &id, const QVariant &ligne = QVariant())
{
    return ex_Description(QLatin1String(origine), entier(id), ligne);
}

// Environment variables shown in the export: their definitions and entered
// names do not change during a run.
struct VariableDef {
    qint32 id = 0;
    QString nom;
    // The text ex_Description gives for origin "VE". When it is empty, ecrireVariables leaves the
    // variable out.
    QString nomSaisi;
};
// Filled by variables() in the order of iOrdre, which is also the order of the elements under each
// item.
QList<VariableDef> Variables;
// Kept apart from the list so that a table without matching rows is also read only once; an empty
// list alone could not tell "not read yet" from "nothing there".
bool VariablesChargees = false;

// An item's informations (numbers and list choices) and texts, read one
// item at a time.
const QString SqlInformations =
    QStringLiteral("SELECT PtrIdProjet, iPtrIdElevation, oTypeInfo, PtrId, sPosition, PtrIdNclCalc FROM "
                   "tbl_FabComposInfo WHERE PtrIdProjet=? AND iPtrIdElevation=? AND (oTypeInfo=3 OR oTypeInfo=4) "
                   "ORDER BY PtrId");
// The inner join gives one row per line of a text: a text of three lines comes back three times
// with lLigne changing, and a text without lines not at all. The two parameters are the project
// and the item, in that order.
const QString SqlDialogues = QStringLiteral(
    "SELECT tbl_SaiNclTxt.iPtrIdElevation, tbl_SaiNclTxt.PtrIdNclTxt, tbl_SaiNclTxtLigne.lLigne, "
    "tbl_SaiNclTxt.bATraiter, tbl_SaiNclTxt.bSurFA, tbl_SaiNclTxt.bSurDevis FROM tbl_SaiNclTxt INNER JOIN "
    "tbl_SaiNclTxtLigne ON (tbl_SaiNclTxt.iPointeur = tbl_SaiNclTxtLigne.iPointeur) AND (tbl_SaiNclTxt.PtrIdProjet = "
    "tbl_SaiNclTxtLigne.PtrIdProjet) AND (tbl_SaiNclTxt.iPtrIdElevation = tbl_SaiNclTxtLigne.iPtrIdElevation) WHERE "
    "tbl_SaiNclTxt.PtrIdProjet=? AND tbl_SaiNclTxt.iPtrIdElevation=? ORDER BY tbl_SaiNclTxt.PtrIdNclTxt, "
    "tbl_SaiNclTxtLigne.lLigne");

// An item's prices (at most one row), the columns the file gives.
const QString SqlPrix = QStringLiteral(
    "SELECT CurPrixBrut, curPrixBrutVolet, curPrixBrutDetails, CurPrixVente, curPrixVenteVolet, curPrixVenteDetails, "
    "CurPrixCalcule, curPrixCalculeVolet, curPrixCalculeDetails, CurPrixImpose, curPrixImposeMatiere, "
    "curPrixImposeRemplissages, curPrixImposeVolet, curPrixImposeMOPose, curPrixImposeMOPoseVolet, "
    "curPrixImposeMOPoseRemp, curPrixDevis, curPrixTarif FROM tbl_Elevation_Prix WHERE PtrIdProjet=? AND "
    "iPtrIdElevation=?");

// Reads the definitions at the first call and hands out the same list for every later item, until
// resetInputFile empties it. Callers get a reference to the shared list and must not keep it
// across that reset.
const QList<VariableDef> &variables()
{
    if (VariablesChargees)
        return Variables;
    RecordsetPtr rs = platform::Recordset::open(
        datalayer::DbParametres,
        QStringLiteral("SELECT IdVarENV, tVarEnv FROM tbl_VarENV WHERE oClsVarENV=1 OR oClsVarENV=2 ORDER BY iOrdre"),
        true, platform::CursorType::Static);
    for (; !rs->eof(); rs->moveNext()) {
        VariableDef v;
        v.id = rs->value(QStringLiteral("IdVarENV")).toInt();
        v.nom = rs->value(QStringLiteral("tVarEnv")).toString();
        // The entered name is looked up here once per variable, not again for each item.
        v.nomSaisi = ex_Description(QStringLiteral("VE"), v.id);
        Variables.append(v);
    }
    rs->close();
    VariablesChargees = true;
    return Variables;
}

// `ou` names the item in the message of a value out of range.
void ecrireVariables(const Balise &repere, qint32 idClient, qint32 idProjet, qint32 compteur, const QString &ou)
{
    // The value of a variable is looked up by client, project and the item's lIdCompteur, not by
    // its item number iIdElevation. The lookup also sets `type`, which chooses how the value is
    // written below.
    const Balise liste = repere.enfant("VariablesEnvironnement");
    for (const VariableDef &v : variables()) {
        int type = 0;
        // A stored value that is not a finite number (or, for a list or a
        // yes/no, not a whole number of a Long) reads as NaN; one past
        // single precision becomes infinite here: neither has a text. A
        // list's key is taken whole, before single precision rounds it.
        const double lue = datalayer::VarENV_GetValeur(v.id, idClient, idProjet, compteur, type);
        const float valeur = float(lue);
        // NaN equals neither marker, so a value that cannot be read is not skipped here but
        // reaches the test for finite values below.
        if (valeur == kSansValeur || valeur == kHerite || v.nomSaisi.isEmpty())
            continue;
        const Balise variable = liste.enfant("VariableEnvironnement");
        variable("NomEnv", v.nom);
        variable("NomSaisi", v.nomSaisi);
        QString texte;
        // Only types 1 to 3 turn the value into a text, so only they can fail on it; for another
        // type the value is not used. The return leaves the remaining variables out, as the file
        // is refused by then.
        if (!std::isfinite(valeur) && type >= 1 && type <= 3) {
            variable.nombre("Valeur", valeur, texte, ou + QStringLiteral(", variable ") + v.nom); // refused
            return;
        }
        switch (type) {
        case 1:
            // Only -1 counts as yes; 0, 1 and any other finite value give "NON".
            texte = valeur == -1.0f ? QStringLiteral("OUI") : QStringLiteral("NON");
            break;
        case 2:
            // Without decimals, halves go away from zero: 2.5 is written "3" and -2.5 "-3".
            texte = ex_FormatSingle(valeur, 0);
            break;
        case 3:
            // The key is taken from the double: 16777217 would have become 16777216 as a float and
            // named another line of the list.
            texte = ex_Description(QStringLiteral("&E"), v.id, qint32(lue));
            break;
        default:
            break;
        }
        // Written for every type; one outside 1 to 3 gets the element with an empty text.
        variable("Valeur", texte);
    }
}

// Writes the item's informations and gathers on the way the rows that belong to its code string.
// Those get no Information element; their values are laid into `code`, which goes out after the
// list as CodePF. Rows come in the order of PtrId, so where two of them cover the same position
// the later one wins.
void ecrireInformations(const Balise &repere, qint32 idProjet, int idElevation)
{
    // Starts as 50 blanks for each item, so nothing of the previous item's code is carried over.
    QString code = ex_CodePFVide();
    {
        const Balise liste = repere.enfant("Informations");
        const RecordsetPtr rs = lignesRepere(datalayer::CnFabTmp, SqlInformations, idProjet, idElevation);
        for (; !rs->eof() && !repere.flux().refuse(); rs->moveNext()) {
            const QString nom = description("IF", champ(rs, "PtrId")).trimmed();
            // The query lets through types 3 and 4 only: 3 takes its number from sPosition, 4 the
            // text of the choice PtrIdNclCalc.
            const bool position = champ(rs, "oTypeInfo").toInt() == 3;
            const framework::NombreChamp n = position ? nombreChamp(rs, "sPosition") : framework::NombreChamp();
            // The number is tested before it is formatted, because ex_FormatSingle would turn a
            // value that is not finite into "0.0" and hide it. ecrireNombre gets it instead, with
            // the item, the information and the field named.
            if (n.horsLimites()) {
                ecrireNombre(liste, "Valeur", n,
                             ex_NommerRepere(idElevation) + QStringLiteral(", information ") + nom +
                                 QStringLiteral(" (sPosition)"));
                break;
            }
            // Numbers get one decimal in any case: 12 is written "12.0" and 12.25 "12.3", with the
            // locale's separator.
            const QString valeur =
                position ? ex_FormatSingle(float(n.nombre()), 1) : description("IF", champ(rs, "PtrIdNclCalc"));
            // This comes before the Information element is opened, so a code row leaves no empty
            // element behind. A numeric row can be one too; its formatted text, such as "12.0", is
            // then what enters the code.
            if (ex_PlacerCodePF(code, nom, valeur))
                continue;
            const Balise information = liste.enfant("Information");
            information("Nom", nom);
            information("Valeur", valeur);
        }
    }
    // Only the blanks at the end go, because those before and between the values hold the
    // positions: "AB" at position 3 gives two blanks and "AB". A code that received nothing ends
    // as an empty text, and CodePF is written all the same.
    while (code.endsWith(' '))
        code.chop(1);
    repere("CodePF", code);
}

// `ou` names the item in the message of an amount out of range.
void ecrirePrix(const Balise &repere, const RecordsetPtr &p, const QString &ou)
{
    // A price that is not a number is out of range: never 0, nor a reason
    // to fall back to another price.
    const auto prix = [&p](const char *field) { return nombreChamp(p, field).montant(); };
    // Adds the fields as fixed-point amounts, so no binary rounding builds up between the parts of
    // a price.
    auto somme = [&prix](std::initializer_list<const char *> fields) {
        Montant total;
        for (const char *f : fields)
            total = total + prix(f);
        return total;
    };
    repere.montant("PrixRevient", somme({"CurPrixBrut", "curPrixBrutVolet", "curPrixBrutDetails"}), ou);
    repere.montant("PrixVente", somme({"CurPrixVente", "curPrixVenteVolet", "curPrixVenteDetails"}), ou);
    repere.montant("PrixCalcule", somme({"CurPrixCalcule", "curPrixCalculeVolet", "curPrixCalculeDetails"}), ou);
    // An imposed price for the whole item wins over its parts: with 500 here and parts that add up
    // to 450 the file gets 500, and with 0 here it gets 450.
    const Montant impose = prix("CurPrixImpose");
    repere.montant("PrixImpose",
                   impose.isZero()
                       ? somme({"curPrixImposeMatiere", "curPrixImposeRemplissages", "curPrixImposeVolet",
                                "curPrixImposeMOPose", "curPrixImposeMOPoseVolet", "curPrixImposeMOPoseRemp"})
                       : impose,
                   ou);
    repere.montant("PrixDevis", prix("curPrixDevis"), ou);
    repere.montant("PrixTarif", prix("curPrixTarif"), ou);
}

// Writes the supplementary articles of the project, the detail rows of type 'A' stored under the
// item number RepereProjet. ecrireRepere calls it for that one item only.
void ecrireArticles(const Balise &repere, qint32 idProjet)
{
    const Balise liste = repere.enfant("ArticlesSupplementaires");
    RecordsetPtr rs = ouvrir(datalayer::CnProjet,
                             QStringLiteral("SELECT * FROM tbl_Elevation_Details WHERE tType='A' AND PtrIdProjet=%1 "
                                            "AND iPtrIdElevation=%2")
                                 .arg(idProjet)
                                 .arg(RepereProjet));
    for (; !rs->eof() && !repere.flux().refuse(); rs->moveNext()) {
        const Balise article = liste.enfant("ArticleSupplementaire");
        // Built before any element of the article, since each number written below needs it for
        // its message.
        const QString ou = QStringLiteral("dossier ") + QString::number(idProjet) + QStringLiteral(", article ") +
                           datalayer::par_RefSocTexte(entier(champ(rs, "PtrIdDesc")));
        // Adds the field name, for the values whose element does not tell which field they come
        // from: Dimension can be filled from sHauteur or from sLargeur.
        const auto nomme = [&ou](const char *name) {
            return ou + QStringLiteral(" (") + QLatin1String(name) + QLatin1Char(')');
        };
        // Both are read ahead of the elements because the choice of Dimension further down depends
        // on the two together.
        const framework::NombreChamp hauteur = nombreChamp(rs, "sHauteur"), largeur = nombreChamp(rs, "sLargeur");
        article("ReferenceSociete", datalayer::par_RefSocTexte(entier(champ(rs, "PtrIdDesc"))));
        article("PtrReferenceSociete", champ(rs, "PtrIdDesc"));
        ecrireNombre(article, "Hauteur", hauteur, nomme("sHauteur"));
        ecrireNombre(article, "Largeur", largeur, nomme("sLargeur"));
        ecrireNombre(article, "Quantite", rs, "iQuantite", ou);
        // With exactly one of the two set, that one is the dimension: height 0 and width 1200 give
        // 1200. With both set or both 0 the stored sDimension is used.
        const bool h = hauteur.nombre() != 0, l = largeur.nombre() != 0;
        if (!h && l)
            ecrireNombre(article, "Dimension", largeur, nomme("sLargeur"));
        else if (!l && h)
            ecrireNombre(article, "Dimension", hauteur, nomme("sHauteur"));
        else
            ecrireNombre(article, "Dimension", rs, "sDimension", ou);
        // The sign is taken off before the lookup, so the text and the id written next to it speak
        // of the same decor: -12 gives the description of 12 and the id 12.
        const QVariant decorExt = ex_Abs(champ(rs, "PtrIdDecorExt")), decorInt = ex_Abs(champ(rs, "PtrIdDecorInt"));
        article("DecorExterieur", description("DC", decorExt));
        article("PtrDecorExterieur", decorExt);
        article("DecorInterieur", description("DC", decorInt));
        article("PtrDecorInterieur", decorInt);
        // Each pair is the element and the field it is read from; both prices go through the same
        // steps.
        for (const auto &[element, champPrix] : {std::pair{"Prix", "sPrix"}, std::pair{"PrixImpose", "sPrixImpose"}}) {
            const framework::NombreChamp prix = nombreChamp(rs, champPrix);
            // The price loses its sign, in the number as in the text: -12.5 goes out as 12.5. A
            // null price stays null and gives an empty text.
            const QVariant valeur = ex_Abs(prix.valeur());
            // A price out of limits is passed on as read, not as the converted absolute value,
            // which would be 0 for a text that is no number and would pass for a real price.
            article.nombre(element, prix.horsLimites() ? prix.nombre() : valeur.toDouble(), ex_TexteValeur(valeur),
                           nomme(champPrix));
        }
    }
    framework::kavData().CloseRecordset(rs);
}

// Writes one Dialogue element per line of a text, so a text of three lines gives three elements
// with the same Nom. The name is found by the id of the text, the value by that id together with
// the line number.
void ecrireDialogues(const Balise &repere, qint32 idProjet, int idElevation)
{
    const Balise liste = repere.enfant("Dialogues");
    const RecordsetPtr rs = lignesRepere(datalayer::CnProjet, SqlDialogues, idProjet, idElevation);
    for (; !rs->eof(); rs->moveNext()) {
        const Balise dialogue = liste.enfant("Dialogue");
        dialogue("Nom", description("@T", champ(rs, "PtrIdNclTxt")));
        dialogue("Valeur", description("@L", champ(rs, "PtrIdNclTxt"), entier(champ(rs, "lLigne"))));
    }
}

// Writes the general properties from the item's current row. Most are stored fields copied one by
// one; the two tables below pair each id with its description so that both elements come from the
// same field.
void ecrireProprietes(const Balise &repere, const RecordsetPtr &item)
{
    const Balise p = repere.enfant("ProprietesGenerales");
    const QString ou = ex_NommerRepere(entier(champ(item, "iIdElevation")), champ(item, "tNomElevation"));
    ecrireNombre(p, "Hauteur", item, "sHauteur", ou);
    ecrireNombre(p, "Largeur", item, "sLargeur", ou);
    ecrireNombre(p, "Quantite", item, "iQuantite", ou);
    p("PoseRepere", ex_Abs(champ(item, "bPose")));
    p("PoseRemplissage", ex_Abs(champ(item, "bPoseVitrage")));
    p("Commentaires", champ(item, "mRemarques"));
    // The outside frame decor goes out as stored; every other decor without
    // its sign (a negative id marks a decor the user forced).
    p("DecorDormantExterieur", description("DC", champ(item, "PtrIdDecorDormantExt")));
    p("PtrDecorDormantExterieur", champ(item, "PtrIdDecorDormantExt"));
    // The order of the rows is the order of the elements in the file. The outside frame decor is
    // not among them because it keeps its sign.
    const struct {
        const char *texte, *id, *champ;
    } decors[] = {
        {"DecorDormantInterieur", "PtrDecorDormantInterieur", "PtrIdDecorDormantInt"},
        {"DecorOuvrantExterieur", "PtrDecorOuvrantExterieur", "PtrIdDecorOuvrantExt"},
        {"DecorOuvrantInterieur", "PtrDecorOuvrantInterieur", "PtrIdDecorOuvrantInt"},
        {"DecorParcloseExterieur", "PtrDecorParcloseExterieur", "PtrIdDecorParcloseExt"},
        {"DecorParcloseInterieur", "PtrDecorParcloseInterieur", "PtrIdDecorParcloseInt"},
    };
    for (const auto &d : decors) {
        const QVariant id = ex_Abs(champ(item, d.champ));
        p(d.texte, description("DC", id));
        p(d.id, id);
    }
    ecrireNombre(p, "HauteurAllege", item, "sHauteurAllege", ou);
    // Any value other than 0 counts as set, so a flag stored as -1 gives 1.
    p("PorteFenetre", champ(item, "bPorteFenetre").toInt() != 0 ? 1 : 0);
    // `origine` is the kind of description the id is looked up under; the three assemblies share
    // "AS". Unlike the decors, these ids are looked up and written with the sign they are stored
    // with.
    const struct {
        const char *texte, *id, *origine, *champ;
    } codes[] = {
        {"Gamme", "PtrGamme", "GA", "PtrIdGamme"},
        {"Serie", "PtrSerie", "SE", "PtrIdSerie"},
        {"Modele", "PtrModele", "MD", "PtrIdModele"},
        {"SystemeParclose", "PtrSystemeParclose", "SP", "PtrIdSysteme"},
        {"MethodePriseMesure", "PtrMethodePriseMesure", "PS", "PtrIdMethSaisieDefaut"},
        {"AssemblageBissectrice", "PtrAssemblageBissectrice", "AS", "PtrIdAssBissectrice"},
        {"AssemblageCadreButant", "PtrAssemblageCadreButant", "AS", "PtrIdAssCadreButant"},
        {"AssemblageTraverse", "PtrAssemblageTraverse", "AS", "PtrIdAssTraverse"},
    };
    for (const auto &c : codes) {
        p(c.texte, description(c.origine, champ(item, c.champ)));
        p(c.id, champ(item, c.champ));
    }
    TraiterDivers(NiveauRepere, entier(champ(item, "iIdElevation")), p);
}

// Writes one item from the current row of `item`: its names, drawing, prices, variables and
// informations, then what depends on its kind. It does not move the recordset; TraiterDossier does
// that.
void ecrireRepere(const Balise &reperes, const RecordsetPtr &item, qint32 idProjet, qint32 idClient)
{
    const Balise repere = reperes.enfant("Repere");
    const int idElevation = entier(champ(item, "iIdElevation"));
    // lIdCompteur names the drawing file and finds the variables, while iIdElevation finds the
    // prices, informations and dialogues. The two must not be exchanged.
    const QString compteur = QString::number(entier(champ(item, "lIdCompteur")));
    // Set before any element of the item is written, so that code reading this shared state meets
    // the current item.
    IdElevationCourante = idElevation;
    repere("NomRepere", champ(item, "tNomElevation"));
    repere("Ordre", champ(item, "iOrdre"));
    repere("IdRepere", champ(item, "iIdElevation"));
    repere("NomBibliotheque", ex_NomBibliotheque(entier(champ(item, "PtrIdBibliotheque"))));
    // After one drawing file failed or the file was refused (said), the
    // rest are not tried: the run has failed and one message says why. A
    // drawing waits under its temporary name for the end of the run.
    const QString dessin = CheminExport + QStringLiteral("DES_") + compteur + QStringLiteral(".wmf");
    if (!DessinsIncomplets && !repere.flux().refuse()) {
        // Deferred leaves out the sync of each drawing; TraiterExportation makes up for it with
        // one sync of the folder before the files take their names.
        auto fichier = std::make_unique<platform::SaveFile>(DossierExport, ex_NomDansDossier(dessin),
                                                            platform::SaveFile::Durability::Deferred);
        const qint64 longueur =
            datalayer::sai_EcritChampBinaireTemporaire(item->field(QStringLiteral("binWMF")), *fichier, dessin);
        // Below 0 the write failed, and the flag makes TraiterExportation end the run without
        // naming any file. With 0 the item has no picture: its name is noted so that
        // nommerFichiers removes a drawing left by an earlier run. Otherwise the file moves into
        // Dessins, which must keep it until the names are given.
        if (longueur < 0)
            DessinsIncomplets = true;
        else if (longueur == 0)
            Dessins.sansImage << ex_NomDansDossier(dessin);
        else
            Dessins.fichiers.push_back(std::move(fichier));
    }
    repere("NomDessin", QStringLiteral("CHA_") + compteur + QStringLiteral(".wmf"));
    // At most one row; an item without one gets no price elements at all, rather than prices of 0.
    const RecordsetPtr prix = lignesRepere(datalayer::CnProjet, SqlPrix, idProjet, idElevation);
    if (!prix->eof())
        ecrirePrix(repere, prix, ex_NommerRepere(idElevation, champ(item, "tNomElevation")));
    ecrireVariables(repere, idClient, idProjet, entier(champ(item, "lIdCompteur")),
                    ex_NommerRepere(idElevation, champ(item, "tNomElevation")));
    ecrireInformations(repere, idProjet, idElevation);
    // The row with item number 32767 stands for the project itself: it carries the supplementary
    // articles, while real items carry dialogues and general properties.
    if (idElevation == RepereProjet) {
        ecrireArticles(repere, idProjet);
    } else {
        ecrireDialogues(repere, idProjet, idElevation);
        ecrireProprietes(repere, item);
    }
}

} // namespace

// Gives the short name of a classification. An id without a row is reported with its number and
// gives an empty text; the export goes on and the element is written empty.
QString s_AbregeClassement(qint32 idClassement)
{
    RecordsetPtr rs = ouvrir(datalayer::CnProjet, QStringLiteral("SELECT tAbrege FROM tbl_Classement WHERE Id=") +
                                                      QString::number(idClassement));
    QString abrege;
    if (framework::kavData().RecordExist(rs))
        abrege = champ(rs, "tAbrege").toString();
    else
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("Bad Classement ! ") + QString::number(idClassement), platform::MsgOkOnly);
    framework::kavData().CloseRecordset(rs);
    return abrege;
}

void TraiterClient(qint32 idClient, const Balise &client)
{
    // Has to come first: the fields below are all read from the shared recordset RsClient.
    datalayer::sai_OuvreClient(idClient);
    const RecordsetPtr &c = datalayer::RsClient;
    client("Code", champ(c, "tNom"));
    client("Nom", champ(c, "tNomComplet"));
    client("PtrNomClient", idClient);
    // The title is fetched in the client's own language (oLangue), the conditions further down in
    // the language of the screen.
    client("Titre", datalayer::div_GetTexteDesc(QStringLiteral("TIT"), entier(champ(c, "PtrIdTitre")),
                                                entier(champ(c, "oLangue"))));
    // Pairs of element and field, written in this order; the spellings differ in places, as with
    // Telefax and tTeleFax.
    const struct {
        const char *element, *champ;
    } adresse[] = {{"Contact", "tContact"},     {"Adresse_1", "tAdresse_1"},
                   {"Adresse_2", "tAdresse_2"}, {"CodePostal", "tCodePostal"},
                   {"Localite", "tLocalite"},   {"Pays", "tPays"},
                   {"Telephone", "tTelephone"}, {"Telefax", "tTeleFax"},
                   {"Mobile", "tMobile"},       {"Email", "tEMail"}};
    for (const auto &a : adresse)
        client(a.element, champ(c, a.champ));
    client("Conditions", datalayer::div_GetTexteDesc(QStringLiteral("COV"), entier(champ(c, "PtrIdConditions")),
                                                     framework::LangueEcran));
    client("PtrConditions", champ(c, "PtrIdConditions"));
    TraiterDivers(NiveauClient, idClient, client);
}

// Writes the project's own fields, then its free fields through TraiterDivers, then each item in
// the order of iOrdre. The client id is read once at the start and passed on to every item, since
// the project's recordset is closed before the items are opened.
void TraiterDossier(qint32 idProjet, const Balise &dossier)
{
    RecordsetPtr p = ouvrir(datalayer::CnProjet,
                            QStringLiteral("SELECT * FROM tbl_Projet WHERE IdProjet=") + QString::number(idProjet));
    const qint32 idClient = entier(champ(p, "PtrIdClient"));
    dossier("NomDossier", champ(p, "tNomProjet"));
    dossier("Reference1", champ(p, "tReference1"));
    dossier("Reference2", champ(p, "tReference2"));
    dossier("NomClient", datalayer::sai_ClientNom(idClient));
    dossier("PtrNomClient", champ(p, "PtrIdClient"));
    dossier("Responsable", champ(p, "tResponsable"));
    dossier("CodeSecteur", champ(p, "tCodeSecteur"));
    const qint32 tva = entier(champ(p, "PtrIdTva"));
    // The looked-up rate is divided by 100: 2000 gives "20" and 550 gives "5.5", with the locale's
    // separator. Without a rate id there is no lookup, and "0" is written.
    dossier("TVA", tva != 0 ? ex_TexteSingle(datalayer::div_TexteValeur(QStringLiteral("TVA"), tva) / 100.0f)
                            : QStringLiteral("0"));
    dossier("PtrTVA", champ(p, "PtrIdTva"));
    dossier("Classement", s_AbregeClassement(entier(champ(p, "PtrIdClassement"))));
    dossier("PtrClassement", champ(p, "PtrIdClassement"));
    dossier("Remarques", champ(p, "mRemarques"));
    const struct {
        const char *element, *champ;
        // Set for the fields that go through ecrireNombre, which gets `ou` for its message; the
        // others are written as stored.
        bool nombre = false;
    } champs[] = {{"Contact", "tResponsable"},
                  {"Adresse_1", "tAdresse_1"},
                  {"Adresse_2", "tAdresse_2"},
                  {"CodePostal", "tCodePostal"},
                  {"Localite", "tLocalite"},
                  {"Pays", "tPays"},
                  {"Telephone", "tTelephone"},
                  {"Telefax", "tTeleFax"},
                  {"Mobile", "tMobile"},
                  {"Email", "tEMail"},
                  {"SemaineLivraison", "oSemaineLivraison", true},
                  {"AnneeLivraison", "iAnneeLivraison", true},
                  {"SemaineFabrication", "oSemaineFabrication", true},
                  {"AnneeFabrication", "iAnneeFabrication", true},
                  {"Acompte", "curAcompte", true},
                  {"Etat", "oEtatProjet", true}};
    const QString ou = QStringLiteral("dossier ") + QString::number(idProjet);
    for (const auto &c : champs) {
        if (c.nombre)
            ecrireNombre(dossier, c.element, p, c.champ, ou);
        else
            dossier(c.element, champ(p, c.champ));
    }
    framework::kavData().CloseRecordset(p);
    TraiterDivers(NiveauDossier, idProjet, dossier);

    const Balise reperes = dossier.enfant("Reperes");
    RecordsetPtr items =
        ouvrir(datalayer::CnProjet, QStringLiteral("SELECT * FROM tbl_Elevation WHERE PtrIdProjet=") +
                                        QString::number(idProjet) + QStringLiteral(" ORDER BY iOrdre ASC;"));
    // Stops after the item in which the file was refused, as nothing more of it will be kept.
    for (; !items->eof() && !reperes.flux().refuse(); items->moveNext()) {
        ecrireRepere(reperes, items, idProjet, idClient);
        // Pending events get their turn between two items, when the elements of the last one are
        // complete.
        platform::processPendingEvents(1);
    }
    framework::kavData().CloseRecordset(items);
}

// Looks up the scrap price and the supplier of an article in its two decors, within the lot of the
// run (IdLot). The decor ids are compared as given, sign included. If several rows match, the
// first one is taken.
void z_FindPrix(const QString &refSoc, qint32 idDecorExt, qint32 idDecorInt, float &prix, QString &refFournisseur,
                qint32 &idFournisseur)
{
    QString quoted = refSoc;
    // A quote inside the reference is doubled so that it does not end the SQL text: L'A becomes
    // L''A.
    quoted.replace('\'', QStringLiteral("''"));
    RecordsetPtr rs =
        ouvrir(datalayer::CnFabTmp, QStringLiteral("SELECT tRefSoc, PtrIdDecorExt, PtrIdDecorInt, PtrIdFournisseur, "
                                                   "tRefFournisseur, curPrixChute From tbl_FabPrix WHERE PtrIdLot=") +
                                        QString::number(IdLot) + QStringLiteral(" AND tRefSoc='") + quoted +
                                        QStringLiteral("' AND PtrIdDecorExt=") + QString::number(idDecorExt) +
                                        QStringLiteral(" AND PtrIdDecorInt=") + QString::number(idDecorInt) +
                                        QStringLiteral(" ORDER BY tRefSoc, PtrIdDecorExt, PtrIdDecorInt"));
    // All three results are set before the row is tested, so a caller gets 0, an empty text and 0
    // when nothing matches, not values from an earlier call.
    prix = 0;
    refFournisseur.clear();
    idFournisseur = 0;
    if (framework::kavData().RecordExist(rs)) {
        prix = champ(rs, "curPrixChute").toFloat();
        refFournisseur = champ(rs, "tRefFournisseur").toString();
        idFournisseur = entier(champ(rs, "PtrIdFournisseur"));
    }
    framework::kavData().CloseRecordset(rs);
}

// The list and its flag must be reset together: with the flag left set, variables() would return
// the emptied list for good, and with the list left filled, the next reading would append every
// variable a second time.
void resetInputFile()
{
    Variables.clear();
    VariablesChargees = false;
}

} // namespace projectexport
