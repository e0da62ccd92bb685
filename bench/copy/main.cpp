// bench_copy: Basemover's copy of the fabrication tables of a demo installation
// to the PostgreSQL test server (scripts/pgtest start) and back, through the
// same operations as the "DATA -> Server" and "DATA -> Access" buttons,
// against its floor: the same rows through PostgreSQL's COPY (psql) and the
// sqlite3 shell (export to the server, import back).
//
// The floor moves the rows as CSV text through files, with COPY, which no
// ODBC client can send, and one transaction for the whole import back. It
// does not check that a target table is empty, count rows, convert values by
// type (dates, empty memos as Null, empty pictures left unset), trace the
// rows or keep one transaction per table, and it skips the version table. Its
// memory is not measured: the peak is the job's alone.
//
//   bench_copy [items...]      default: 272 2721 8163 (about 10k, 100k, 300k rows)
//   bench_copy --images [n...] default: 40 160 480 pictures of 1 MB read back
//                              from the server as the copy reads them, with
//                              the peak memory of the read (no floor)
//
// Each size runs in a child process of its own (bench_copy --size N), which
// reads its own peak resident memory (VmHWM) after each direction, the peak
// being reset in between; the copy runs in that child, in process. Every
// installation comes from noxinstall (built beside this program) with --demo
// --items; the servers are scratch databases of the test role, dropped at the
// end. Needs psql and sqlite3 on the PATH.
#include "dbconvert/Connexions.h"
#include "dbconvert/DataCopy.h"
#include "dbconvert/Lignes.h"
#include "dbconvert/Settings.h"
#include "dbconvert/frmMDB2SQL.h"
#include "platform/os/FileNames.h"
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

QString port()
{
    return qEnvironmentVariable("NOX_PGPORT", "5432");
}

QString odbc(const QString &database)
{
    return QStringLiteral("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=nox_test;Pwd=nox_test")
        .arg(port(), database);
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

void viderFab(const QString &fab)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "purge");
        db.setDatabaseName(fab);
        db.open();
        for (const dbconvert::TableCopiee &tc : dbconvert::tablesFab())
            QSqlQuery(db).exec(QString("DELETE FROM \"%1\"").arg(tc.table));
    }
    QSqlDatabase::removeDatabase("purge");
}

