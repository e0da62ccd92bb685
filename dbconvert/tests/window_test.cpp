// The window offscreen: exclusive targets, settings read at load, the
// buttons' guards and confirmations, and the log each operation writes.
#include "dbconvert/Settings.h"
#include "dbconvert/Structure.h"
#include "dbconvert/frmMDB2SQL.h"
#include "support/Banc.h"
#include "support/PgForme.h"

#include "datalayer/schema/Fixture.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/SqlFixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace dbconvert;

TEST(Window, exactlyOneTargetIsAlwaysChecked)
{
    banc::Installation inst;
    banc::Messages messages;
    frmMDB2SQL form;
    ASSERT_TRUE(form.chkSQLServer->isChecked());
    ASSERT_FALSE(form.chkOracle->isChecked());

    const struct {
        QCheckBox *box;
        bool sqlServer, oracle;
    } steps[] = {
        {form.chkSQLServer, true, false}, // unchecking the only target checks it again
        {form.chkOracle, false, true},    // checking Oracle unchecks SQL Server
        {form.chkOracle, true, false},    // unchecking Oracle falls back to SQL Server
        {form.chkOracle, false, true},    {form.chkSQLServer, true, false}, // checking SQL Server unchecks Oracle
    };
    for (const auto &s : steps) {
        s.box->click();
        EXPECT_EQ(form.chkSQLServer->isChecked(), s.sqlServer);
        EXPECT_EQ(form.chkOracle->isChecked(), s.oracle);
    }
}

TEST(Window, loadReadsTheSettingsAndWarns)
{
    banc::Installation inst;
    banc::Messages messages;
    inst.reglage("S_Log_CheminBD", inst.programme() + "Ailleurs");
    QFile udl(inst.programme() + "DataUser/vivorad.udl"); // found whatever its case
    ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
    udl.close();

    frmMDB2SQL form;
    EXPECT_EQ(form.cheminDonnees(), inst.programme() + "Ailleurs/");
    EXPECT_EQ(form.fichierUDL(), inst.programme() + "DataUser/vivorad.udl");
    EXPECT_EQ(form.sbrPanel1->text(), form.fichierUDL());
    EXPECT_EQ(form.sbrPanel2->text(), form.cheminDonnees());
    EXPECT_TRUE(form.journal().isEmpty());
    ASSERT_EQ(messages.vus.size(), 1);
    EXPECT_EQ(messages.vus[0].style, platform::MsgOkOnly);
    EXPECT_EQ(messages.vus[0].text.split("\r\n").size(), 6);
    EXPECT_TRUE(messages.vus[0].text.startsWith("Module réservé à un usage avancé de FerlinNox !\r\n"));
}

namespace {

// Whether the process catches SIGTERM (its handler is in place) and its main
// thread sleeps: after the handler, the program's first wait is its start-up
// warning's, open and waiting for an answer. Read from /proc: the box is
// offscreen, and a real box says nothing on standard error.
bool waitsWithItsHandlerInPlace(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    bool catches = false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            catches = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!catches || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "S";
}

} // namespace

// The session's SIGTERM while the start-up warning was open closed only the
// box: the window then showed and the program never ended. The signal waits
// for that state, not for a time: sent after a fixed delay, a loaded machine
// killed the program before its handler was in place.
TEST(Window, theSessionEndsTheProgramWhileItsStartUpWarningIsOpen)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("NOX_MESSAGES"); // a real box, waiting for its answer
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOX_BIN_DIR "/basemover"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Asleep at three looks in a row, not only for a moment in between.
    QElapsedTimer timer;
    timer.start();
    int asleep = 0;
    while (asleep < 3 && timer.elapsed() < 60000 && !p.waitForFinished(50))
        asleep = waitsWithItsHandlerInPlace(p.processId()) ? asleep + 1 : 0;
    ASSERT_EQ(p.state(), QProcess::Running) << "the warning waits for its answer";
    ASSERT_EQ(asleep, 3) << "no open warning within a minute";
    p.terminate();
    const bool ended = p.waitForFinished(20000);
    if (!ended)
        p.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST(Settings, emptyOverlongOrMissingValuesGiveTheDefaults)
{
    banc::Installation inst;
    banc::Messages messages;
    EXPECT_EQ(GetCheminDonnees(), inst.programme() + "DATA/"); // "Data" found as the folder "DATA"
    EXPECT_EQ(GetFichierUDL(), "");                            // no default file

    const struct {
        int length;
        bool used;
    } lengths[] = {{499, true}, {500, false}, {600, false}};
    for (const auto &l : lengths) {
        const QString valeur = "/" + QString(l.length - 1, 'x');
        inst.reglage("S_Log_CheminBD", valeur);
        EXPECT_EQ(GetCheminDonnees(), l.used ? valeur + "/" : inst.programme() + "DATA/") << l.length;
    }
    EXPECT_TRUE(messages.vus.isEmpty());
}

