// The description lines of an item; see ItemDescription.h. The detail rows
// are read once, in element order, and gathered element by element: a
// header, then the element's lines; an element is written out when the next
// one starts, or held back while the following elements repeat it exactly
// (condensing).
#include "printing/dossier/ItemDescription.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/descriptions/Vocabulary.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/parameters/ParameterLookups.h"
#include "datalayer/project/EnvironmentVariables.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/Montant.h"
#include "framework/NombreChamp.h"
#include "framework/data/DataLayerLink.h"
#include "framework/data/kav_DATA.h"
#include "printing/dossier/DossierArchiveSections.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/MontantsHorsLimites.h"

#include <cmath>
#include <utility>
#include <vector>

namespace printing {

namespace {

using platform::RecordsetPtr;

// Stands in iElement for rows tied to no element: commenceElement gives such a group neither a
// number nor the "? ? ? ? ?" placeholder title.
constexpr int AucunElement = -10000; // a detail row outside every element

// Strips the end only. Leading blanks stay, which trimmed() would also remove.
QString sansBlancsFinaux(QString texte)
{
    while (!texte.isEmpty() && texte.back().isSpace())
        texte.chop(1);
    return texte;
}

// A value's label as the message names it: "Hauteur = " without its " = ".
QString nomValeur(QString libelle, const char *champ)
{
    libelle = libelle.trimmed();
    // Trimming comes first so that the "=" is the last character, then again because removing it
    // uncovers the blank before it: "Hauteur = " becomes "Hauteur =", "Hauteur ", then "Hauteur".
    if (libelle.endsWith(QLatin1Char('=')))
        libelle.chop(1);
    libelle = libelle.trimmed();
    // With no label, the value is named by its database column, so a message about it still points
    // somewhere.
    return libelle.isEmpty() ? QLatin1String(champ) : libelle;
}

// Looks at the first nbLignes entries, since the list may be longer than its filled part. The
// comparison is exact, case included.
bool contient(const QStringList &lignes, int nbLignes, const QString &texte)
{
    for (int k = 0; k < nbLignes && k < lignes.size(); ++k)
        if (lignes[k] == texte)
            return true;
    return false;
}

// An empty text is dropped here, so callers leave their line empty when there is nothing to print.
// Lines go in as not bold.
void ajouteSiNouvelle(QStringList &lignes, QList<bool> &gras, int &nbLignes, const QString &texte)
{
    if (!texte.isEmpty() && !contient(lignes, nbLignes, texte))
        AjouteLigneDescription(lignes, gras, nbLignes, texte, false);
}

// A detail row of type 'O', kept in memory so that an element's title is known before its other
// rows are handled.
struct Entete {
    int element = 0;
    int sousElement = 0;
    qint32 idDesc = 0;
    qint32 idLigne = 0;
    framework::NombreChamp dimension;
};

// One element's lines while they are gathered; `prefixe` is "3. " or
// "\t 3-1. ".
struct Element {
    // False means no element at all, which is how Sortie tells that it holds no run.
    bool actif = false;
    // Compared with the current row's numbers to detect a new element. The 0, 0 defaults let rows
    // before the first numbered element join the initial one.
    int cleElement = 0, cleSousElement = 0; // the detail rows' element
    QString prefixe;
    QStringList lignes;
    // The lines joined in upper case, without the prefix: elements 3 and 4 with the same content
    // match although their numbers differ, and so do lines that differ in case alone.
    QString signature;
};

// Writes elements to the description list, holding back runs of identical
// ones when condensing.
class Sortie
{
public:
    // The lists and the counter are held by reference, so they must outlive this object, and lines
    // are added after those the caller already has.
    Sortie(QStringList &lignes, QList<bool> &gras, int &nbLignes, bool condenser)
        : lignes_(lignes), gras_(gras), nbLignes_(nbLignes), condenser_(condenser)
    {}

    void element(const Element &e)
    {
        // An element without lines leaves no trace: its number is not printed and it does not
        // interrupt a run of identical neighbours.
        if (!e.actif || e.lignes.isEmpty())
            return;
        if (!condenser_) {
            ecrit(e.prefixe, e.lignes);
            return;
        }
        // A repeat is not written. The run remembers its first prefix in suite_ and its latest one
        // in dernierPrefixe_, and takes the latest lines, which can differ from the earlier ones
        // in case.
        if (suite_.actif && suite_.signature == e.signature) {
            dernierPrefixe_ = e.prefixe;
            suite_.lignes = e.lignes;
            return;
        }
        // The held run has to be written before it is replaced, or its lines would be lost and the
        // order broken.
        vide();
        suite_ = e;
        dernierPrefixe_ = e.prefixe;
    }

