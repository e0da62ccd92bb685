// The Oracle flag follows the provider name of the data-link file. In its own
// process: the ODBC driver manager reads its driver list once, and this test
// gives it one where "Oracle" is the SQLite driver.
#include "framework/data/kav_DATA.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/SqlFixture.h"

using namespace framework;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

TEST(KavDataOracle, aProviderNamingOracleSetsTheOracleFlag)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("odbcinst.ini")),
              "[SQLite3]\nDriver=libsqlite3odbc.so\n[Oracle]\nDriver=libsqlite3odbc.so\n");
    qputenv("ODBCSYSINI", dir.path().toUtf8());
    // The stand-in driver keeps its database in a file named after the
    // connection string: in the temporary folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QStringList messages;
    platform::setMessageSink([&](const platform::Message &m) {
        messages << m.text;
        return platform::AnswerOk;
    });
    platform::setEndHook([](int) {});

    const QString data = dir.filePath(QStringLiteral("server.db"));
    platform::testing::makeSqliteFile(data, QStringLiteral("CREATE TABLE t (a LONG); INSERT INTO t VALUES (1);"));
    const QString sqlite = dir.filePath(QStringLiteral("sqlite.udl"));
    writeFile(sqlite, "[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"DRIVER={SQLite3};Database=" + data.toUtf8() +
                          "\"\r\n");
    const QString oracle = dir.filePath(QStringLiteral("oracle.udl"));
    writeFile(oracle, "[oledb]\r\nProvider=OraOLEDB.oracle.1;User ID=nox;Data Source=ORCL\r\n");

    kavData().reset();
    DatabasePtr server = kavData().OpenConnection(sqlite, 10);
    EXPECT_FALSE(kavData().GbClientServerOracle);
    EXPECT_EQ(kavData().RecordCount(server, QStringLiteral("SELECT * FROM t")), 1);
    DatabasePtr ora = kavData().OpenConnection(oracle, 10);
    EXPECT_TRUE(kavData().GbClientServerOracle);
    EXPECT_EQ(ora->provider(), QStringLiteral("OraOLEDB.oracle.1"));
    kavData().CloseConnection(ora);
    kavData().OpenConnection(sqlite, 10);
    EXPECT_TRUE(kavData().GbClientServerOracle); // never set back
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    platform::setMessageSink({});
    platform::setEndHook({});
    QDir::setCurrent(previous);
}
