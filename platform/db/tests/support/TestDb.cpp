/*
 * Builds and inspects SQLite files through the plain C API, so what a test sets up or checks does
 * not pass through the database classes under test. One helper does use those classes: it opens a
 * file in a forked child under another user id, and the answer comes back through a pipe and the
 * exit status. The data-link helpers produce the init string and the file that holds it.
 */
#include "platform/db/tests/support/TestDb.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db/JetDatabase.h"

namespace testdb {

void makeSqliteFile(const QString &path, const QStringList &statements)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // One transaction without disk syncs keeps the set-up quick.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    for (const QString &sql : statements) {
        char *err = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        // A failed statement marks the test as failed, but the loop goes on and the rest is still
        // committed.
        EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

OpenedAs openFileAs(unsigned uid, const QString &path, bool readOnly)
{
    OpenedAs result;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return result;
    const pid_t child = ::fork();
    if (child < 0)
        return result;
    if (child == 0) {
        ::close(pipe[0]);
        // The group goes first: once setuid has given up root, setgid would be refused. Exit
        // status 2 leaves `ran` false in the parent.
        if (::geteuid() == 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(2);
        platform::DbError error;
        const bool opened = platform::JetDatabase::openFile(path, readOnly, &error) != nullptr;
        // The first newline ends the number, so the description may hold newlines of its own.
        const QByteArray text = QByteArray::number(error.number) + '\n' + error.description.toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(pipe[1], text.constData(), size_t(text.size()));
        ::_exit(opened ? 1 : 0);
    }
    ::close(pipe[1]);
    QByteArray said;
    char buffer[512];
    // Reading ends when no write end is open any more, which is why the parent closed its own copy
    // first.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return result;
    const qsizetype line = said.indexOf('\n');
    result.ran = true;
    result.opened = WEXITSTATUS(status) == 1;
    result.number = said.left(line).toInt();
    result.description = QString::fromUtf8(said.mid(line + 1));
    return result;
}

QString querySqlite(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QStringList out;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            out << (sqlite3_column_type(st, 0) == SQLITE_NULL ? QStringLiteral("NULL") : QString::fromUtf8(t));
        }
    } else {
        // An SQL error becomes the result text, so a failed comparison shows SQLite's message.
        out << QStringLiteral("ERROR ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out.join(QLatin1Char('|'));
}

void writeUdl(const QString &path, const QString &initString, bool utf16)
{
    const QString text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n") +
                         initString + QStringLiteral("\r\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (utf16) {
        QStringEncoder enc(QStringConverter::Utf16LE);
        // The encoder writes no byte-order mark by default.
        f.write("\xFF\xFE", 2);
        f.write(enc(text));
    } else {
        f.write(text.toLatin1());
    }
}

QString sqliteOdbcInitString(const QString &file)
{
    // The inner quotes keep the driver's own semicolon-separated settings together as one
    // property.
    return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER={SQLite3};"
                          "Database=%1\"")
        .arg(file);
}

} // namespace testdb
