// Description searches by text and related texts; see DescriptionSearch.h.
#include "datalayer/descriptions/DescriptionSearch.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectReaders.h"

#include "framework/StartupState.h"

#include "platform/os/NumberText.h"

#include <QSqlQuery>
#include <optional>

namespace datalayer {

namespace {

// The first row of a bound statement on the parameter database, or nothing.
std::optional<QSqlQuery> premiereLigne(const QString &sql, const QVariantList &valeurs)
{
    // The values are bound, so quotes in a description need no escaping. The query is returned
    // already standing on its first row, ready for value().
    QSqlQuery query = DbParametres->run(sql, valeurs);
    if (!query.next())
        return std::nullopt;
    return query;
}

} // namespace

qint32 desc_FindIdParTexte(const QString &origine, const QString &texte, int langue)
{
    const auto row =
        premiereLigne(QStringLiteral("SELECT Id FROM tbl_DescId WHERE tOrigine=? AND tDescription=? AND oLangue=?"),
                      {origine, texte, langue});
    // Here a miss is -1, whereas the other searches return 0; callers must not test them alike.
    return row ? entierDe(row->value(0)) : -1;
}

qint32 desc_FindIdLangue(const QString &origine, const QString &texte, const QVariant &langue)
{
    const int l = entierDe(langue);
    // A missing language converts to 0 and so takes the screen language. Language 0 itself can
    // therefore be searched only through desc_FindIdParTexte.
    return desc_FindIdParTexte(origine, texte, l == 0 ? framework::LangueEcran : l);
}

qint32 desc_FindIdLigne(const QString &origine, const QString &texte, qint32 id)
{
    const auto row =
        premiereLigne(QStringLiteral("SELECT IdLigne FROM tbl_DescId WHERE Id=? AND tOrigine=? AND tDescription=?"),
                      {id, origine, texte});
    return row ? entierDe(row->value(0)) : 0;
}

qint32 pub_FindIdEtLigne(const QString &origine, const QString &texte, qint32 &ligne)
{
    // Leaves before the query, so rows stored with an empty description are never matched.
    if (texte.isEmpty())
        return 0;
    const auto row = premiereLigne(
        QStringLiteral("SELECT Id, IdLigne FROM tbl_DescId WHERE tOrigine=? AND tDescription=?"), {origine, texte});
    if (!row)
        return 0;
    // Written only once a row is found, which keeps the caller's value on a miss.
    ligne = entierDe(row->value(1));
    return entierDe(row->value(0));
}

qint32 desc_FindIdDansTexte(const QString &origine, const QString &texte)
{
    const qsizetype position = texte.indexOf(QStringLiteral("(nº"), 0, Qt::CaseInsensitive);
    // The marker is three characters long: in "Porte (nº42)" it starts at 6, reading starts at 9
    // and gives 42. Once the marker is present its number is final, even if the table has no such
    // id.
    if (position >= 0)
        return entierDe(platform::leadingNumber(QStringView(texte).mid(position + 3)));
    const auto row = premiereLigne(QStringLiteral("SELECT Id FROM tbl_DescId WHERE tOrigine=? AND tDescription=?"),
                                   {origine, texte});
    return row ? entierDe(row->value(0)) : 0;
}

qint32 desc_FindDormant(const QString &texte)
{
    // The text is not a column of this table, so each model's description is fetched in turn until
    // one matches. The comparison is made by QString and is case-sensitive, unlike the SQL
    // searches.
    QSqlQuery query = DbParametres->run(QStringLiteral("SELECT IdDormant FROM tbl_Dormant"));
    while (query.next()) {
        const qint32 id = entierDe(query.value(0));
        if (desc_GetDescription(QStringLiteral("MD"), id) == texte)
            return id;
    }
    return 0;
}

void pub_PetitBoisDescriptions(qint32 idProjet, int idElevation, QString &modele, QString &decor)
{
    // The three start at 0, so an item for which the reader sets nothing counts as having no
    // glazing bars.
    qint32 idModele = 0, ext = 0, in = 0;
    sai_ElevationModeleIntegre(idProjet, idElevation, idModele, ext, in);
    if (idModele == 0)
        return;
    modele = desc_GetDescription(QStringLiteral("PB"), idModele);
    decor = desc_GetDescription(QStringLiteral("DC"), ext);
    // Exterior 3 with interior 5 gives both texts joined by "/"; interior 0 or 3 gives the
    // exterior text alone.
    if (in != 0 && in != ext)
        decor += QLatin1Char('/') + desc_GetDescription(QStringLiteral("DC"), in);
}

QString pub_SansAccents(const QString &texte)
{
    // The two strings are parallel: the letter at index i of the first becomes the one at index i
    // of the second, so they must keep the same length and order. "é" is at 5 and gives "e".
    static const QString accents = QStringLiteral("àäãâçéèëïîöôùüû");
    static const QString simples = QStringLiteral("aaaaceeeiioouuu");
    QString resultat;
    resultat.reserve(texte.size());
    for (const QChar c : texte) {
        if (c.unicode() < 128) {
            resultat += c;
            continue;
        }
        const qsizetype i = accents.indexOf(c);
        // Capitals are not in the list: "Côté" becomes "Cote", but "É" becomes "_".
        resultat += i >= 0 ? simples.at(i) : QLatin1Char('_');
    }
    return resultat;
}

} // namespace datalayer
