// The query of a report template (see ReportQuery.h): the statement is
// checked, then wrapped so that it gives only the columns the report prints
// and one row past the row bound, and stepped here, one row at a time, so
// that every value is measured before it is taken and the clock is read
// between rows as well as inside the engine.
#include "printing/engine/ReportQuery.h"

#include "platform/db/QueryMemoryLimit.h"
#include "platform/db/QueryTimeLimit.h"
#include "platform/db/ReadingAuthorizer.h"
#include "platform/db/Recordset.h"
#include "platform/db/RequeteSqlite.h"
#include "platform/db/SchemaReader.h"

#include <QRegularExpression>
#include <optional>

namespace printing {

namespace {

// A byte count as the messages give it.
QString taille(qint64 octets)
{
    if (octets > 0 && octets % (1 << 20) == 0)
        return QStringLiteral("%1 MB").arg(octets >> 20);
    if (octets > 0 && octets % 1024 == 0)
        return QStringLiteral("%1 KB").arg(octets >> 10);
    return QStringLiteral("%1 bytes").arg(octets);
}

QString valeurTropLongue(const BornesRequete &b)
{
    return QStringLiteral("a value of the query (or a row it sorts) is larger than %1; the report is not printed")
        .arg(taille(b.octetsValeur));
}

// Why the engine failed the last call on the connection (`erreur`), told
// truly.
QString raisonEchec(platform::JetDatabase &db, const platform::DbError &erreur, const BornesRequete &b,
                    const platform::EngineMemoryBound &memoire)
{
    // The engine tells a refused function as a plain error: the authorizer's
    // own record says what it refused.
    const platform::ReadingRefusal r = platform::takeReadingRefusal(db);
    switch (r.kind) {
    case platform::ReadingRefusal::Write:
        return QStringLiteral("the query may only read (%1 refused)").arg(r.what);
    case platform::ReadingRefusal::Pragma:
        return QStringLiteral("the query uses pragma %1, which reports do not allow").arg(r.what);
    case platform::ReadingRefusal::EngineFunction:
        return QStringLiteral("the query calls %1, which acts on the database engine; reports do not allow it")
            .arg(r.what);
    case platform::ReadingRefusal::None:
        break;
    }
    switch (platform::causeSqlite(erreur)) {
    case platform::CauseSqlite::TropLong:
        return valeurTropLongue(b);
    case platform::CauseSqlite::Interrompu:
        if (platform::queryTimeRanOut(db))
            return DureeRapportDepassee(b);
        break;
    case platform::CauseSqlite::MemoireEpuisee:
        if (memoire.ranOut())
            return QStringLiteral("the query needs more than %1 of memory to sort, group or keep its temporary "
                                  "tables; the report is not printed")
                .arg(taille(b.octetsMoteur));
        break;
    case platform::CauseSqlite::Autre:
        break;
    }
    return erreur.description;
}

// What makes a report's query unfit to run on its source, or "": a syntax
// error, a second statement after the first, a statement refused while it
// is prepared (see ReadingAuthorizer.h), one that would write (VACUUM is
// caught so) or one that explains another instead of running it.
// `instruction` receives the statement in the engine's dialect, without what
// follows it (a ";", blanks, comments).
QString verifierRequete(platform::JetDatabase &db, const QString &requete, const BornesRequete &b,
                        const platform::EngineMemoryBound &memoire, QString &instruction)
{
    const platform::ReadingStatement verdict = platform::checkReadingStatement(db, db.nativeSql(requete).toUtf8());
    instruction = QString::fromUtf8(verdict.statement).remove(QRegularExpression(QStringLiteral("[\\s;]+$")));
    switch (verdict.verdict) {
    case platform::ReadingStatement::Reads:
        return {};
    case platform::ReadingStatement::Failed:
        return raisonEchec(db, verdict.error, b, memoire);
    case platform::ReadingStatement::Empty:
        return QStringLiteral("the query is empty");
    case platform::ReadingStatement::Writes:
        return QStringLiteral("the query may only read (%1 refused)")
            .arg(requete.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
    case platform::ReadingStatement::Explains:
        return QStringLiteral("the query explains a statement instead of running it, which reports do not allow");
    case platform::ReadingStatement::Several:
        break;
    }
    return QStringLiteral("the query holds more than one statement");
}

// A name as an identifier of the engine: backquotes, which never fall back
// to a text as double quotes do when no column has the name.
QString identifiant(QString nom)
{
    return QLatin1Char('`') + nom.replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
}

} // namespace

QString DureeRapportDepassee(const BornesRequete &bornes)
{
    return QStringLiteral("reading and laying out the report take longer than %1 s; the report is not printed")
        .arg(QString::number(bornes.dureeMs / 1000.0));
}

QString LireRequeteRapport(platform::JetDatabase &db, const QString &requete, const QStringList &colonnes,
                           const BornesRequete &bornes, QList<QStringList> &lignes)
{
    if (!db.nativeHandle())
        return QStringLiteral("the source is not a desktop database");
    // The engine builds no text or binary value (nor a row it sorts) longer
    // than the value bound, and sorts and keeps its temporary tables in
    // memory, within the memory bound, never in temporary files: a query
    // can fill neither the memory nor the disk.
    const platform::EngineMemoryBound memoire(bornes.octetsMoteur);
    if (!memoire.held() || !platform::limitQueryMemory(db, bornes.octetsValeur))
        return QStringLiteral("the database engine cannot bound the query's memory; the report is not printed");
    platform::allowReadingOnly(db);
    platform::limitQueryTime(db, bornes.echeance);
    QString instruction;
    if (const QString refus = verifierRequete(db, requete, bornes, memoire, instruction); !refus.isEmpty())
        return refus;

    // Only the printed columns, so that the others cost nothing, and one row
    // past the row bound, so that a query without end stops there.
    QStringList liste;
    for (const QString &c : colonnes)
        liste << identifiant(c);
    const QString texte = QStringLiteral("SELECT %1 FROM (\n%2\n) LIMIT %3")
                              .arg(liste.isEmpty() ? QStringLiteral("NULL") : liste.join(QStringLiteral(", ")),
                                   instruction, QString::number(qint64(bornes.lignes) + 1));
    std::optional<platform::RequeteSqlite> stmt;
    try {
        stmt.emplace(db, texte);
    } catch (const platform::DbException &e) {
        return raisonEchec(db, e.error(), bornes, memoire);
    }

    // Each column in the type its declared type gives, as a recordset reads it.
    const int n = int(colonnes.size());
    QList<int> types;
    for (int i = 0; i < n; ++i)
        types << platform::jetTypeOf(stmt->typeDeclare(i), true).type;
    qint64 total = 0;
    bool echec = false;
    while (stmt->suivant(&echec)) {
        if (lignes.size() >= bornes.lignes)
            return QStringLiteral("the query gives more than %1 rows; the report is not printed").arg(bornes.lignes);
        if (bornes.echeance.hasExpired())
            return DureeRapportDepassee(bornes);
        QStringList ligne;
        ligne.reserve(n);
        qint64 octetsLigne = 0;
        for (int i = 0; i < n; ++i) {
            // A value's bytes (text in UTF-8, 8 for a number) are measured
            // before it is copied.
            const platform::RequeteSqlite::Type type = stmt->type(i);
            const qint64 octets =
                type == platform::RequeteSqlite::Entier || type == platform::RequeteSqlite::Reel ? 8 : stmt->octets(i);
            octetsLigne += octets;
            total += octets;
            // A row is laid out whole, the clock read only between rows.
            if (octetsLigne > bornes.octetsValeur)
                return QStringLiteral("a row of the report is larger than %1; the report is not printed")
                    .arg(taille(bornes.octetsValeur));
            if (total > bornes.octetsTotal)
                return QStringLiteral("the query gives more than %1 of values; the report is not printed")
                    .arg(taille(bornes.octetsTotal));
            ligne << platform::fieldValue(stmt->valeur(i), types[i]).toString();
        }
        lignes << ligne;
    }
    if (echec)
        return raisonEchec(db, stmt->erreur(), bornes, memoire);
    return {};
}

} // namespace printing
