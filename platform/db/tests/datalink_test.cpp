// Data-link files become ODBC connection strings; the password never shows.
#include "platform/db/DataLink.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/db/tests/support/TestDb.h"
#include "platform/os/tests/QtPrinters.h"

using namespace platform;

// The same init string is written once as UTF-16 and once in the eight-bit form, and both files
// must give the same link. A reader that took one encoding for the other would garble the expected
// texts, so neither pass can stand in for the other.
TEST(DataLink, readsUtf16AndEightBitFiles)
{
    QTemporaryDir dir;
    // The é in the password and in the server name makes a wrong decoding visible, which plain
    // ASCII values might not. The data source also carries a port after a comma, to be split off
    // below.
    const QString init = QStringLiteral("Provider=SQLOLEDB.1;Password=s3cr\u00e9t;Persist Security Info=True;"
                                        "User ID=sa;Initial Catalog=NOX;Data Source=srv\u00e9,1433");
    for (bool utf16 : {true, false}) {
        const QString path = dir.filePath(utf16 ? QStringLiteral("a.udl") : QStringLiteral("b.udl"));
        testdb::writeUdl(path, init, utf16);
        DbError error;
        const auto link = DataLink::read(path, &error);
        ASSERT_TRUE(link.has_value()) << error.description.toStdString();
        EXPECT_EQ(link->provider, QStringLiteral("SQLOLEDB.1"));
        // "srvé,1433" becomes Server=srvé and Port=1433. The password comes early in the init
        // string but last here, so the order of the ODBC keys doesn't follow the input, and
        // Persist Security Info is not carried over.
        EXPECT_EQ(link->connectionString,
                  QStringLiteral("DRIVER={FreeTDS};Server=srv\u00e9;Port=1433;Database=NOX;UID=sa;PWD=s3cr\u00e9t"));
        EXPECT_EQ(link->password, QStringLiteral("s3cr\u00e9t"));
    }
}

TEST(DataLink, mapsEachProvider)
{
    // A named instance (host\inst) stays in Server without a Port, Oracle sources go into DBQ, and
    // a link without a password gets no PWD key. In the Extended Properties row the unquoted
    // Pwd=a;b ends at the semicolon, so "a" is kept. The password p{;} needs braces because of its
    // semicolon, and its closing brace is doubled: { + p{;}} + } gives {p{;}}}.
    const struct {
        const char *init;
        const char *provider;
        const char *odbc;
    } cases[] = {
        {"Provider=SQLNCLI11;Data Source=host\\inst;Initial Catalog=db;User ID=u;Password=p", "SQLNCLI11",
         "DRIVER={FreeTDS};Server=host\\inst;Database=db;UID=u;PWD=p"},
        {"Provider=OraOLEDB.Oracle.1;Password=p;User ID=nox;Data Source=ORCL", "OraOLEDB.Oracle.1",
         "DRIVER={Oracle};DBQ=ORCL;UID=nox;PWD=p"},
        {"Provider=MSDAORA.1;User ID=nox;Data Source=ORCL", "MSDAORA.1", "DRIVER={Oracle};DBQ=ORCL;UID=nox"},
        {"Provider=MSDASQL.1;Extended Properties=\"DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Pwd=a;b\"", "MSDASQL.1",
         "DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Pwd=a"},
        {"Provider=MSDASQL;Data Source=NoxDsn;User ID=u;Password=\"p{;}\"", "MSDASQL", "DSN=NoxDsn;UID=u;PWD={p{;}}}"},
    };
    for (const auto &c : cases) {
        DbError error;
        const auto link = DataLink::fromInitString(QString::fromUtf8(c.init), &error);
        ASSERT_TRUE(link.has_value()) << c.init;
        EXPECT_EQ(link->provider, QString::fromUtf8(c.provider));
        EXPECT_EQ(link->kind, DataLink::Kind::Odbc);
        EXPECT_EQ(link->connectionString, QString::fromUtf8(c.odbc)) << c.init;
        EXPECT_FALSE(link->safeText().contains(QStringLiteral("PWD=p"))) << c.init;
    }
    // A Jet provider yields a file path and the DesktopFile kind in place of the Odbc kind of the
    // rows above. The path keeps its case and its .MDB ending, and the null error pointer is
    // accepted here because the call succeeds.
    const auto jet =
        DataLink::fromInitString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/SaiNOX.MDB"), nullptr);
    ASSERT_TRUE(jet.has_value());
    EXPECT_EQ(jet->kind, DataLink::Kind::DesktopFile);
    EXPECT_EQ(jet->filePath, QStringLiteral("/d/SaiNOX.MDB"));
    DbError error;
    // A provider outside the known ones gives no link at all, and the caller gets a description to
    // show.
    EXPECT_FALSE(DataLink::fromInitString(QStringLiteral("Provider=Unknown.1;Data Source=x"), &error).has_value());
    EXPECT_FALSE(error.description.isEmpty());
}

