// Lookups on the parameter database: company references and their articles,
// objects, suppliers with their currency rate and reference mode, decors and
// price classes (with the two-colour and derived-class rules), supplier
// reference texts with their fill-ins, and trolley position labels.
//
// Every lookup reads DbParametres through the shared table-type recordsets
// (a seek on their index; their position afterwards means nothing) or through
// a short query of its own. A missing row gives the neutral result named with
// each routine; database errors are not caught and reach the caller.
//
// Callers: the printed dossier and the export (par_ObjetRefSocDescription,
// par_DecorsDescription, par_RefSocTexte); the others belong to the shared
// library. Ids are 32-bit; price-class results use -1 for "no article".
#pragma once

#include <QString>

namespace datalayer {

// Kinds of company reference that the lookups treat apart.
inline constexpr int TypeRefSocVitrageC = 6;
inline constexpr int TypeRefSocVitrageEB = 240;
inline constexpr int TypeRefSocIntercalaireEB = 243;

// Reserved ids: price class of an unresolved two-colour pair, and the decor id
// that stands for "two colours" in supplier reference rows.
inline constexpr int ClsPrixBicoloreDefaut = 2;
inline constexpr int DecorBicolore = 2;

// The reference text; glazing kinds 240 and 243 lose their two-character
// prefix. A reference of kind 6 is a data fault: a message, then "".
QString par_RefSocTexte(qint32 idRefSoc);
// The id of the first reference with that text; 0 when none.
qint32 par_RefSocIdParCode(const QString &refSoc);
// The article of a reference, or of the reference it derives from (whose
// default supplier then wins). Outputs untouched when the id is unknown.
qint32 par_RefSocArticle(qint32 idRefSoc, int &typeRefSoc, qint32 &fournisseurDefaut, qint32 &deriveDe);
// Default supplier of an article's own (not derived) reference; 0 when none.
qint32 par_ArticleFournisseurDefaut(qint32 idArticle);

// The company reference of an object, 0 for a fictitious post.
qint32 par_ObjetRefSoc(qint32 idObjet);
// The "RS" description of the object's reference, whatever its function.
QString par_ObjetRefSocDescription(qint32 idObjet);

QString par_FournisseurNom(qint32 idFournisseur); // through the shared recordset
QString pub_FournisseurNom(qint32 idFournisseur); // through a query of its own
// Sets mode to the supplier's reference mode and rate to its currency's rate
// when they are found; a rate of 0 becomes 1 in any case.
void par_FournisseurCours(qint32 idFournisseur, float &cours, int &modeRef);

// The decor's price class; -1 when the decor is unknown.
qint32 pub_DecorClsPrix(qint32 idDecor);
// "exterior / interior" decor texts, one of them alone when the other is
// empty or both are the same.
QString par_DecorsDescription(qint32 idDecorInt, qint32 idDecorExt);

// The price class of an article in two decors (algorithm of two-colour pairs
// and derived classes); -1 for an unknown article, 0 for an article priced
// without classes. pourcentage receives a derived class's percentage,
// clsDecor1 the first decor's class when the article has no class of its own.
qint32 par_ClasseDePrixArticle(qint32 idArticle, qint32 idDecor1, qint32 idDecor2, float &pourcentage,
                               qint32 &clsDecor1);

// The supplier and price class of a supplier reference text; 0 and 0 when
// no row has that text.
void par_RechercheRefFournisseur(const QString &refFournisseur, qint32 &idFournisseur, qint32 &idClsPrix);

// Supplier reference modes (tbl_Fournisseur.oTypeTrtRef).
enum ModeRefFournisseur { RefAucune = 0, RefParDecor = 1, RefParClsPrix = 2, RefParDecorPuisClsPrix = 3 };

// The supplier's reference text of an article, with "[RS]", "[D1]" and "[D2]"
// filled in (any case). The first argument also names the company reference
// whose text fills "[RS]".
QString par_RefFournisseurArticle(qint32 idArticle, qint32 idDecor1, qint32 idDecor2, qint32 idClsPrix,
                                  qint32 idFournisseur, int mode);

// The label of a compartment in a trolley by the numbering configuration
// ("C305", "A12"...); the compartment number alone without configuration.
// libelleChariot, when given, is cleared and then receives the trolley part.
QString par_PositionChariotLibelle(qint32 idConfig, int chariot, int casier, QString *libelleChariot = nullptr);

// The text with the locale's decimal separator replaced by "." (by ","
// for the second); unchanged when the separator already is that character.
QString pub_VersPoint(const QString &text);
QString pub_VersSeparateur(const QString &text);

} // namespace datalayer