TEST(Settings, aDataLinkPathNamingNoFileIsReportedAndServerOperationsRefuse)
{
    banc::Installation inst;
    banc::Messages messages;
    const QString absent = inst.programme() + "DataUser/Absent.UDL";
    inst.reglage("S_Log_FichierUDL", absent);
    frmMDB2SQL form;
    EXPECT_EQ(messages.textes().first(), "Fichier '" + absent + "' n'existe pas!");
    EXPECT_TRUE(form.fichierUDL().isEmpty());

    for (QPushButton *b : {form.cmdStruct, form.cmdCopySQL, form.cmdCopyAccess, form.cmdDeleteSQL}) {
        messages.vus.clear();
        b->click();
        EXPECT_EQ(messages.textes(), QStringList({"Fichier UDL existe pas !"})) << b->text().toStdString();
    }
}

// The station settings name the data folder and the data link Basemover copies
// and purges; a co-worker could plant them in the shared DataUser folder (or
// make the user's own writable to all) and point every copy and purge at a
// folder or server of its choosing. Such a file is said and ends the program.
TEST(Settings, stationSettingsOthersMayWriteAreSaidAndEndTheProgram)
{
    const struct {
        const char *cas;
        std::function<bool(const QString &)> planter;
        const char *dit;
        bool racine;
    } cas[] = {
        {"others may write it", [](const QString &f) { return chmod(qPrintable(f), 0666) == 0; }, "mode 0666)", false},
        {"its group may write it", [](const QString &f) { return chmod(qPrintable(f), 0664) == 0; }, "mode 0664)",
         false},
        {"a link", [](const QString &f) { return QFile::rename(f, f + ".vrai") && QFile::link(f + ".vrai", f); },
         "lien", false},
        {"another user's", [](const QString &f) { return chown(qPrintable(f), 4242, 4242) == 0; }, "uid 4242", true},
    };
    for (const auto &c : cas) {
        if (c.racine && geteuid() != 0) {
            std::printf("skipped \"%s\": changing a file's owner needs root\n", c.cas);
            continue;
        }
        banc::Installation inst;
        banc::Messages messages;
        inst.reglage("S_Log_CheminBD", "/ailleurs");
        const QString station = inst.programme() + "DataUser/USERnox.dat";
        ASSERT_TRUE(c.planter(station)) << c.cas;
        int fin = -1;
        platform::setEndHook([&](int code) { fin = code; });
        EXPECT_THROW(GetCheminDonnees(), platform::ProgramEnded) << c.cas;
        platform::setEndHook({});
        EXPECT_EQ(fin, 1) << c.cas;
        ASSERT_EQ(messages.textes().size(), 1) << c.cas;
        EXPECT_TRUE(messages.textes().first().contains(station)) << c.cas;
        EXPECT_TRUE(messages.textes().first().contains(c.dit)) << messages.textes().first().toStdString();
    }
}

