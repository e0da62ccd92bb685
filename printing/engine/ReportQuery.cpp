// The query of a report template (see ReportQuery.h): the statement is
// checked, then wrapped so that it gives only the columns the report prints
// and one row past the row bound, and stepped here, one row at a time, so
// that every value is measured before it is taken and the clock is read
// between rows as well as inside the engine.
#include "printing/engine/ReportQuery.h"

#include "platform/db/QueryTimeLimit.h"
#include "platform/db/ReadingAuthorizer.h"
#include "platform/db/Recordset.h"

#include <QRegularExpression>
#include <climits>
#include <memory>
#include <sqlite3.h>

namespace printing {

namespace {

struct Finaliser {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Instruction = std::unique_ptr<sqlite3_stmt, Finaliser>;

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

// Why the engine failed the last call on the connection, told truly.
QString raisonEchec(platform::JetDatabase &db, const BornesRequete &b)
{
    sqlite3 *handle = db.nativeHandle();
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
    switch (sqlite3_errcode(handle)) {
    case SQLITE_TOOBIG:
        return valeurTropLongue(b);
    case SQLITE_INTERRUPT:
        if (platform::queryTimeRanOut(db))
            return DureeRapportDepassee(b);
        break;
    default:
        break;
    }
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

// What makes a report's query unfit to run on its source, or "": a syntax
// error, a second statement after the first, a statement refused while it
// is prepared (see ReadingAuthorizer.h), one that would write (VACUUM is
// caught so) or one that explains another instead of running it.
// `instruction` receives the statement in the engine's dialect, without what
// follows it (a ";", blanks, comments).
QString verifierRequete(platform::JetDatabase &db, const QString &requete, const BornesRequete &b, QString &instruction)
{
    sqlite3 *handle = db.nativeHandle();
    const QByteArray texte = db.nativeSql(requete).toUtf8();
    const char *suite = nullptr;
    sqlite3_stmt *brut = nullptr;
    const int rc = sqlite3_prepare_v2(handle, texte.constData(), int(texte.size()), &brut, &suite);
    const Instruction stmt(brut);
    if (rc != SQLITE_OK)
        return raisonEchec(db, b);
    if (!stmt)
        return QStringLiteral("the query is empty");
    instruction = QString::fromUtf8(texte.left(suite ? suite - texte.constData() : texte.size()))
                      .remove(QRegularExpression(QStringLiteral("[\\s;]+$")));
    if (!sqlite3_stmt_readonly(stmt.get()))
        return QStringLiteral("the query may only read (%1 refused)")
            .arg(requete.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
    if (sqlite3_stmt_isexplain(stmt.get()) > 0)
        return QStringLiteral("the query explains a statement instead of running it, which reports do not allow");
    // What follows the first statement: only blanks, ";" and comments.
    const char *fin = texte.constData() + texte.size();
    while (suite && suite < fin) {
        sqlite3_stmt *autre = nullptr;
        const char *apres = nullptr;
        const int rcAutre = sqlite3_prepare_v2(handle, suite, int(fin - suite), &autre, &apres);
        const bool uneAutre = autre != nullptr || rcAutre != SQLITE_OK;
        sqlite3_finalize(autre);
        if (uneAutre)
            return QStringLiteral("the query holds more than one statement");
        suite = apres;
    }
    return {};
}

// A column of the current row: its bytes (text in UTF-8, 8 for a number)
// first, its value only when asked, so that a value is measured before it is
// copied.
struct Cellule {
    int type = SQLITE_NULL;
    const void *donnees = nullptr;
    qint64 octets = 0;
};

Cellule cellule(sqlite3_stmt *stmt, int i)
{
    Cellule c;
    c.type = sqlite3_column_type(stmt, i);
    if (c.type == SQLITE_TEXT) {
        c.donnees = sqlite3_column_text(stmt, i);
        c.octets = sqlite3_column_bytes(stmt, i);
    } else if (c.type == SQLITE_BLOB) {
        c.donnees = sqlite3_column_blob(stmt, i);
        c.octets = sqlite3_column_bytes(stmt, i);
    } else if (c.type != SQLITE_NULL) {
        c.octets = 8;
    }
    return c;
}

// The value as the engine's driver gives it to a recordset.
QVariant valeur(sqlite3_stmt *stmt, int i, const Cellule &c)
{
    switch (c.type) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(static_cast<const char *>(c.donnees), qsizetype(c.octets));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(c.donnees), qsizetype(c.octets));
    default:
        return QVariant();
    }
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
    sqlite3 *handle = db.nativeHandle();
    if (!handle)
        return QStringLiteral("the source is not a desktop database");
    platform::allowReadingOnly(db);
    platform::limitQueryTime(db, bornes.echeance);
    // The engine builds no text or binary value (nor a row it sorts) longer
    // than the value bound: a query cannot fill the memory inside the engine.
    // (Its limit counts the ending zero of a text.)
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, int(qBound(qint64(1), bornes.octetsValeur + 1, qint64(INT_MAX))));
    QString instruction;
    if (const QString refus = verifierRequete(db, requete, bornes, instruction); !refus.isEmpty())
        return refus;

    // Only the printed columns, so that the others cost nothing, and one row
    // past the row bound, so that a query without end stops there.
    QStringList liste;
    for (const QString &c : colonnes)
        liste << identifiant(c);
    const QByteArray texte = QStringLiteral("SELECT %1 FROM (\n%2\n) LIMIT %3")
                                 .arg(liste.isEmpty() ? QStringLiteral("NULL") : liste.join(QStringLiteral(", ")),
                                      instruction, QString::number(qint64(bornes.lignes) + 1))
                                 .toUtf8();
    sqlite3_stmt *brut = nullptr;
    const int rc = sqlite3_prepare_v2(handle, texte.constData(), int(texte.size()), &brut, nullptr);
    const Instruction stmt(brut);
    if (rc != SQLITE_OK || !stmt)
        return raisonEchec(db, bornes);

    // Each column in the type its declared type gives, as a recordset reads it.
    const int n = int(colonnes.size());
    QList<int> types;
    for (int i = 0; i < n; ++i) {
        const char *declare = sqlite3_column_decltype(stmt.get(), i);
        types << platform::jetTypeOf(QString::fromUtf8(declare ? declare : ""), true).type;
    }
    qint64 total = 0;
    int pas;
    while ((pas = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (lignes.size() >= bornes.lignes)
            return QStringLiteral("the query gives more than %1 rows; the report is not printed").arg(bornes.lignes);
        if (bornes.echeance.hasExpired())
            return DureeRapportDepassee(bornes);
        QStringList ligne;
        ligne.reserve(n);
        qint64 octetsLigne = 0;
        for (int i = 0; i < n; ++i) {
            const Cellule c = cellule(stmt.get(), i);
            octetsLigne += c.octets;
            total += c.octets;
            // A row is laid out whole, the clock read only between rows.
            if (octetsLigne > bornes.octetsValeur)
                return QStringLiteral("a row of the report is larger than %1; the report is not printed")
                    .arg(taille(bornes.octetsValeur));
            if (total > bornes.octetsTotal)
                return QStringLiteral("the query gives more than %1 of values; the report is not printed")
                    .arg(taille(bornes.octetsTotal));
            ligne << platform::fieldValue(valeur(stmt.get(), i, c), types[i]).toString();
        }
        lignes << ligne;
    }
    if (pas != SQLITE_DONE)
        return raisonEchec(db, bornes);
    return {};
}

} // namespace printing