    // The held run, when any: "3 - 4. " before its first line.
    void vide()
    {
        // Nothing is held when condensing is off or after a previous call, so calling this again
        // is harmless.
        if (!suite_.actif)
            return;
        QString tete = suite_.prefixe;
        // Different prefixes mean that the run covers several elements. From "3. " to "5. ", the
        // first loses its ". " and the result is "3 - 5. ".
        if (dernierPrefixe_ != suite_.prefixe) {
            QString premier = suite_.prefixe;
            if (premier.endsWith(QLatin1String(". ")))
                premier.chop(2);
            tete = premier + QStringLiteral(" - ") + dernierPrefixe_;
        }
        ecrit(tete, suite_.lignes);
        // Marks the run as written, so that the next call does not print it twice.
        suite_ = Element{};
    }

private:
    // Needs at least one line, because front() on an empty list is undefined; element() guarantees
    // it. The prefix goes on the first line, in bold, and the rest follow as plain lines.
    void ecrit(const QString &prefixe, const QStringList &lignes)
    {
        AjouteLigneDescription(lignes_, gras_, nbLignes_, prefixe + lignes.front(), true);
        for (qsizetype k = 1; k < lignes.size(); ++k)
            AjouteLigneDescription(lignes_, gras_, nbLignes_, lignes[k], false);
    }

    QStringList &lignes_;
    QList<bool> &gras_;
    int &nbLignes_;
    bool condenser_;
    Element suite_;
    QString dernierPrefixe_;
};

// Reads the headers ahead of the main pass. There, rows of an element are sorted by tType, so its
// 'D' and 'F' rows arrive before its 'O' row, too late to start the element with a title.
std::vector<Entete> lireEntetes(qint32 idProjet, int idElevation)
{
    std::vector<Entete> entetes;
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT iElement, oSousElement, PtrIdDesc, PtrIdLigne, sDimension "
                       "FROM tbl_Elevation_Details WHERE PtrIdProjet = ? AND "
                       "iPtrIdElevation = ? AND tType = 'O' ORDER BY iElement, oSousElement"),
        {idProjet, idElevation});
    for (; !rs->eof(); rs->moveNext())
        entetes.push_back(
            {rs->value(QStringLiteral("iElement")).toInt(), rs->value(QStringLiteral("oSousElement")).toInt(),
             rs->value(QStringLiteral("PtrIdDesc")).toInt(), rs->value(QStringLiteral("PtrIdLigne")).toInt(),
             framework::NombreChamp::lire(rs, "sDimension")});
    framework::kavData().CloseRecordset(rs);
    return entetes;
}

} // namespace

void AjouteLigneDescription(QStringList &lignes, QList<bool> &gras, int &nbLignes, const QString &texte, bool enGras)
{
    // Uses <= because index nbLignes itself must exist: with 3 entries and nbLignes at 3, one
    // entry is added. Both lists are grown separately, as their sizes may differ.
    while (lignes.size() <= nbLignes)
        lignes.append(QString());
    while (gras.size() <= nbLignes)
        gras.append(false);
    // Assigns rather than appends, so spare entries already in a list are reused. The counter, not
    // the list size, marks the end of the description.
    lignes[nbLignes] = texte;
    gras[nbLignes] = enGras;
    ++nbLignes;
}

void LitVariablesUtilisateur(std::array<QString, 5> &libelles, qint32 idTexte, qint32 idLigneTexte)
{
    // Clears labels left from an earlier line, so that a missing row or a zero id gives an empty
    // label.
    libelles.fill(QString());
    // Read for lines of every item: the statement is prepared once.
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::DbParametres,
        QStringLiteral("SELECT PtrIdVarUser01, PtrIdVarUser02, PtrIdVarUser03, PtrIdVarUser04, PtrIdVarUser05 "
                       "FROM tbl_NclTxtLigne WHERE PtrIdNclTxt = ? AND IdNclTxtLigne = ? AND oTypeTxtLigne IN "
                       "(9, 10, 12) ORDER BY iNoOrdre"),
        {idTexte, idLigneTexte});
    // Takes the first row in iNoOrdre order and ignores later ones.
    if (!rs->eof()) {
        for (int i = 0; i < 5; ++i) {
            // The column name is built from the index: i = 0 reads PtrIdVarUser01 and i = 4 reads
            // PtrIdVarUser05.
            const qint32 id = rs->value(QStringLiteral("PtrIdVarUser0%1").arg(i + 1)).toInt();
            if (id != 0)
                libelles[i] = DescriptionDossier(QStringLiteral("VU"), id) + QStringLiteral(" = ");
        }
    }
    rs->close();
}