// This process's peak resident memory in kB; `remettre` starts a new peak.
long pic(bool remettre = false)
{
    long kb = -1;
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &ligne : status.readAll().split('\n')) {
            if (ligne.startsWith("VmHWM:"))
                kb = ligne.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    if (remettre) {
        QFile clear("/proc/self/clear_refs");
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    return kb;
}

// Runs a shell script; its time in seconds, or -1 when it failed.
double shell(const QString &script)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", "nox_test");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start("/bin/sh", {"-ec", script});
    if (!p.waitForFinished(1800000) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_copy: floor script failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

QString psql(const QString &base)
{
    return QString("psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p %1 -U nox_test -d %2").arg(port(), base);
}

struct Plancher {
    double aller = -1, retour = -1;
};

// The same rows through COPY and the sqlite3 shell: every table exported to
// CSV and copied into a scratch server's empty tables, then copied out and
// imported into the emptied file.
Plancher plancher(const QString &fab, const QString &base, const QString &dossier)
{
    Plancher p;
    QString exporter, copierVers, copierDepuis, importer;
    for (const dbconvert::TableCopiee &t : dbconvert::tablesFab()) {
        if (QString(t.table) == "sys_KAV")
            continue; // a single row, named otherwise on the server
        const QString csv = dossier + "/" + t.table + ".csv";
        exporter += QString(".once '%1'\nSELECT * FROM \"%2\";\n").arg(csv, t.table);
        copierVers += QString("\\copy %1 FROM '%2' CSV\n").arg(t.table, csv);
        copierDepuis += QString("\\copy %1 TO '%2' CSV\n").arg(t.table, csv);
        importer += QString(".import '%1' \"%2\"\n").arg(csv, t.table);
    }
    auto ecrire = [&](const QString &nom, const QString &texte) {
        QFile f(dossier + "/" + nom);
        f.open(QIODevice::WriteOnly);
        f.write(texte.toUtf8());
        return f.fileName();
    };
    const QString sqlite = "sqlite3 -batch -csv '" + fab + "' < '";
    p.aller = shell(sqlite + ecrire("exporter.sql", exporter) + "' && " + psql(base) + " -f '" +
                    ecrire("vers.sql", copierVers) + "'");
    viderFab(fab);
    p.retour = shell(psql(base) + " -f '" + ecrire("depuis.sql", copierDepuis) + "' && " + sqlite +
                     ecrire("importer.sql", "BEGIN;\n" + importer + "COMMIT;\n") + "'");
    return p;
}

bool creerBase(const QString &base)
{
    QSqlDatabase admin = QSqlDatabase::database("admin");
    if (!QSqlQuery(admin).exec("CREATE DATABASE " + base)) {
        std::fprintf(stderr, "bench_copy: no test server (scripts/pgtest start): %s\n",
                     qPrintable(admin.lastError().text()));
        return false;
    }
    return true;
}

void supprimerBase(const QString &base)
{
    QSqlQuery(QSqlDatabase::database("admin")).exec("DROP DATABASE IF EXISTS " + base + " WITH (FORCE)");
}

// One size, in this process: prints "rows aller retour pic_aller pic_retour plancher_aller plancher_retour".
int uneTaille(const QString &items)
{
    QTemporaryDir dir;
    const QString programme = dir.path() + "/";
    QProcess installation;
    installation.start(QCoreApplication::applicationDirPath() + "/noxinstall", {programme, "--demo", "--items", items});
    if (!installation.waitForFinished(600000) || installation.exitCode() != 0) {
        std::fprintf(stderr, "bench_copy: noxinstall failed: %s\n", installation.readAllStandardError().constData());
        return 1;
    }
    dbconvert::setCheminProgramme(programme);
    const QString fab = platform::resolveNoCase(programme + "DATA/FABnox.MDB");
    const QString original = dir.path() + "/FabOriginal.MDB";
    QFile::copy(fab, original);

    QSqlDatabase admin = QSqlDatabase::addDatabase("QODBC", "admin");
    admin.setDatabaseName(odbc("nox_test"));
    if (!admin.open()) {
        std::fprintf(stderr, "bench_copy: %s\n", qPrintable(admin.lastError().text()));
        return 1;
    }
    const QString suffixe = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString base = "nox_bench_" + suffixe, basePlancher = "nox_floor_" + suffixe;
    if (!creerBase(base) || !creerBase(basePlancher))
        return 1;
    int code = 0;
    {
        QSqlDatabase pg = QSqlDatabase::addDatabase("QODBC", "bench");
        pg.setDatabaseName(odbc(base));
        QSqlDatabase pgPlancher = QSqlDatabase::addDatabase("QODBC", "plancher");
        pgPlancher.setDatabaseName(odbc(basePlancher));
        if (!pg.open() || !pgPlancher.open()) {
            std::fprintf(stderr, "bench_copy: %s\n", qPrintable(pg.lastError().text()));
            return 1;
        }
        banc::creerTablesPostgres(pg, fab, "FabNOX");
        banc::creerTablesPostgres(pgPlancher, fab, "FabNOX");
        pgPlancher.close();
        QFile udl(programme + "DataUser/VivoRAD.UDL");
        udl.open(QIODevice::WriteOnly);
        udl.write(("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"" + odbc(base) + "\"\r\n").toUtf8());
        udl.close();

        const qint64 total = lignesFab(fab);
        const Plancher p = plancher(fab, basePlancher, dir.path());
        QFile::remove(fab);
        QFile::copy(original, fab);

        dbconvert::frmMDB2SQL form;
        try {
            dbconvert::Bilan resultat;
            pic(true);
            QElapsedTimer t;
            t.start();
            dbconvert::CopierFab(form, true, form.cheminDonnees(), form.fichierUDL(), resultat);
            const double aller = t.nsecsElapsed() / 1e9;
            const long picAller = pic(true);

            viderFab(fab);
            t.restart();
            dbconvert::CopierFab(form, false, form.cheminDonnees(), form.fichierUDL(), resultat);
            const double retour = t.nsecsElapsed() / 1e9;
            const long picRetour = pic();
            const qint64 revenus = lignesFab(fab);
            code = revenus == total && resultat.complet() ? 0 : 1;
            std::printf("%lld %.4f %.4f %ld %ld %.4f %.4f%s\n", total, aller, retour, picAller, picRetour, p.aller,
                        p.retour, code == 0 ? "" : " ROWS-MISSING");
        } catch (const dbconvert::OperationStopped &stop) {
            std::fprintf(stderr, "bench_copy: %s\n", qPrintable(stop.text));
            code = 1;
        }
        pg.close();
    }
    QSqlDatabase::removeDatabase("bench");
    QSqlDatabase::removeDatabase("plancher");
    supprimerBase(base);
    supprimerBase(basePlancher);
    admin.close();
    return code;
}

// A table of `nombre` pictures of 1 MB read back from a scratch server
// through the copy's reader, in this process: prints "bytes seconds peak_kB".
int desImages(const QString &nombre)
{
    QSqlDatabase admin = QSqlDatabase::addDatabase("QODBC", "admin");
    admin.setDatabaseName(odbc("nox_test"));
    if (!admin.open()) {
        std::fprintf(stderr, "bench_copy: %s\n", qPrintable(admin.lastError().text()));
        return 1;
    }
    const QString base = "nox_images_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (!creerBase(base))
        return 1;
    int code = 1;
    QTemporaryDir dir;
    QFile udl(dir.path() + "/images.udl");
    udl.open(QIODevice::WriteOnly);
    udl.write(("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"" + odbc(base) + "\"\r\n").toUtf8());
    udl.close();
    try {
        platform::DatabasePtr db = dbconvert::ouvrirServeur(udl.fileName());
        db->execute("CREATE TABLE images (id integer, nom varchar(20), image bytea)");
        db->execute("INSERT INTO images SELECT g, 'I' || g, decode(repeat(lpad(to_hex(g % 256), 2, '0'), 1 << 20), "
                    "'hex') FROM generate_series(1, " +
                    nombre + ") g");
        QSqlQuery entete(db->sqlDatabase());
        entete.exec("SELECT * FROM images WHERE 1 = 0");
        const QSqlRecord colonnes = entete.record();
        pic(true);
        QElapsedTimer t;
        t.start();
        qint64 octets = 0;
        {
            std::unique_ptr<dbconvert::LecteurLignes> lignes =
                dbconvert::lireLignes(*db, "images", "SELECT * FROM images ORDER BY id", colonnes);
            while (lignes->suivante())
                octets += lignes->valeur(2).toByteArray().size();
        }
        std::printf("%lld %.4f %ld\n", octets, t.nsecsElapsed() / 1e9, pic());
        code = 0;
        db->close();
    } catch (const platform::DbException &e) {
        std::fprintf(stderr, "bench_copy: %s\n", qPrintable(e.error().description));
    } catch (const dbconvert::OperationStopped &stop) {
        std::fprintf(stderr, "bench_copy: %s\n", qPrintable(stop.text));
    }
    supprimerBase(base);
    admin.close();
    return code;
}

int imagesTailles(QStringList tailles)
{
    if (tailles.isEmpty())
        tailles = {"40", "160", "480"};
    std::printf("%9s %10s %10s %12s\n", "pictures", "MB", "read s", "peak MB");
    int code = 0;
    for (const QString &n : tailles) {
        QProcess enfant;
        enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        enfant.start(QCoreApplication::applicationFilePath(), {"--images-size", n});
        enfant.waitForFinished(-1);
        const QList<QByteArray> f = enfant.readAllStandardOutput().trimmed().split(' ');
        if (enfant.exitCode() != 0 || f.size() < 3) {
            std::fprintf(stderr, "bench_copy: %s pictures failed\n", qPrintable(n));
            code = 1;
            continue;
        }
        std::printf("%9s %10.1f %10.2f %12.1f\n", qPrintable(n), f[0].toDouble() / (1 << 20), f[1].toDouble(),
                    f[2].toDouble() / 1024.0);
        std::fflush(stdout);
    }
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NOX_MESSAGES", "stderr");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && (args[0] == "--size" || args[0] == "--images-size")) {
        const int code = args[0] == "--size" ? uneTaille(args[1]) : desImages(args[1]);
        QSqlDatabase::removeDatabase("admin");
        return code;
    }
    if (!args.isEmpty() && args[0] == "--images")
        return imagesTailles(args.mid(1));
    if (args.isEmpty())
        args = {"272", "2721", "8163"};

    std::printf("%9s %-8s %10s %10s %9s %9s %7s %12s\n", "rows", "way", "job s", "rows/s", "floor s", "floor r/s",
                "ratio", "peak MB");
    int code = 0;
    for (const QString &items : args) {
        QProcess enfant;
        enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        enfant.start(QCoreApplication::applicationFilePath(), {"--size", items});
        enfant.waitForFinished(-1);
        const QList<QByteArray> f = enfant.readAllStandardOutput().trimmed().split(' ');
        if (enfant.exitCode() != 0 || f.size() < 7) {
            std::fprintf(stderr, "bench_copy: size %s failed\n", qPrintable(items));
            code = 1;
            continue;
        }
        const double lignes = f[0].toDouble();
        const struct {
            const char *sens;
            double job, plancher;
            long pic;
        } sens[] = {{"to PG", f[1].toDouble(), f[5].toDouble(), f[3].toLong()},
                    {"back", f[2].toDouble(), f[6].toDouble(), f[4].toLong()}};
        for (const auto &s : sens)
            std::printf("%9.0f %-8s %10.2f %10.0f %9.2f %9.0f %7.2f %12.1f\n", lignes, s.sens, s.job, lignes / s.job,
                        s.plancher, lignes / s.plancher, s.job / s.plancher, s.pic / 1024.0);
        std::fflush(stdout);
    }
    return code;
}
