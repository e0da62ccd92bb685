// Tests of the system rows: every settings flag that the suite's code reads has
// a definition (an undefined flag ends the program), and every definition's
// default is readable by its own type.
#include "platform/os/tests/QtPrinters.h"
#include "tools/noxinstall/Installer.h"
#include "tools/noxinstall/SystemRows.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace noxinstall;

namespace {

// Flag names passed as literals to sys_FlagGet / sys_FlagSet anywhere in the
// repository's code (tests excluded: they read undefined flags on purpose).
QSet<QString> flagsReadInCode()
{
    // Accepts a plain literal or one inside the listed wrappers;
    // sys_FlagGet(QStringLiteral("S_Log_CheminPDF")) gives S_Log_CheminPDF. A call may run over
    // several lines, since the whole file is searched as one text. A name passed in a variable is
    // not found.
    static const QRegularExpression call(
        QStringLiteral("sys_Flag[GS]et\\s*\\(\\s*(?:u?QStringLiteral\\s*\\(|QString\\s*\\(|QLatin1String\\s*\\(|u)?"
                       "\\s*\"([^\"]+)\""));
    QSet<QString> names;
    QDirIterator it(QStringLiteral(NOX_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // "/build" has no closing slash, so folders such as build-debug are left out too.
        if (path.contains("/tests/") || path.contains("/build") || path.contains("/.git/"))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = call.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            names.insert(matches.next().captured(1));
    }
    return names;
}

} // namespace

TEST(SystemRows, EveryFlagReadInTheCodeIsDefinedInTheSystemDatabase)
{
    QTemporaryDir tmp;
    Options options;
    options.dir = tmp.filePath("inst");
    QString error;
    ASSERT_TRUE(install(options, &error)) << qPrintable(error);
    QSet<QString> defined;
    {
        // The rows are read from an installed database and not from flagDefinitions(), so the test
        // also covers their way into the file. The block frees the connection before it is
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "flags");
        db.setDatabaseName(options.dir + "/System/Mdb/System_NOX.mdb");
        ASSERT_TRUE(db.open());
        QSqlQuery query("SELECT tNomFlag FROM tbl_FlagDefinition", db);
        while (query.next())
            defined.insert(query.value(0).toString().toLower());
    }
    QSqlDatabase::removeDatabase("flags");
    // Both sides are in lower case: code may spell a flag with other capitals than its definition.
    for (const QString &name : flagsReadInCode())
        EXPECT_TRUE(defined.contains(name.toLower())) << "flag without a definition: " << qPrintable(name);
    // The set merges equal names, so the sizes agree only if every definition reached the database
    // and no two differ merely in case.
    EXPECT_EQ(defined.size(), flagDefinitions().size());
}

TEST(SystemRows, DefaultsReadByTheirType)
{
    // Takes "-1" and "0.04", but not an empty text, "1,5" or ".5".
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    for (const FlagDefinition &flag : flagDefinitions()) {
        const QString type = QString::fromLatin1(flag.type);
        const QString value = QString::fromUtf8(flag.defaultValue);
        const QString name = QString::fromLatin1(flag.name);
        // The prefix and the station field must agree: S_ for a station flag, and no S_ on others.
        EXPECT_EQ(flag.station, name.startsWith("S_")) << qPrintable(name);
        // Type B allows just the two texts "-1" and "0", so "1" or "true" fails. The numeric types
        // must match the pattern above; what remains must be T, whose default may be any text.
        if (type == "B")
            EXPECT_TRUE(value == "-1" || value == "0") << qPrintable(name);
        else if (QString("OILSC").contains(type))
            EXPECT_TRUE(number.match(value).hasMatch()) << qPrintable(name);
        else
            EXPECT_EQ(type, "T") << qPrintable(name);
    }
}