TEST(Window, structureToFileAndDesktopPurgeRunWithoutAServer)
{
    banc::Installation inst;
    banc::Messages messages;
    schema::Fixture fx;
    const QString sai = inst.donnees() + "SaiNOX.MDB";
    ASSERT_TRUE(schema::createDatabase(schema::Kind::Projet, sai));
    ASSERT_TRUE(schema::createDatabase(schema::Kind::Fab, inst.donnees() + "FABnox.MDB"));
    fx.insert(sai, "tbl_Clients", {{{"IdClient", 1}, {"tNom", "Dupont"}}});
    fx.insert(sai, "tbl_Clients_Annexes", {{{"PtrIdClient", 1}, {"iTypeAnnexe", 1}}});

    frmMDB2SQL form;
    form.chkOracle->click();
    form.chkFichier->click();
    messages.vus.clear();
    form.cmdStruct->click();
    // The suite's own schemas convert without a refusal or a cut name.
    EXPECT_EQ(messages.textes(), QStringList({cheminScript(), "Terminé !"}));
    const QStringList log = form.journal();
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$").match(log.first()).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d - \\d\\d:\\d\\d$").match(log.last()).hasMatch());
    EXPECT_TRUE(banc::sansHeure(log).contains(R"(CREATE TABLE "SYS_KAV_FABNOX" ("IVERSION" Number(5,0)  NULL, )"
                                              R"("OREVISION" Number(3,0)  NULL))"));

    // Cancel leaves everything; OK empties both files, the log going on.
    messages.reponse = [](const platform::Message &) { return platform::AnswerCancel; };
    form.cmdDeleteAccess->click();
    EXPECT_EQ(form.journal(), log);
    messages.reponse = nullptr;
    messages.vus.clear();
    form.cmdDeleteAccess->click();
    EXPECT_EQ(messages.vus.first().text, "Access : Delete ALL?");
    EXPECT_EQ(messages.vus.first().style, platform::MsgOkCancel | platform::MsgQuestion);
    EXPECT_EQ(messages.textes().last(), "Delete OK");
    const QStringList apres = banc::sansHeure(form.journal());
    EXPECT_EQ(form.journal().first(), log.first()); // appended, not restarted
    EXPECT_TRUE(apres.contains("DELETE FROM tbl_Clients"));
    EXPECT_LT(apres.indexOf("DELETE FROM tbl_Clients_Annexes"), apres.indexOf("DELETE FROM tbl_Clients"));
    EXPECT_TRUE(apres.contains(inst.donnees() + "FABnox.MDB"));
    EXPECT_EQ(form.lblTrace->text(), "tbl_FabComposant");
}

TEST(Window, aStatementRefusedByTheServerStopsTheStructureKeepingWhatWasCreated)
{
    // The SQLite ODBC driver as the server: it takes the CREATE TABLEs but has
    // no ALTER TABLE ... ADD CONSTRAINT.
    banc::Installation inst;
    banc::Messages messages;
    platform::testing::makeSqliteFile(inst.donnees() + "SAInox.MDB",
                                      "CREATE TABLE sys_KAV (iVersion SHORT, oRevision BYTE);"
                                      "CREATE TABLE tbl_Clients (IdClient LONG NOT NULL, tNom TEXT(50),"
                                      " PRIMARY KEY (IdClient));"
                                      "CREATE TABLE tbl_Lots (IdLot LONG);");
    const QString serveur = inst.programme() + "serveur.db";
    platform::testing::makeSqliteFile(serveur, "");
    QFile udl(inst.programme() + "DataUser/VivoRAD.UDL");
    ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
    udl.write(("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"DRIVER={SQLite3};Database=" + serveur + "\"\r\n")
                  .toUtf8());
    udl.close();

    frmMDB2SQL form;
    form.cmdStruct->click();
    const QStringList log = banc::sansHeure(form.journal());
    EXPECT_EQ(log.value(1), "File Name=" + form.fichierUDL());
    EXPECT_EQ(messages.vus.last().style & 0x70, platform::MsgCritical);
    EXPECT_FALSE(messages.contient("Terminé !"));
    // The refused statement is the last one logged, followed by the server's error.
    EXPECT_TRUE(log.value(log.size() - 2).startsWith("ALTER TABLE [tbl_Clients] ADD CONSTRAINT"));
    EXPECT_TRUE(log.last().contains("CONSTRAINT")) << log.last().toStdString();
    const QStringList tables = banc::instantane(serveur, "sqlite_master");
    EXPECT_TRUE(tables.join('\n').contains("'sys_KAV_SaiNOX'"));
    EXPECT_TRUE(tables.join('\n').contains("'tbl_Clients'"));
    EXPECT_FALSE(tables.join('\n').contains("'tbl_Lots'")); // never reached
}