TEST(DataLink, valuesWithQuotesAreBracedAndThePasswordIsMaskedByItsKey)
{
    // A quote-led user name went into the ODBC string unbraced, and the
    // masking, reading it back as quoted, let the password through.
    const struct {
        // The init string's own quotes are removed first, so "'a" yields the name 'a, which starts
        // with an apostrophe and is therefore written as {'a}. The name x"y is braced for the
        // quote inside it. In the last row the values are braced already, with }} standing for one
        // brace, and they pass through as they are.
        const char *init;
        const char *odbc;
    } cases[] = {
        {"Provider=SQLOLEDB;Data Source=h;User ID=\"'a\";Password=Secret1",
         "DRIVER={FreeTDS};Server=h;UID={'a};PWD=Secret1"},
        {"Provider=OraOLEDB.Oracle;Data Source=o;User ID='x\"y';Password=Secret1",
         "DRIVER={Oracle};DBQ=o;UID={x\"y};PWD=Secret1"},
        {"Provider=MSDASQL;Extended Properties=\"DSN=d;UID='a;PWD=Secret1\"", "DSN=d;UID={'a};PWD=Secret1"},
        {"Provider=MSDASQL;Extended Properties=\"DSN=d;UID={a}}'};PWD={Secret1;}\"", "DSN=d;UID={a}}'};PWD={Secret1;}"},
    };
    for (const auto &c : cases) {
        const auto link = DataLink::fromInitString(QString::fromUtf8(c.init), nullptr);
        ASSERT_TRUE(link.has_value()) << c.init;
        EXPECT_EQ(link->connectionString, QString::fromUtf8(c.odbc)) << c.init;
        // A prefix is compared because the last row's braced password contains a semicolon after
        // Secret1, while the other rows end there.
        EXPECT_TRUE(link->password.startsWith("Secret1")) << c.init;
        EXPECT_FALSE(link->safeText().contains("Secret1")) << link->safeText().toStdString();
        // Checking for the mask as well as for the missing secret means that a safeText which
        // simply lost its PWD key, or came back empty, would fail too.
        EXPECT_TRUE(link->safeText().contains("PWD=***")) << link->safeText().toStdString();
    }
}

TEST(DataLink, sqliteSourcesNeverCreateTheirFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    DbError error;
    // The refusal comes while the link is being built, before any open. SQLite would otherwise
    // create an empty database at a mistyped path, and the user would see missing tables in place
    // of a missing file.
    EXPECT_FALSE(DataLink::fromInitString(testdb::sqliteOdbcInitString(missing), &error).has_value());
    EXPECT_EQ(error.description, QStringLiteral("Could not find file '%1'.").arg(missing));
    const QString present = dir.filePath(QStringLiteral("present.db"));
    testdb::makeSqliteFile(present, {QStringLiteral("CREATE TABLE t (a LONG)")});
    const auto link = DataLink::fromInitString(testdb::sqliteOdbcInitString(present), &error);
    ASSERT_TRUE(link.has_value());
    // NoCreat=1 tells the SQLite ODBC driver not to create the file. The existence check above
    // covers just the moment when the link is built, so the option has to travel inside the
    // connection string.
    EXPECT_TRUE(link->connectionString.endsWith(QStringLiteral(";NoCreat=1")));
    DatabasePtr db = link->open(&error);
    ASSERT_NE(db, nullptr) << error.description.toStdString();
    // Although the data is a SQLite file, a link that goes through ODBC counts as a server
    // connection: isDesktop is false and the provider name stays the one written in the link.
    EXPECT_FALSE(db->isDesktop());
    EXPECT_EQ(db->provider(), QStringLiteral("MSDASQL.1"));
    QFile::remove(present); // gone after the check: the driver still must not create it
    EXPECT_EQ(link->open(&error), nullptr);
    EXPECT_FALSE(QFile::exists(present));
}