void AjouteVariablesEnv(qint32 idProjet, qint32 idCompteur, QStringList &lignes, QList<bool> &gras, int &nbLignes,
                        MontantsHorsLimites &controle)
{
    // The one column needed, through a prepared statement: this runs for every item.
    qint32 client = 0;
    RecordsetPtr projet = platform::Recordset::openPrepared(
        datalayer::CnProjet, QStringLiteral("SELECT PtrIdClient FROM tbl_Projet WHERE IdProjet = ?"), {idProjet});
    // Without a project row the client stays 0 and the variables are still read.
    if (!projet->eof())
        client = projet->value(QStringLiteral("PtrIdClient")).toInt();
    projet->close();
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::DbParametres,
        QStringLiteral("SELECT IdVarENV FROM tbl_VarENV WHERE oClsVarENV = 1 OR oClsVarENV = 2 ORDER BY iOrdre"), {});
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 id = rs->value(QStringLiteral("IdVarENV")).toInt();
        int type = 0;
        const double valeur = datalayer::VarENV_GetValeur(id, client, idProjet, idCompteur, type);
        // Both constants mean there is nothing to print for this variable. NaN is equal to
        // neither, so it passes this test and reaches the one below.
        if (valeur == datalayer::VarEnvSansValeur || valeur == datalayer::VarEnvHerite)
            continue;
        const QString libelle = DescriptionDossier(QStringLiteral("VE"), id);
        QString ligne;
        // A stored value that is not a finite number reads as NaN: whatever
        // its kind, the line shows the marker for it.
        if (std::isnan(valeur) && type >= datalayer::VarEnvLogique && type <= datalayer::VarEnvListe) {
            ligne =
                libelle + QLatin1Char('(') + controle.marque(nomValeur(libelle, "dValue"), false) + QLatin1Char(')');
        } else {
            switch (type) {
            // Yes is stored as -1. Another value leaves the line empty, and ajouteSiNouvelle then
            // drops it.
            case datalayer::VarEnvLogique:
                if (valeur == -1)
                    ligne = libelle;
                break;
            case datalayer::VarEnvNumerique:
                // The test is on the formatted text, not on the number, so a value whose text
                // comes out as "0" is left out as well.
                if (const QString texte =
                        controle.texte(framework::Decimal::of(valeur), nomValeur(libelle, "dValue"), 0);
                    texte != QLatin1String("0"))
                    ligne = libelle + QLatin1Char('(') + texte + QLatin1Char(')');
                break;
            // The value is a key here: it selects, with the variable's id, the description to
            // print after the label.
            case datalayer::VarEnvListe:
                ligne = libelle + QLatin1Char('=') + DescriptionDossier(QStringLiteral("&E"), id, valeur);
                break;
            default:
                break;
            }
        }
        ajouteSiNouvelle(lignes, gras, nbLignes, ligne);
    }
    rs->close();
}

void AjouteInfosComposants(qint32 idProjet, int idElevation, QStringList &lignes, QList<bool> &gras, int &nbLignes,
                           MontantsHorsLimites &controle)
{
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT oTypeInfo, PtrId, sPosition, PtrIdNclCalc FROM tbl_FabComposInfo "
                       "WHERE (oTypeInfo = 3 OR oTypeInfo = 4) AND PtrIdProjet = ? AND "
                       "iPtrIdElevation = ? ORDER BY PtrId"),
        {idProjet, idElevation});
    for (; !rs->eof(); rs->moveNext()) {
        QString ligne;
        // The query lets through types 3 and 4 alone, so the else branch handles type 4, whose
        // text is found by PtrIdNclCalc instead of PtrId.
        if (rs->value(QStringLiteral("oTypeInfo")).toInt() == 3) {
            const framework::NombreChamp position = framework::NombreChamp::lire(rs, "sPosition");
            // A position of 0 gives no line. The range test comes first so that an unusable value
            // is shown with the marker rather than judged by its number.
            if (position.horsLimites() || position.nombre() != 0) {
                const QString nom =
                    DescriptionDossier(QStringLiteral("IF"), rs->value(QStringLiteral("PtrId"))).trimmed();
                ligne = nom + QLatin1Char('(') + controle.chiffres(position, nomValeur(nom, "sPosition"), 1) +
                        QLatin1Char(')');
            }
        } else {
            ligne = DescriptionDossier(QStringLiteral("IF"), rs->value(QStringLiteral("PtrIdNclCalc")));
        }
        ajouteSiNouvelle(lignes, gras, nbLignes, ligne);
    }
    framework::kavData().CloseRecordset(rs);
}

