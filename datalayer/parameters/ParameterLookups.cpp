// Lookups on the parameter database; see ParameterLookups.h.
#include "datalayer/parameters/ParameterLookups.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/startup/ObjectCodes.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectQueries.h"
#include "framework/StartupState.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/db/Recordset.h"

#include <optional>

namespace datalayer {

using platform::RecordsetPtr;

namespace {

// Seeks "=" on a shared recordset's index; false when the recordset is not
// open in this program (Lotcourier and Tariffeed lack two of them).
bool seekEq(const RecordsetPtr &rs, const QVariantList &keys)
{
    // After a hit the found row is current on the shared recordset, and callers read their fields
    // from there. A later seek on the same recordset changes that row, so values still needed must
    // be copied first.
    return rs && rs->seek(QStringLiteral("="), keys);
}

// The first column of a query's first row on the parameter database;
// nullopt when it has no row.
std::optional<QVariant> firstValue(const QString &sql)
{
    // A recordset of its own leaves the shared ones on their current rows. The optional lets
    // callers tell a missing row from a row whose column is Null.
    RecordsetPtr rs = ouvrirLecture(DbParametres, sql);
    std::optional<QVariant> value;
    if (!rs->eof())
        value = rs->value(0);
    fermer(rs);
    return value;
}

void replaceNoCase(QString &text, const QString &tag, const QString &value)
{
    text.replace(tag, value, Qt::CaseInsensitive);
}

QString decorShortText(qint32 idDecor)
{
    return desc_GetDescription(QStringLiteral("DC"), idDecor);
}

// The supplier reference row of (supplier, article, key, by class).
bool seekRefFourn(qint32 fournisseur, qint32 article, qint32 key, bool parClsPrix, QString &text)
{
    // Jet stores a true Yes/No value as -1, so the index key must be -1 and not 1. On a miss the
    // text is left untouched, which lets callers chain one fallback after another.
    if (!seekEq(RsArtRefFourn, {fournisseur, article, key, parClsPrix ? -1 : 0}))
        return false;
    text = RsArtRefFourn->value(QStringLiteral("tRefFournisseur")).toString();
    return true;
}

} // namespace

QString par_RefSocTexte(qint32 idRefSoc)
{
    if (!seekEq(RsRefSociete, {idRefSoc}))
        return QString();
    const QString text = RsRefSociete->value(QStringLiteral("tRefSoc")).toString();
    // The returned text depends on the type of the reference: two types lose their first two
    // characters, so "AB123" gives "123", and TypeRefSocVitrageC gives a message and an empty
    // text.
    switch (RsRefSociete->value(QStringLiteral("oTypeRefSoc")).toInt()) {
    case TypeRefSocVitrageC:
        platform::showMessage(platform::programTitle(), QStringLiteral("Problem with Go_TypeRS_VitrageC"),
                              platform::MsgOkOnly);
        return QString();
    case TypeRefSocVitrageEB:
    case TypeRefSocIntercalaireEB:
        return text.mid(2);
    default:
        return text;
    }
}

qint32 par_RefSocIdParCode(const QString &refSoc)
{
    // The search by code needs the index Cle_RefSoc. Setting it on the shared RsRefSociete would
    // break the other lookups, which seek that recordset by id, so the table is opened a second
    // time here.
    const RecordsetPtr rs = platform::Recordset::openTable(DbParametres, QStringLiteral("tbl_RefSociete"), true);
    rs->setIndex(QStringLiteral("Cle_RefSoc"));
    const qint32 id = rs->seek(QStringLiteral("="), {refSoc}) ? entierDe(rs->value(QStringLiteral("IdRefSoc"))) : 0;
    rs->close();
    return id;
}

qint32 par_RefSocArticle(qint32 idRefSoc, int &typeRefSoc, qint32 &fournisseurDefaut, qint32 &deriveDe)
{
    // When the reference is missing, 0 is returned and the three output arguments keep the
    // caller's values.
    if (!seekEq(RsRefSociete, {idRefSoc}))
        return 0;
    typeRefSoc = RsRefSociete->value(QStringLiteral("oTypeRefSoc")).toInt();
    fournisseurDefaut = entierDe(RsRefSociete->value(QStringLiteral("PtrIdFournDefaut")));
    // Copied before the second seek, which moves the same recordset to the parent's row. A derived
    // reference takes its article and default supplier from the parent but keeps its own type.
    // Only one level is followed: the parent's own DeriveDeIdRefSoc is not looked at.
    const qint32 parent = entierDe(RsRefSociete->value(QStringLiteral("DeriveDeIdRefSoc")));
    if (parent == 0) {
        deriveDe = idRefSoc;
        return entierDe(RsRefSociete->value(QStringLiteral("PtrIdArticle")));
    }
    deriveDe = parent;
    // With a parent that does not exist the result is 0, while deriveDe already names that parent
    // and the supplier is still the derived row's.
    if (!seekEq(RsRefSociete, {parent}))
        return 0;
    fournisseurDefaut = entierDe(RsRefSociete->value(QStringLiteral("PtrIdFournDefaut")));
    return entierDe(RsRefSociete->value(QStringLiteral("PtrIdArticle")));
}

qint32 par_ArticleFournisseurDefaut(qint32 idArticle)
{
    // Derived references are left out, in line with par_RefSocArticle, which takes the supplier
    // from the parent. If several underived references share the article, the query has no order
    // and its first row decides.
    return entierDe(firstValue(QStringLiteral("SELECT PtrIdFournDefaut FROM tbl_RefSociete WHERE DeriveDeIdRefSoc = 0 "
                                              "AND PtrIdArticle = %1")
                                   .arg(idArticle))
                        .value_or(QVariant()));
}

qint32 par_ObjetRefSoc(qint32 idObjet)
{
    if (!seekEq(RsObjet, {idObjet}))
        return 0;
    // An object with this function code counts as having no reference, even if its row holds one.
    // par_ObjetRefSocDescription below makes no such exception.
    if (RsObjet->value(QStringLiteral("iFonction")).toInt() == CodePoteauFictif)
        return 0;
    return entierDe(RsObjet->value(QStringLiteral("PtrIdRefSoc")));
}

QString par_ObjetRefSocDescription(qint32 idObjet)
{
    if (!seekEq(RsObjet, {idObjet}))
        return QString();
    return desc_GetDescription(QStringLiteral("RS"), entierDe(RsObjet->value(QStringLiteral("PtrIdRefSoc"))));
}

QString par_FournisseurNom(qint32 idFournisseur)
{
    if (!seekEq(RsFournisseur, {idFournisseur}))
        return QString();
    return RsFournisseur->value(QStringLiteral("tNomFournisseur")).toString();
}

QString pub_FournisseurNom(qint32 idFournisseur)
{
    // Gives the same field as par_FournisseurNom, but through a query: it needs only DbParametres
    // and does not move RsFournisseur.
    return firstValue(QStringLiteral("SELECT tNomFournisseur FROM tbl_Fournisseur WHERE IdFournisseur = %1")
                          .arg(idFournisseur))
        .value_or(QVariant())
        .toString();
}

void par_FournisseurCours(qint32 idFournisseur, float &cours, int &modeRef)
{
    // Both output arguments are also inputs: an unknown supplier leaves them as they came, and a
    // supplier whose currency is missing sets modeRef only.
    if (idFournisseur > 0 && seekEq(RsFournisseur, {idFournisseur})) {
        modeRef = RsFournisseur->value(QStringLiteral("oTypeTrtRef")).toInt();
        const qint32 devise = entierDe(RsFournisseur->value(QStringLiteral("PtrIdDevise")));
        if (seekEq(RsDevise, {devise}))
            cours = RsDevise->value(QStringLiteral("sCours")).toFloat();
    }
    // Applies to a stored rate of 0 as well as to a caller's 0 that nothing replaced, so the rate
    // never comes back as 0.
    if (cours == 0.0f)
        cours = 1.0f;
}

qint32 pub_DecorClsPrix(qint32 idDecor)
{
    const auto cls = firstValue(QStringLiteral("SELECT PtrIdClsPrix FROM tbl_Decor WHERE IdDecor = %1").arg(idDecor));
    // A missing decor gives -1 here, whereas classOf in par_ClasseDePrixArticle gives 0 for it.
    return cls ? entierDe(*cls) : -1;
}

QString par_DecorsDescription(qint32 idDecorInt, qint32 idDecorExt)
{
    const QString i = idDecorInt != 0 ? decorShortText(idDecorInt) : QString();
    const QString e = idDecorExt != 0 ? decorShortText(idDecorExt) : QString();
    // The texts are compared, not the ids, so two decors with the same description show it once.
    // Otherwise the exterior comes first: interior "Blanc" and exterior "Gris" give "Gris /
    // Blanc".
    if (i == e || e.isEmpty())
        return i;
    if (i.isEmpty())
        return e;
    return e + QStringLiteral(" / ") + i;
}

qint32 par_ClasseDePrixArticle(qint32 idArticle, qint32 idDecor1, qint32 idDecor2, float &pourcentage,
                               qint32 &clsDecor1)
{
    // Set before the first return, so they are defined on every path. The results are -1 for a
    // missing article, 0 for an article with one price, else a price class; clsDecor1 leaves -1
    // only on the one-price path.
    pourcentage = 0;
    clsDecor1 = -1;
    if (!seekEq(RsArticle, {idArticle}))
        return -1;
    const qint32 decorImpose = entierDe(RsArticle->value(QStringLiteral("PtrIdDecorImpose")));
    const qint32 paletteExt = entierDe(RsArticle->value(QStringLiteral("PtrIdPaletteExt")));
    const bool sansPourcentage = vraiDe(RsArticle->value(QStringLiteral("bNoPourcentageClsDerive")));

    // The class of a decor, 0 for a decor that does not exist.
    auto classOf = [](qint32 decor) {
        return seekEq(RsDecor, {decor}) ? entierDe(RsDecor->value(QStringLiteral("PtrIdClsPrix"))) : 0;
    };

    // An article in one imposed decor, or in a single palette, has one price
    // for every decor: the caller only wants the decor's own class.
    if (decorImpose != 0 || paletteExt == 0) {
        if (seekEq(RsDecor, {idDecor1}))
            clsDecor1 = entierDe(RsDecor->value(QStringLiteral("PtrIdClsPrix")));
        return 0;
    }

    qint32 result = 0;
    if (idDecor1 == idDecor2) {
        result = classOf(idDecor1);
    } else {
        const qint32 c1 = classOf(idDecor1);
        const qint32 c2 = classOf(idDecor2);
        // The exact pair is tried first, then each class with 0 as wildcard: classes 12 and 15 try
        // (12, 15), (12, 0) and (0, 15). The order of the pair matters, (15, 12) is not tried. The
        // chain stops at the first hit, so the next line reads that row.
        const bool found = seekEq(RsClsPrixBicolore, {c1, c2}) || seekEq(RsClsPrixBicolore, {c1, 0}) ||
                           seekEq(RsClsPrixBicolore, {0, c2});
        const qint32 res = found ? entierDe(RsClsPrixBicolore->value(QStringLiteral("PtrIdClsPrixRes"))) : 0;
        // A pair without a row and a row whose result is 0 both end in the default two-colour
        // class.
        result = res != 0 ? res : ClsPrixBicoloreDefaut;
    }
    // The reserved classes are never derived.
    if (result <= ClsPrixBicoloreDefaut)
        return result;

    // Type 1 is a class priced as a percentage on a base class: with sPourcentage 10 and
    // PtrIdClsPrixBase 12 the function returns 12 and sets pourcentage to 10. The base is not
    // resolved further if it is itself of type 1.
    if (seekEq(RsClsPrix, {result}) && RsClsPrix->value(QStringLiteral("oTypeClsPrix")).toInt() == 1) {
        pourcentage = RsClsPrix->value(QStringLiteral("sPourcentage")).toFloat();
        result = entierDe(RsClsPrix->value(QStringLiteral("PtrIdClsPrixBase")));
    }
    // Only the percentage is dropped; the result remains the base class, not the derived one.
    if (sansPourcentage)
        pourcentage = 0;
    return result;
}

void par_RechercheRefFournisseur(const QString &refFournisseur, qint32 &idFournisseur, qint32 &idClsPrix)
{
    // Cleared first, so an unknown reference returns 0 in both. If several rows carry the same
    // reference text, the first one returned is used.
    idFournisseur = 0;
    idClsPrix = 0;
    const RecordsetPtr rs = platform::Recordset::open(
        DbParametres,
        QStringLiteral("SELECT PtrIdFournisseur, PtrIdArticle, PtrId, bTypeIdClsPrix FROM tbl_ArtRefFourn "
                       "WHERE tRefFournisseur = %1")
            .arg(sqlTexte(refFournisseur)),
        true, platform::CursorType::Static, platform::LockType::ReadOnly);
    if (rs->eof()) {
        rs->close();
        return;
    }
    idFournisseur = entierDe(rs->value(QStringLiteral("PtrIdFournisseur")));
    const qint32 ptrId = entierDe(rs->value(QStringLiteral("PtrId")));
    const qint32 article = entierDe(rs->value(QStringLiteral("PtrIdArticle")));
    const bool parClsPrix = vraiDe(rs->value(QStringLiteral("bTypeIdClsPrix")));
    rs->close();

    // PtrId holds a price class or a decor, depending on bTypeIdClsPrix. A decor is translated
    // into its class by the query below, 0 stays 0, and a decor that no longer exists leaves
    // idClsPrix at 0.
    if (parClsPrix || ptrId == 0) {
        idClsPrix = ptrId;
    } else {
        const auto cls = firstValue(QStringLiteral("SELECT PtrIdClsPrix FROM tbl_Decor WHERE IdDecor = %1").arg(ptrId));
        if (cls)
            idClsPrix = entierDe(*cls);
    }
    const auto impose =
        firstValue(QStringLiteral("SELECT PtrIdDecorImpose FROM tbl_Article WHERE IdArticle = %1").arg(article));
    // An imposed decor means one price for the article, for which par_ClasseDePrixArticle also
    // answers 0; the class found above is discarded.
    if (entierDe(impose.value_or(QVariant())) != 0)
        idClsPrix = 0;
}

QString par_RefFournisseurArticle(qint32 idArticle, qint32 idDecor1, qint32 idDecor2, qint32 idClsPrix,
                                  qint32 idFournisseur, int mode)
{
    QString text;
    const bool bicolore = idDecor1 != idDecor2;
    if (mode == RefParDecor || mode == RefParDecorPuisClsPrix) {
        // All two-colour pairs share the one key DecorBicolore, so a reference by decor cannot
        // differ from pair to pair. If that row is missing, the row with key 0 serves as the
        // general one.
        const qint32 key = bicolore ? DecorBicolore : idDecor1;
        if (!seekRefFourn(idFournisseur, idArticle, key, false, text))
            seekRefFourn(idFournisseur, idArticle, 0, false, text);
    }
    // In the combined mode the class is tried when the decor gave no text, which includes a row
    // that was found but holds an empty reference.
    if (mode == RefParClsPrix || (mode == RefParDecorPuisClsPrix && text.isEmpty())) {
        // Order of the search: the class itself, the default two-colour class if the decors
        // differ, then key 0. The first row found ends it, even with an empty text.
        if (!seekRefFourn(idFournisseur, idArticle, idClsPrix, true, text) &&
            !(bicolore && seekRefFourn(idFournisseur, idArticle, ClsPrixBicoloreDefaut, true, text)))
            seekRefFourn(idFournisseur, idArticle, 0, true, text);
    }
    // The tags are replaced one after another in the same text, so a tag brought in by an earlier
    // replacement is expanded by a later one. The decor descriptions are looked up only when their
    // tag is present.
    if (mode != RefAucune) {
        if (seekEq(RsRefSociete, {idArticle}))
            replaceNoCase(text, QStringLiteral("[RS]"), RsRefSociete->value(QStringLiteral("tRefSoc")).toString());
        if (text.contains(QStringLiteral("[D1]"), Qt::CaseInsensitive))
            replaceNoCase(text, QStringLiteral("[D1]"), decorShortText(idDecor1));
        if (text.contains(QStringLiteral("[D2]"), Qt::CaseInsensitive))
            replaceNoCase(text, QStringLiteral("[D2]"), decorShortText(idDecor2));
    }
    return text;
}

QString par_PositionChariotLibelle(qint32 idConfig, int chariot, int casier, QString *libelleChariot)
{
    if (libelleChariot)
        libelleChariot->clear();
    const QString numero = QString::number(casier);
    // Without a configuration the bare compartment number is the label. This is also the result in
    // a program that did not open RsCPConfig, since seekEq fails on a null recordset.
    if (idConfig <= 0 || !seekEq(RsCPConfig, {idConfig}))
        return numero;
    const QString prefixe = RsCPConfig->value(QStringLiteral("CHA_tPrefix")).toString();
    switch (RsCPConfig->value(QStringLiteral("CHA_oTypeNum")).toInt()) {
    case 0: {
        const QString chariotTexte = prefixe + QString::number(chariot);
        if (libelleChariot)
            *libelleChariot = chariotTexte;
        // As many digits as the number of compartments has, so labels sort.
        const int digits =
            std::max<int>(1, QString::number(RsCPConfig->value(QStringLiteral("CHA_iNbCases")).toInt()).length());
        // Prefix "P", cart 3, compartment 7 and 120 compartments give three digits and "P3007",
        // with "P3" as the cart's label. A number longer than the width is kept whole.
        return chariotTexte + numero.rightJustified(digits, QLatin1Char('0'));
    }
    case 1: {
        // 64 is the code before 'A', so carts 1 to 26 become A to Z; with prefix "P", cart 3 and
        // compartment 7 give "PC7". The compartment is not padded here.
        const QString chariotTexte = prefixe + QChar(chariot + 64);
        if (libelleChariot)
            *libelleChariot = chariotTexte;
        return chariotTexte + numero;
    }
    // The cart number plays no part in this numbering, and libelleChariot stays empty as cleared
    // at the start.
    case 255:
        return prefixe + numero;
    default:
        return numero;
    }
}

QString pub_VersPoint(const QString &text)
{
    const QChar separator = framework::SeparateurDecimal;
    if (separator == QLatin1Char('.'))
        return text;
    // Works on a copy, so the caller's text is unchanged. With a comma as separator "12,5" becomes
    // "12.5"; every occurrence is replaced, not just the first.
    return QString(text).replace(separator, QLatin1Char('.'));
}

QString pub_VersSeparateur(const QString &text)
{
    const QChar separator = framework::SeparateurDecimal;
    if (separator == QLatin1Char(','))
        return text;
    return QString(text).replace(separator, QLatin1Char(','));
}

} // namespace datalayer