TEST(DataLink, passwordIsAbsentFromEveryErrorText)
{
    QTemporaryDir dir;
    // One path serves both links below: the second writeUdl replaces the first, once the first
    // link has been read and opened. The password stands in two places in each init string, as
    // Password and as PWD inside the Extended Properties.
    const QString udl = dir.filePath(QStringLiteral("server.udl"));
    // A driver that cannot connect (nothing listens on port 1), and one the
    // data link may not name.
    testdb::writeUdl(udl, QStringLiteral("Provider=MSDASQL.1;Password=Hunter2Pass;User ID=nox;Extended "
                                         "Properties=\"DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=1;UID=nox;"
                                         "PWD=Hunter2Pass\""));
    DbError error;
    // Reading a link doesn't connect, so this must succeed and the failure is left to open. That
    // needs the PostgreSQL Unicode driver to be installed, since an unlisted driver is already
    // refused when the link is read.
    const auto link = DataLink::read(udl, &error);
    ASSERT_TRUE(link.has_value()) << error.description.toStdString();
    EXPECT_EQ(link->open(&error), nullptr);
    EXPECT_FALSE(error.description.isEmpty());
    // The texts are collected now because the next read reuses the same error object. The details
    // count as well as the description, as a driver's message could repeat the connection string
    // in either.
    QStringList texts = error.details;
    texts << error.description << link->safeText();
    testdb::writeUdl(udl, QStringLiteral("Provider=MSDASQL.1;Password=Hunter2Pass;User ID=nox;Extended "
                                         "Properties=\"DRIVER={No Such Driver};UID=nox;PWD=Hunter2Pass\""));
    EXPECT_FALSE(DataLink::read(udl, &error).has_value());
    texts << error.description;
    for (const QString &t : texts)
        EXPECT_FALSE(t.contains(QStringLiteral("Hunter2Pass"))) << t.toStdString();
    EXPECT_FALSE(DataLink::read(dir.filePath(QStringLiteral("none.udl")), &error).has_value());
    EXPECT_TRUE(error.description.contains(QStringLiteral("none.udl")));
}

// A data link is a file anyone could plant for others: it named a library by
// path (the driver manager loaded it, running its code in every user's
// program) or made the driver manager read or write other files. A driver is
// taken only by a name the driver manager lists; the refusal names the link.
TEST(DataLink, namesADriverOnlyByAnInstalledNameAndNoOtherFile)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("server.db"));
    testdb::makeSqliteFile(data, {QStringLiteral("CREATE TABLE t (a LONG)")});
    // A bare library file name holds no slash, so it is refused as a driver that isn't installed,
    // not as a path. The row with two DRIVER keys shows that a good first one doesn't cover a bad
    // second one. The last rows refuse attributes that name another file, even beside an accepted
    // driver.
    const struct {
        const char *attributes; // "%1": the database file
        const char *refusal;    // empty: taken
    } cases[] = {
        {"DRIVER={SQLite3};Database=%1", ""},
        {"DRIVER=SQLite3;Database=%1", ""},
        {"DSN=NoxDsn;UID=nox", ""},
        {"DRIVER=/tmp/standin.so;Database=%1", "le pilote ODBC est nommé par un chemin (/tmp/standin.so)"},
        {"DRIVER={./standin.so};Database=%1", "par un chemin"},
        {"DRIVER={libsqlite3odbc.so};Database=%1", "« libsqlite3odbc.so » n'est pas un pilote installé"},
        {"DRIVER={No Such Driver};Database=%1", "n'est pas un pilote installé"},
        {"DRIVER={SQLite3};Database=%1;DRIVER=/tmp/standin.so", "par un chemin"},
        {"FILEDSN=/tmp/planted.dsn", "l'attribut FILEDSN"},
        {"DRIVER={SQLite3};Database=%1;SaveFile=/tmp/saved.dsn", "l'attribut SaveFile"},
        {"DRIVER={SQLite3};Database=%1;LoadExt=/tmp/extension.so", "l'attribut LoadExt"},
    };
    for (const auto &c : cases) {
        // Rows without a %1, such as the DSN and FILEDSN ones, pass through replace unchanged.
        const QString attributes = QString::fromUtf8(c.attributes).replace(QStringLiteral("%1"), data);
        SCOPED_TRACE(attributes.toStdString());
        const QString udl = dir.filePath(QStringLiteral("link.udl"));
        testdb::writeUdl(udl, QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"%1\"").arg(attributes));
        DbError error;
        const auto link = DataLink::read(udl, &error);
        if (!*c.refusal) {
            EXPECT_TRUE(link.has_value()) << error.description.toStdString();
            continue;
        }
        EXPECT_FALSE(link.has_value());
        // The start of the message is fixed and must name the link's own path, so that a user can
        // tell which file to look at. The reason after it varies and is compared by a fragment
        // from the row.
        EXPECT_TRUE(error.description.startsWith("Le lien de données " + udl + " n'est pas utilisé : "))
            << error.description.toStdString();
        EXPECT_TRUE(error.description.contains(QString::fromUtf8(c.refusal))) << error.description.toStdString();
    }
}