// Appends from nbLignes onwards and advances it. A genre of -1 skips the variables and component
// information whatever their flags say; a genre of 0 leaves out the 'D' detail rows.
void ConstruitDescriptionElevation(qint32 idProjet, int idElevation, qint32 idCompteur, bool entetes, bool composants,
                                   bool refSociete, bool dimensionsEntete, bool variablesEnv, bool infosComposants,
                                   QStringList &lignes, QList<bool> &gras, int &nbLignes, int genre)
{
    const bool condenser = FlagDossier(QStringLiteral("E_Imp_FA_CondenserDescription")).toInt() != 0;
    // Shared by the sections below, which note their out-of-range values in it; signaler() is
    // called once, at the end.
    MontantsHorsLimites controle(idProjet, idElevation);
    if (genre != -1) {
        if (variablesEnv)
            AjouteVariablesEnv(idProjet, idCompteur, lignes, gras, nbLignes, controle);
        if (infosComposants)
            AjouteInfosComposants(idProjet, idElevation, lignes, gras, nbLignes, controle);
    }
    const std::vector<Entete> tetes = lireEntetes(idProjet, idElevation);
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT PtrIdDesc, PtrIdLigne, tType, iElement, oSousElement, sDimension, Idprop1, sAngle1, "
                       "sAngle2, sDivers01, sDivers02 FROM tbl_Elevation_Details WHERE PtrIdProjet = ? AND "
                       "iPtrIdElevation = ? ORDER BY iElement, oSousElement, tType, PtrIdDesc, PtrIdLigne"),
        {idProjet, idElevation});

    // Created after the variables and component information are written, and sharing their
    // counter, so the elements follow them.
    Sortie sortie(lignes, gras, nbLignes, condenser);
    // The rows before the first numbered element belong to element 0, which
    // has neither header nor number.
    Element courant;
    // Set active by hand because this element does not pass through commenceElement. If it gathers
    // no lines, Sortie drops it.
    courant.actif = true;
    // The last line kept in the current element, used to skip an immediate repeat.
    QString precedent;
    // These carry over from row to row: a row whose iElement is 0 belongs to the element in
    // progress.
    int element = 0, sousElement = 0;

    // Starts the element of a detail row: its header when it has one. The
    // element names the values out of range among its lines.
    bool debutElement = false;
    const auto commenceElement = [&](int numero, int sous) {
        // The finished element must be handed over before courant is reset, or its lines would be
        // lost.
        sortie.element(courant);
        courant = Element{};
        courant.actif = true;
        courant.cleElement = numero;
        courant.cleSousElement = sous;
        // Repeats are judged within one element, so the last line of the previous one must not
        // hide a line here.
        precedent.clear();
        debutElement = true;
        QString titre;
        int numeroTete = numero, sousTete = sous;
        const auto tete =
            std::find_if(tetes.begin(), tetes.end(), [&](const Entete &e) { return e.element == numero; });
        if (tete != tetes.end()) {
            numeroTete = tete->element;
            sousTete = tete->sousElement;
            // Descriptions below 200 are opening types with their own label lookup. From 200 up,
            // the title is the text of the header's line, without its trailing blanks.
            if (entetes)
                titre = tete->idDesc < 200 ? datalayer::par_TypeOuvertureLibelle(tete->idDesc, 1)
                                           : sansBlancsFinaux(DescriptionDossier(QStringLiteral("OS"), tete->idLigne));
        } else if (entetes && numero != AucunElement) {
            // Shows visibly that a numbered element has no header row.
            titre = QStringLiteral("? ? ? ? ?");
        }
        // "No element" has no number to show.
        if (numeroTete != AucunElement)
            courant.prefixe = sousTete != 0 ? QStringLiteral("\t %1-%2. ").arg(numeroTete).arg(sousTete)
                                            : QStringLiteral("%1. ").arg(numeroTete);
        // Comes before the dimension is formatted, since that value may itself be noted as out of
        // range and needs its element named by then.
        controle.ligne(courant.prefixe + titre);
        // The dimension does not depend on the title being asked for: with entetes off, the
        // bracket alone becomes the element's first line. Zero and negative dimensions are not
        // shown.
        if (tete != tetes.end() && dimensionsEntete && tete->idDesc != 0 &&
            (tete->dimension.horsLimites() || tete->dimension.nombre() > 0))
            // The header's dimension rounds its binary value, widened to a double.
            titre += QStringLiteral(" [") +
                     (tete->dimension.horsLimites() ? controle.marque(QStringLiteral("sDimension"), false)
                                                    : controle.texte(framework::Decimal::of(tete->dimension.nombre()),
                                                                     QStringLiteral("sDimension"), 1)) +
                     QLatin1Char(']');
        // The title counts in the signature, so elements with different titles or header
        // dimensions are not condensed together.
        if (!titre.isEmpty()) {
            courant.lignes << titre;
            courant.signature += titre.toUpper();
            precedent = titre;
        }
    };

    // The first line after a header is kept even when it repeats it.
    const auto traite = [&](const QString &ligne) {
        // The exchange clears the flag on each call, even for an empty line. Only the very first
        // call after a header can therefore let a repeat of the title through.
        if (!std::exchange(debutElement, false) && !ligne.isEmpty() && ligne == precedent)
            return;
        if (ligne.isEmpty())
            return;
        courant.lignes << ligne;
        // Must stay in step with the lines: text added to one and not the other would make Sortie
        // merge elements that print differently.
        courant.signature += ligne.toUpper();
        precedent = ligne;
    };

    const bool avecD = genre != 0;
    for (; !rs->eof(); rs->moveNext()) {
        if (const int e = rs->value(QStringLiteral("iElement")).toInt(); e != 0) {
            element = e;
            sousElement = rs->value(QStringLiteral("oSousElement")).toInt();
        }
        // Relies on the query's order, which keeps an element's rows together. A change of
        // sub-element alone also starts a new entry, so 3-1 and 3-2 are gathered apart.
        if (element != courant.cleElement || sousElement != courant.cleSousElement)
            commenceElement(element, sousElement);
        const QString type = rs->value(QStringLiteral("tType")).toString().toUpper();
        const qint32 idDesc = rs->value(QStringLiteral("PtrIdDesc")).toInt();
        const qint32 idLigne = rs->value(QStringLiteral("PtrIdLigne")).toInt();
        QStringList produites;
        if (type == QLatin1String("R")) {
            if (refSociete)
                produites << sansBlancsFinaux(DescriptionDossier(QStringLiteral("RS"), idDesc));
        } else if ((type == QLatin1String("F") || (avecD && type == QLatin1String("D"))) && composants) {
            const qint32 objet = rs->value(QStringLiteral("Idprop1")).toInt();
            // Position matters: the first user variable labels sDimension and the fifth labels
            // sDivers02. The column name also serves as the value's name when its label is empty.
            static const char *const champsValeurs[] = {"sDimension", "sAngle1", "sAngle2", "sDivers01", "sDivers02"};
            // A value out of range is shown (as the marker), never taken for 0.
            std::array<framework::NombreChamp, 5> valeurs;
            std::array<bool, 5> montree{};
            bool uneValeur = false;
            for (int i = 0; i < 5; ++i) {
                valeurs[i] = framework::NombreChamp::lire(rs, champsValeurs[i]);
                // Zero means not filled in and is hidden. With sDimension at 1200 and the rest at
                // 0, the row gives one value line.
                montree[i] = valeurs[i].horsLimites() || valeurs[i].nombre() != 0;
                uneValeur = uneValeur || montree[i];
            }
            // The object's description comes first, then its values. The row's own text is a
            // fallback for when there is neither object nor value.
            if (objet != 0)
                produites << datalayer::par_ObjetRefSocDescription(objet);
            if (uneValeur) {
                std::array<QString, 5> libelles;
                // The labels cost a query, so they are read only once a value is known to be
                // shown.
                LitVariablesUtilisateur(libelles, idDesc, idLigne);
                for (int i = 0; i < 5; ++i)
                    if (montree[i])
                        produites << libelles[i] +
                                         controle.chiffres(valeurs[i], nomValeur(libelles[i], champsValeurs[i]), 1);
            } else if (objet == 0) {
                produites << sansBlancsFinaux(DescriptionDossier(QStringLiteral("@L"), idDesc, idLigne));
            }
        }
        // A row that yields nothing still sends an empty line through traite, which uses up the
        // first-line exception. After an 'O' row, for example, a line equal to the title is
        // dropped as a repeat.
        if (produites.isEmpty())
            produites << QString();
        for (const QString &ligne : produites)
            traite(ligne);
    }
    framework::kavData().CloseRecordset(rs);
    // No further row will push out the last element, so it is handed over here. With condensing on
    // it is then merely held, and vide() is what writes it; the two calls must stay in this order.
    sortie.element(courant);
    sortie.vide();
    // Last, once the values of all sections have been formatted and the out-of-range ones noted.
    controle.signaler();
}

} // namespace printing
