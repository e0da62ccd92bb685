// bench_copy: copies the fabrication tables of the demo installation (about
// 100,000 rows with 2,721 items) to the PostgreSQL test server (scripts/pgtest
// start) and back, through the same window and operations as the
// "DATA -> Server" and "DATA -> Access" buttons, and prints the rows per
// second of each direction.
//
//   bench_copy [items]
// The installation comes from noxinstall (built beside this program) with
// --demo --items; the server is a scratch database of the test role, dropped
// at the end.
#include "dbconvert/DataCopy.h"
#include "dbconvert/Settings.h"
#include "dbconvert/frmMDB2SQL.h"
#include "platform/FileNames.h"
#include "support/PgForme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

namespace {

QString odbc(const QString &database)
{
    const QString port = qEnvironmentVariable("NOX_PGPORT", "5432");
    return QStringLiteral("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=nox_test;Pwd=nox_test")
        .arg(port, database);
}

qint64 lignesFab(const QString &fab)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "compte");
    db.setDatabaseName(fab);
    qint64 total = 0;
    if (db.open()) {
        for (const dbconvert::TableCopiee &t : dbconvert::tablesFab()) {
            QSqlQuery q(db);
            if (q.exec(QString("SELECT COUNT(*) FROM \"%1\"").arg(t.table)) && q.next())
                total += q.value(0).toLongLong();
        }
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("compte");
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NOX_MESSAGES", "stderr");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    QTemporaryDir dir;
    const QString programme = dir.path() + "/";
    const QString items = args.size() > 1 ? args[1] : QStringLiteral("2721");
    QProcess installation;
    installation.start(QCoreApplication::applicationDirPath() + "/noxinstall", {programme, "--demo", "--items", items});
    if (!installation.waitForFinished(600000) || installation.exitCode() != 0) {
        std::fprintf(stderr, "bench_copy: noxinstall failed: %s\n", installation.readAllStandardError().constData());
        return 1;
    }
    dbconvert::setCheminProgramme(programme);
    const QString fab = platform::resolveNoCase(programme + "DATA/FABnox.MDB");

    // A scratch database on the test server.
    const QString base = "nox_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase("QODBC", "admin");
        admin.setDatabaseName(odbc("nox_test"));
        if (!admin.open() || !QSqlQuery(admin).exec("CREATE DATABASE " + base)) {
            std::fprintf(stderr, "bench_copy: no test server (scripts/pgtest start): %s\n",
                         qPrintable(admin.lastError().text()));
            return 1;
        }
    }
    int code = 0;
    {
        QSqlDatabase pg = QSqlDatabase::addDatabase("QODBC", "bench");
        pg.setDatabaseName(odbc(base));
        if (!pg.open()) {
            std::fprintf(stderr, "bench_copy: %s\n", qPrintable(pg.lastError().text()));
            return 1;
        }
        banc::creerTablesPostgres(pg, fab, "FabNOX");
        QFile udl(programme + "DataUser/VivoRAD.UDL");
        udl.open(QIODevice::WriteOnly);
        udl.write(("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"" + odbc(base) + "\"\r\n").toUtf8());
        udl.close();

        const qint64 total = lignesFab(fab);
        dbconvert::frmMDB2SQL form;
        try {
            dbconvert::Bilan resultat;
            QElapsedTimer t;
            t.start();
            dbconvert::CopierFab(form, true, form.cheminDonnees(), form.fichierUDL(), resultat);
            const double aller = t.nsecsElapsed() / 1e9;

            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "purge");
                db.setDatabaseName(fab);
                db.open();
                for (const dbconvert::TableCopiee &tc : dbconvert::tablesFab())
                    QSqlQuery(db).exec(QString("DELETE FROM \"%1\"").arg(tc.table));
            }
            QSqlDatabase::removeDatabase("purge");

            t.restart();
            dbconvert::CopierFab(form, false, form.cheminDonnees(), form.fichierUDL(), resultat);
            const double retour = t.nsecsElapsed() / 1e9;
            const qint64 revenus = lignesFab(fab);
            std::printf("bench_copy: %lld rows; to PostgreSQL %.2f s (%.0f rows/s); back %.2f s (%.0f rows/s)%s\n",
                        total, aller, total / aller, retour, total / retour,
                        revenus == total && resultat.complet() ? "" : " -- ROWS MISSING");
            code = revenus == total && resultat.complet() ? 0 : 1;
        } catch (const dbconvert::OperationStopped &stop) {
            std::fprintf(stderr, "bench_copy: %s\n", qPrintable(stop.text));
            code = 1;
        }
        pg.close();
    }
    QSqlDatabase::removeDatabase("bench");
    {
        QSqlDatabase admin = QSqlDatabase::database("admin");
        QSqlQuery(admin).exec("DROP DATABASE IF EXISTS " + base + " WITH (FORCE)");
        admin.close();
    }
    QSqlDatabase::removeDatabase("admin");
    return code;
}
