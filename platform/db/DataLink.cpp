// Data-link files and their mapping to ODBC; see DataLink.h.
#include "platform/db/DataLink.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/TextDecoding.h"
#include "platform/os/TrustedFile.h"

#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringConverter>
#include <cerrno>
#include <sql.h>
#include <sqlext.h>
#include <utility>

namespace platform {

namespace {

using Pairs = QList<std::pair<QString, QString>>;

// Which quotes enclose a value: an OLE DB initialisation string takes single
// and double quotes as well as braces; an ODBC connection string only braces
// (a quote there is a character of the value).
enum class Syntax { OleDb, Odbc };

// "a=1; b = 'x;y' ;c="{z}"" -> pairs, keys trimmed, one level of quotes
// removed from values.
Pairs splitPairs(const QString &text, Syntax syntax)
{
    Pairs out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < text.size() && text[j] == QLatin1Char(' '))
            ++j;
        QString value;
        const QChar open = j < text.size() ? text[j] : QChar();
        const bool quoted = open == QLatin1Char('{') ||
                            (syntax == Syntax::OleDb && (open == QLatin1Char('"') || open == QLatin1Char('\'')));
        if (quoted) {
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            qsizetype k = j + 1;
            for (; k < text.size(); ++k) {
                if (text[k] == close) {
                    if (k + 1 < text.size() && text[k + 1] == close) { // doubled: literal
                        value += close;
                        ++k;
                        continue;
                    }
                    break;
                }
                value += text[k];
            }
            j = k + 1;
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? text.size() : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (semi < 0 ? text.size() : semi) - j).trimmed();
            i = semi < 0 ? text.size() : semi + 1;
        }
        if (!key.isEmpty())
            out.append({key, value});
    }
    return out;
}

QString valueOf(const Pairs &pairs, const QString &key)
{
    for (const auto &[k, v] : pairs)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool hasKey(const Pairs &pairs, const QString &key)
{
    for (const auto &p : pairs)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One ODBC attribute; values that could be misread are braced: one that holds
// a ";", a brace or a quote (a driver may take a quote-led value as quoted up
// to the next quote, swallowing the attributes after it) or outer blanks.
QString odbcPair(const QString &key, const QString &value)
{
    static const QRegularExpression special(QStringLiteral("[;{}'\"]"));
    if (key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0 || value.contains(special) ||
        value != value.trimmed()) {
        QString v = value;
        v.replace(QLatin1String("}"), QLatin1String("}}"));
        return key + QLatin1String("={") + v + QLatin1Char('}');
    }
    return key + QLatin1Char('=') + value;
}

QString joinOdbc(const Pairs &pairs)
{
    QStringList parts;
    for (const auto &[k, v] : pairs)
        parts << odbcPair(k, v);
    return parts.join(QLatin1Char(';'));
}

QString decodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringConverter::Utf16LE);
        return utf16(bytes.mid(2));
    }
    return decodeUtf8OrWindows1252(bytes); // an 8-bit file in the Windows code page
}

DbError linkError(qint32 number, const QString &text)
{
    return DbError{number, text, {}, {}, {}};
}

// The drivers the driver manager knows by name (its driver list).
QStringList installedDrivers()
{
    QStringList names;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return names;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[512];
    SQLCHAR attributes[2048];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(
        SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes, &attributesLength))) {
        names << QString::fromUtf8(reinterpret_cast<const char *>(name));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

// Why the ODBC attributes a data link gives are refused, or nothing. The
// driver manager loads a driver named by a path (or by a name it does not
// know, taken as a library name) and reads or writes the files FILEDSN and
// SAVEFILE name; the SQLite driver loads the extensions LoadExt names. A data
// link names a driver only by a name the driver manager knows and never
// makes it touch another file.
QString refusedAttributes(const Pairs &odbc)
{
    static const QStringList fileKeys = {QStringLiteral("FILEDSN"), QStringLiteral("SAVEFILE"), QStringLiteral("SETUP"),
                                         QStringLiteral("LoadExt")};
    QStringList drivers;
    for (const auto &[key, value] : odbc) {
        if (fileKeys.contains(key, Qt::CaseInsensitive))
            return QStringLiteral("l'attribut %1 ferait lire ou écrire un autre fichier").arg(key);
        if (key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) != 0)
            continue;
        if (value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')))
            return QStringLiteral("le pilote ODBC est nommé par un chemin (%1)").arg(value);
        if (drivers.isEmpty())
            drivers = installedDrivers();
        if (!drivers.contains(value, Qt::CaseInsensitive))
            return QStringLiteral("le pilote ODBC « %1 » n'est pas un pilote installé").arg(value);
    }
    return QString();
}

} // namespace

