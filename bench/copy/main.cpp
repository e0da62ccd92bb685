// bench_copy: copies the fabrication tables (100,000 rows) of a desktop file to
// the PostgreSQL test server (scripts/pgtest start) and back, through the same
// window and operations as the "DATA -> Server" and "DATA -> Access" buttons,
// and prints the rows per second of each direction.
//
//   bench_copy [FABnox.MDB] [rows]
// Without a file, the fabrication tables are filled with `rows` (default
// 100,000) rows shaped like an installation's: components, component
// information and labour of many items. The server is a scratch database of
// the test role, dropped at the end.
#include "datalayer/schema/DatabaseWriter.h"
#include "datalayer/schema/Schema.h"
#include "dbconvert/DataCopy.h"
#include "dbconvert/Settings.h"
#include "dbconvert/frmMDB2SQL.h"
#include "support/PgForme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

bool remplir(const QString &fab, int total)
{
    schema::DatabaseWriter w;
    if (!w.open(fab) || !w.begin())
        return false;
    // Per item: 30 components, 8 component informations, 12 labour rows.
    const int parElement = 50;
    for (int n = 0; n < total; ++n) {
        const int element = n / parElement, rang = n % parElement;
        const int projet = 1 + element / 200, item = 1 + element % 200;
        bool ok;
        if (rang < 30)
            ok = w.insert("tbl_FabComposant", {{"PtrIdProjet", projet},
                                               {"iPtrIdElevation", item},
                                               {"iNoStructure", rang},
                                               {"oTypeStructure", rang % 7},
                                               {"tRefSoc", QString("PRF-%1").arg(1000 + rang * 13)},
                                               {"PtrIdRefSoc", 5000 + rang},
                                               {"iNombre", 1 + rang % 4},
                                               {"sLongueurHT", 850.5 + rang * 12.25},
                                               {"sAngle1Ext1", 45.0}});
        else if (rang < 38)
            ok = w.insert("tbl_FabComposInfo", {{"PtrIdProjet", projet},
                                                {"iPtrIdElevation", item},
                                                {"oTypeInfo", rang - 30},
                                                {"iPtrIdComposant", rang},
                                                {"sPosition", rang * 1.5}});
        else
            ok = w.insert("tbl_FabMO", {{"PtrIdProjet", projet}, {"iPtrIdElevation", item}});
        if (!ok) {
            std::fprintf(stderr, "bench_copy: %s\n", qPrintable(w.lastError()));
            return false;
        }
    }
    return w.commit();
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
    for (const char *sub : {"DATA", "DataUser", "Trf"})
        QDir(programme).mkpath(sub);
    dbconvert::setCheminProgramme(programme);
    const QString fab = programme + "DATA/FABnox.MDB";
    QString error;
    if (!schema::createDatabase(schema::Kind::Projet, programme + "DATA/SaiNOX.MDB", &error)) {
        std::fprintf(stderr, "bench_copy: %s\n", qPrintable(error));
        return 1;
    }
    if (args.size() > 1 && QFile::exists(args[1])) {
        QFile::copy(args[1], fab);
    } else {
        const int rows = args.size() > 2 ? args[2].toInt() : 100000;
        if (!schema::createDatabase(schema::Kind::Fab, fab, &error) || !remplir(fab, rows - 1))
            return 1;
    }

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
            dbconvert::ResultatCopie resultat;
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