std::optional<DataLink> DataLink::read(const QString &udlPath, DbError *error)
{
    // A data link names the database every user of the installation works
    // on, and a driver: it is read only from a small regular file one may
    // trust (TrustedFile.h).
    QByteArray bytes;
    const TrustedRead trusted = readTrustedFile(udlPath, bytes);
    if (!trusted.ok()) {
        const int code = trusted.error;
        if (error)
            *error = linkError(OpenFailure,
                               trusted.refused ? trusted.text
                                               : QStringLiteral("File cannot be opened. Ensure it is a valid Data Link "
                                                                "file. (%1)")
                                                     .arg(code == EINVAL || code == EFBIG ? trusted.text : udlPath));
        return std::nullopt;
    }
    const QString text = decodeFile(bytes);
    bool inSection = false;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(QLatin1String("[oledb]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        return fromInitString(line, error, udlPath);
    }
    if (error)
        *error =
            linkError(OpenFailure,
                      QStringLiteral("File cannot be opened. Ensure it is a valid Data Link file. (%1)").arg(udlPath));
    return std::nullopt;
}

std::optional<DataLink> DataLink::fromInitString(const QString &initString, DbError *error, const QString &linkName)
{
    const Pairs pairs = splitPairs(initString, Syntax::OleDb);
    DataLink link;
    link.provider = valueOf(pairs, QStringLiteral("Provider"));
    const QString upper = link.provider.toUpper();
    const QString source = valueOf(pairs, QStringLiteral("Data Source"));
    const QString catalog = valueOf(pairs, QStringLiteral("Initial Catalog"));
    const QString user = valueOf(pairs, QStringLiteral("User ID"));
    link.password = valueOf(pairs, QStringLiteral("Password"));

    Pairs odbc;
    if (upper.startsWith(QLatin1String("MSDASQL"))) {
        if (hasKey(pairs, QStringLiteral("Extended Properties")))
            odbc = splitPairs(valueOf(pairs, QStringLiteral("Extended Properties")), Syntax::Odbc);
        else if (!source.isEmpty())
            odbc.append({QStringLiteral("DSN"), source});
        if (!catalog.isEmpty() && !hasKey(odbc, QStringLiteral("DATABASE")))
            odbc.append({QStringLiteral("DATABASE"), catalog});
        if (!user.isEmpty() && !hasKey(odbc, QStringLiteral("UID")))
            odbc.append({QStringLiteral("UID"), user});
        if (!link.password.isEmpty() && !hasKey(odbc, QStringLiteral("PWD")))
            odbc.append({QStringLiteral("PWD"), link.password});
        if (link.password.isEmpty())
            link.password = valueOf(odbc, QStringLiteral("PWD"));
        if (const QString why = refusedAttributes(odbc); !why.isEmpty()) {
            if (error)
                *error =
                    linkError(OpenFailure, (linkName.isEmpty() ? QStringLiteral("Ce lien de données")
                                                               : QStringLiteral("Le lien de données ") + linkName) +
                                               QStringLiteral(" n'est pas utilisé : ") + why + QLatin1Char('.'));
            return std::nullopt;
        }
        const QString driver = valueOf(odbc, QStringLiteral("DRIVER"));
        if (driver.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) {
            const QString file = valueOf(odbc, QStringLiteral("Database"));
            if (!file.isEmpty() && !QFileInfo::exists(file)) {
                if (error)
                    *error = linkError(OpenFailure, QStringLiteral("Could not find file '%1'.").arg(file));
                return std::nullopt;
            }
            if (!hasKey(odbc, QStringLiteral("NoCreat")))
                odbc.append({QStringLiteral("NoCreat"), QStringLiteral("1")});
        }
    } else if (upper.startsWith(QLatin1String("SQLOLEDB")) || upper.startsWith(QLatin1String("SQLNCLI")) ||
               upper.startsWith(QLatin1String("MSOLEDBSQL"))) {
        odbc.append({QStringLiteral("DRIVER"), QStringLiteral("FreeTDS")});
        // "host,port" and "host\instance" are the usual server spellings.
        QString host = source;
        const qsizetype comma = host.indexOf(QLatin1Char(','));
        odbc.append({QStringLiteral("Server"), comma < 0 ? host : host.left(comma).trimmed()});
        if (comma >= 0)
            odbc.append({QStringLiteral("Port"), host.mid(comma + 1).trimmed()});
        if (!catalog.isEmpty())
            odbc.append({QStringLiteral("Database"), catalog});
        if (!user.isEmpty())
            odbc.append({QStringLiteral("UID"), user});
        if (!link.password.isEmpty())
            odbc.append({QStringLiteral("PWD"), link.password});
    } else if (upper.contains(QLatin1String("ORACLE")) || upper.startsWith(QLatin1String("MSDAORA"))) {
        odbc.append({QStringLiteral("DRIVER"), QStringLiteral("Oracle")});
        odbc.append({QStringLiteral("DBQ"), source});
        if (!user.isEmpty())
            odbc.append({QStringLiteral("UID"), user});
        if (!link.password.isEmpty())
            odbc.append({QStringLiteral("PWD"), link.password});
    } else if (upper.startsWith(QLatin1String("MICROSOFT.JET.OLEDB"))) {
        link.kind = Kind::DesktopFile;
        link.filePath = source;
        return link;
    } else {
        if (error)
            *error = linkError(qint32(0x800A0E7A),
                               QStringLiteral("Provider cannot be found. It may not be properly installed."));
        return std::nullopt;
    }
    link.connectionString = joinOdbc(odbc);
    return link;
}

QString DataLink::safeText() const
{
    if (kind == Kind::DesktopFile)
        return filePath;
    // Read back as the driver reads it, so the password is found by its key
    // whatever the other values hold.
    Pairs pairs = splitPairs(connectionString, Syntax::Odbc);
    for (auto &[k, v] : pairs)
        if (k.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
            k.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            v = QStringLiteral("***");
    return joinOdbc(pairs);
}

DatabasePtr DataLink::open(DbError *error) const
{
    if (kind == Kind::DesktopFile)
        return JetDatabase::openFile(filePath, false, error);
    return JetDatabase::openOdbc(connectionString, provider, password, error);
}

bool isOracleProvider(const QString &provider)
{
    return provider.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive);
}

} // namespace platform
