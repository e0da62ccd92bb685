// End-to-end runs of foliopress: an installation laid out by noxinstall with
// its demo project, the job written and the program started by noxparent as
// the main application does, and the PDF read back with pdftotext.
#include "platform/db/tests/SideFileFixture.h"
#include "platform/os/tests/FileSizeLimit.h"
#include "platform/os/tests/QtPrinters.h"
#include "support/ParentRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using parentrun::Outcome;

class FoliopressRun : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString root;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QStringLiteral("/inst/");
        ASSERT_NO_FATAL_FAILURE(parentrun::layOutDemo(root));
    }

    QString pdf() const { return dir.path() + QStringLiteral("/dossier.pdf"); }

    // Starts foliopress through the stand-in parent with the section's keys;
    // `withSection` false leaves the section out of the hand-over file.
    Outcome run(const QStringList &keys, bool withSection = true)
    {
        QStringList args{QStringLiteral("--section"),
                         withSection ? QStringLiteral("Foliopress") : QStringLiteral("Autre")};
        for (const QString &key : keys)
            args << QStringLiteral("--set") << key;
        args << root + QStringLiteral("foliopress");
        return parentrun::run(args);
    }

    Outcome runProject(QStringList keys)
    {
        keys << QStringLiteral("IdDossier=1") << QStringLiteral("NomPDF_Force=") + pdf();
        return run(keys);
    }

    // The text of each page of a PDF.
    static QStringList pages(const QString &file)
    {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        text.waitForFinished(60000);
        QStringList list = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!list.isEmpty() && list.last().trimmed().isEmpty())
            list.removeLast();
        return list;
    }

    // Runs statements on one of the installation's databases.
    void changeDatabase(const QString &file, const QStringList &statements)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
            db.setDatabaseName(root + file);
            ASSERT_TRUE(db.open());
            for (const QString &sql : statements) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("change"));
    }

    void appendToFile(const QString &file, const QByteArray &text)
    {
        QFile f(root + file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(text);
    }
};

// Collapses the layout's runs of blanks so that a row reads "label value".
QString squeeze(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

TEST_F(FoliopressRun, WholeProjectPrintsTheSheetThenOnePageBlockPerItemWithPageNumbers)
{
    const Outcome result = runProject(
        {QStringLiteral("DossierDivers=-1"), QStringLiteral("DossierNegoce=-1"), QStringLiteral("DossierRemarque=-1")});
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    const QStringList text = pages(pdf());
    ASSERT_GE(text.size(), 2);

    const QString sheet = squeeze(text.first());
    for (const char *row :
         {"Donnees generales", "Nom Villa Les Tilleuls", "Dates", "Annee livraison 2024", "Contact Marie Dupont",
          "Cumul fabrication Oui", "Cumul Pose Non", "Divers", "Code secteur LY-O", "Details Articles", "SERR-3P",
          "Details Remarques", "Details Remplissages", "VIT-44216"})
        EXPECT_TRUE(sheet.contains(QLatin1String(row))) << row;
    // The production site is named like the input site, not looked up as a project.
    EXPECT_TRUE(sheet.contains(QLatin1String("Site de production Lyon")));
    EXPECT_TRUE(sheet.contains(QLatin1String("Site de saisie Lyon")));
    // The sheet's strip has the project and client cells only.
    EXPECT_TRUE(sheet.contains(QLatin1String("Villa Les Tilleuls DUPONT")));

    // Item pages: project, item name, quantity, client.
    EXPECT_TRUE(squeeze(text[1]).contains(QStringLiteral("Villa Les Tilleuls F1 Séjour 1 DUPONT")))
        << text[1].toStdString();
    EXPECT_TRUE(squeeze(text[3]).contains(QLatin1String("F3 Chambre 1 2 DUPONT"))) << text[3].toStdString();
    const int n = int(text.size());
    for (int p = 1; p <= n; ++p)
        EXPECT_TRUE(squeeze(text[p - 1]).contains(QStringLiteral("Page %1 de %2").arg(p).arg(n))) << p;
}

TEST_F(FoliopressRun, ProjectSheetSwitchesChooseItsTables)
{
    runProject({});
    const QString sheet = squeeze(pages(pdf()).first());
    for (const char *absent : {"Donnees generales", "Details Articles", "Details Remarques", "Details Remplissages"})
        EXPECT_FALSE(sheet.contains(QLatin1String(absent))) << absent;

    runProject({QStringLiteral("DossierRemarque=1"), QStringLiteral("DossierNegoce=True"),
                QStringLiteral("DossierDivers=-1")});
    const QString divers = squeeze(pages(pdf()).first());
    EXPECT_TRUE(divers.contains(QLatin1String("Donnees generales")));
    EXPECT_FALSE(divers.contains(QLatin1String("Details Remarques"))) << "only -1 switches a view on";
    EXPECT_FALSE(divers.contains(QLatin1String("Details Articles")));
}

TEST_F(FoliopressRun, ClientWithoutAddressHasNoClientTableButTheWholeLabourTable)
{
    changeDatabase(QStringLiteral("DATA/SaiNOX.MDB"), {QStringLiteral("UPDATE tbl_Projet SET tAdresse_1 = ''")});
    runProject({QStringLiteral("DossierDivers=-1")});
    const QString sheet = squeeze(pages(pdf()).first());
    EXPECT_FALSE(sheet.contains(QLatin1String("Contact Marie Dupont")));
    for (const char *row : {"Cumul fabrication Oui", "Fabrication 1", "Cumul Pose Non", "Cumul Pose vitrage Non"})
        EXPECT_TRUE(sheet.contains(QLatin1String(row))) << row;
}

TEST_F(FoliopressRun, OneItemPrintsThatItemAloneWithoutTheSheet)
{
    runProject({QStringLiteral("IdRepere=3"), QStringLiteral("DossierDivers=-1")});
    const QStringList text = pages(pdf());
    ASSERT_EQ(text.size(), 1);
    const QString page = squeeze(text.first());
    EXPECT_TRUE(page.contains(QLatin1String("F3 Chambre 1 2 DUPONT")));
    EXPECT_FALSE(page.contains(QLatin1String("Donnees generales")));
    EXPECT_TRUE(page.contains(QLatin1String("Page 1 de 1")));
}

TEST_F(FoliopressRun, NothingSelectedWritesNothingAndStillSignalsTheParent)
{
    struct Case {
        const char *name;
        QStringList keys;
        bool withSection;
    };
    const QList<Case> cases = {
        {"missing section", {QStringLiteral("NomPDF_Force=") + pdf()}, false},
        {"missing project", {QStringLiteral("IdDossier=99"), QStringLiteral("NomPDF_Force=") + pdf()}, true},
        {"missing item",
         {QStringLiteral("IdDossier=1"), QStringLiteral("IdRepere=77"), QStringLiteral("NomPDF_Force=") + pdf()},
         true},
        {"item beyond 16 bits",
         {QStringLiteral("IdDossier=1"), QStringLiteral("IdRepere=98303"), QStringLiteral("NomPDF_Force=") + pdf()},
         true},
    };
    for (const Case &c : cases) {
        const Outcome result = run(c.keys, c.withSection);
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.messages.toStdString();
        EXPECT_FALSE(result.messages.contains(QLatin1String("did not signal"))) << c.name;
        EXPECT_FALSE(QFile::exists(pdf())) << c.name;
        // It said nothing and ended with status 0, as if a dossier had been
        // written: it says so, and ends as a run whose output was not written.
        EXPECT_TRUE(result.messages.contains(QLatin1String("Rien a imprimer"))) << c.name;
        EXPECT_TRUE(result.messages.contains(QLatin1String("ended with status 1"))) << c.name;
    }
    // An earlier run's file under the forced name stayed there, passing for
    // this run's dossier.
    for (const Case &c : cases) {
        if (!c.withSection)
            continue;
        QFile earlier(pdf());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF-1.4 an earlier dossier");
        earlier.close();
        run(c.keys, c.withSection);
        EXPECT_FALSE(QFile::exists(pdf())) << c.name;
    }
}

// An item id of "inf", "nan", "1e400" or 400 nines read as 0, "every item",
// and printed the whole dossier with status 0; "12x" read as item 12. An id
// that is not a whole 32-bit number is said, naming the key and its value,
// and nothing is printed; an empty one keeps its default (every item).
TEST_F(FoliopressRun, AnIdThatIsNotAWholeNumberIsSaidAndNothingIsPrinted)
{
    const struct {
        const char *key;
        QString value;
    } cases[] = {
        {"IdRepere", QStringLiteral("inf")},   {"IdRepere", QStringLiteral("nan")},
        {"IdRepere", QStringLiteral("1e400")}, {"IdRepere", QStringLiteral("-1e400")},
        {"IdRepere", QString(400, '9')},       {"IdRepere", QStringLiteral("abc")},
        {"IdRepere", QStringLiteral("12x")},   {"IdRepere", QStringLiteral("1.5")},
        {"IdDossier", QStringLiteral("1x")},   {"IdDossier", QStringLiteral("99999999999")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + '=' + c.value.left(20).toStdString());
        QStringList keys{QStringLiteral("NomPDF_Force=") + pdf()};
        if (QLatin1String(c.key) != QLatin1String("IdDossier"))
            keys << QStringLiteral("IdDossier=1");
        keys << QLatin1String(c.key) + '=' + c.value;
        const Outcome result = run(keys);
        EXPECT_EQ(result.exitCode, 1) << result.messages.toStdString();
        EXPECT_TRUE(result.messages.contains(QLatin1String(c.key)) && result.messages.contains(c.value.left(64)))
            << result.messages.toStdString();
        EXPECT_TRUE(result.messages.contains(QLatin1String("foliopress ended with status 1")))
            << result.messages.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
    }
    const Outcome empty = runProject({QStringLiteral("IdRepere=")});
    EXPECT_EQ(empty.exitCode, 0) << empty.messages.toStdString();
    EXPECT_GE(pages(pdf()).size(), 2) << "the sheet and every item";
    // The lot selects nothing: a value of it that is no number is no reason
    // to print nothing.
    QFile::remove(pdf());
    const Outcome lot = runProject({QStringLiteral("IdLot=abc")});
    EXPECT_EQ(lot.exitCode, 0) << lot.messages.toStdString();
    EXPECT_FALSE(lot.messages.contains(QLatin1String("IdLot"))) << lot.messages.toStdString();
    EXPECT_GE(pages(pdf()).size(), 2) << "the sheet and every item";
}

// A top margin of 1000000 cm in the company settings killed foliopress
// (segmentation fault); -1e300 wrote a twelve-page PDF that readers report
// broken, with status 0. The value is said and the default margin used: the
// dossier prints as with the installation's settings.
TEST_F(FoliopressRun, AMarginNoPageCanHoldIsSaidAndTheDossierPrintsWithTheDefault)
{
    const QString soc = root + QStringLiteral("DATA/Config/SOCnox.dat");
    QFile original(soc);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray settings = original.readAll();
    original.close();
    ASSERT_TRUE(settings.contains("E_Imp_Glo_Ma_Haut=")) << settings.toStdString();
    ASSERT_EQ(runProject({}).exitCode, 0);
    const int expected = int(pages(pdf()).size());
    for (const QByteArray &value : {QByteArray("1000000"), QByteArray("-1e300")}) {
        SCOPED_TRACE(value.toStdString());
        QString changed = QString::fromLatin1(settings); // byte for byte
        changed.replace(QRegularExpression(QStringLiteral("E_Imp_Glo_Ma_Haut=[^\r\n]*")),
                        QStringLiteral("E_Imp_Glo_Ma_Haut=") + QString::fromLatin1(value));
        QFile f(soc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(changed.toLatin1());
        f.close();
        QFile::remove(pdf());
        const Outcome result = runProject({});
        EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
        EXPECT_TRUE(result.messages.contains(QStringLiteral("E_Imp_Glo_Ma_Haut du fichier ")) &&
                    result.messages.contains(QStringLiteral("SOCnox.dat")))
            << result.messages.toStdString();
        EXPECT_EQ(pages(pdf()).size(), expected);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf()});
        ASSERT_TRUE(info.waitForFinished(60000));
        EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
        EXPECT_TRUE(info.readAllStandardError().isEmpty()) << "no reader complaint";
    }
}

TEST_F(FoliopressRun, ArchiveSwitchWritesTheArchiveCopyBesideTheForcedPdf)
{
    appendToFile(QStringLiteral("DATA/Config/SOCnox.dat"), "\n[ArchivePDF]\nARC=-1\n");
    const QString forced = dir.path() + QStringLiteral("/out*put.pdf");
    const Outcome result = run({QStringLiteral("IdDossier=1"), QStringLiteral("NomPDF_Force=") + forced});
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/output.pdf")));
    const QString archive = root + QStringLiteral("PDF/Dossiers/Villa Les Tilleuls/Arc.PDF");
    ASSERT_TRUE(QFile::exists(archive));
    EXPECT_TRUE(squeeze(pages(archive).value(1)).contains(QStringLiteral("F1 Séjour")));
    EXPECT_TRUE(QDir(root + QStringLiteral("PDF/Archives")).exists());
}

// A co-worker who may only create files in the shared data folder planted a
// journal or a log built from a private copy: root's next dossier played it
// back into the administrator's database (foliopress opened its databases
// writable though it only reads them) and printed the planted data. Such a
// file holds no change of the database: the print reads the database as it
// stands and leaves the file where it is.
TEST_F(FoliopressRun, AJournalOrLogAnotherUserPutBesideADatabaseIsNotReadAndThePrintGoesOn)
{
    using namespace platform::testing;
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a file of another user needs root";
    const QString data = root + QStringLiteral("DATA/");
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 01777), 0);
    const QString copy = dir.path() + QStringLiteral("/copy.MDB");
    const struct {
        const char *file;
        const char *suffix;
        std::function<QByteArray(const QString &)> bytes;
    } planted[] = {
        {"PARnox.MDB", "-journal",
         [&](const QString &db) {
             return hotJournal(db, copy, "UPDATE tbl_ArtPrix SET sPrix = 0.01", "UPDATE tbl_ArtPrix SET sPrix = 5");
         }},
        {"SaiNOX.MDB", "-wal",
         [&](const QString &db) { return writeAheadLog(db, copy, "UPDATE tbl_Projet SET tNomProjet = 'PLANTED'"); }},
    };
    for (const auto &row : planted) {
        const QString database = data + QLatin1String(row.file);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0644), 0);
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        file.close();
        const QString side = database + QLatin1String(row.suffix);
        ASSERT_TRUE(plant(side, row.bytes(database), CoWorker));
        const Outcome result = runProject({});
        EXPECT_EQ(result.exitCode, 0) << row.file << ": " << result.messages.toStdString();
        const QString sheet = squeeze(pages(pdf()).value(0));
        EXPECT_TRUE(sheet.contains(QLatin1String("Villa Les Tilleuls")) && !sheet.contains(QLatin1String("PLANTED")))
            << row.file << ": " << sheet.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == content) << row.file << ": the database was written";
        file.close();
        EXPECT_TRUE(QFile::exists(side)) << row.file;
        ASSERT_TRUE(QFile::remove(side));
        QFile::remove(pdf());
    }

    // The administrator's own journal of a write that did not finish is still
    // undone, though foliopress opens its databases read-only.
    const QString project = data + QStringLiteral("SaiNOX.MDB");
    ASSERT_TRUE(plant(project + QStringLiteral("-journal"),
                      hotJournal(project, copy, "UPDATE tbl_Projet SET tNomProjet = 'Villa Recovered'",
                                 "UPDATE tbl_Projet SET tNomProjet = 'x'"),
                      0));
    const Outcome result = runProject({});
    EXPECT_EQ(result.exitCode, 0) << result.messages.toStdString();
    EXPECT_FALSE(QFile::exists(project + QStringLiteral("-journal")));
    EXPECT_TRUE(squeeze(pages(pdf()).value(0)).contains(QLatin1String("Villa Recovered")));
}

TEST_F(FoliopressRun, MissingDatabaseEndsThroughTheUnloadPath)
{
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("DATA/PARnox.MDB")));
    const Outcome result = runProject({});
    // noxparent says so when the child did not signal its end.
    EXPECT_EQ(result.exitCode, 1) << result.messages.toStdString();
    EXPECT_FALSE(result.messages.contains(QLatin1String("did not signal"))) << result.messages.toStdString();
    EXPECT_TRUE(result.messages.contains(QLatin1String("PARnox.MDB"), Qt::CaseInsensitive))
        << result.messages.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

// An error inside the composition used to escape the run and leave the
// parent waiting; it is shown, nothing is written, and the parent is signalled.
TEST_F(FoliopressRun, ErrorWhileComposingIsShownAndTheParentSignalled)
{
    changeDatabase(QStringLiteral("DATA/SaiNOX.MDB"), {QStringLiteral("DROP TABLE tbl_Elevation_Details")});
    const Outcome result = runProject({QStringLiteral("DossierDivers=-1")});
    EXPECT_EQ(result.exitCode, 1) << result.messages.toStdString();
    EXPECT_FALSE(result.messages.contains(QLatin1String("did not signal"))) << result.messages.toStdString();
    EXPECT_TRUE(result.messages.contains(QLatin1String("tbl_Elevation_Details"))) << result.messages.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
    // It also ended with status 0, as if the dossier had been written.
    EXPECT_TRUE(result.messages.contains(QLatin1String("ended with status 1"))) << result.messages.toStdString();
}

// On a full disk (a file-size limit here) the PDF writer's short writes went
// unseen: a truncated PDF took its name and the run ended as a success.
TEST_F(FoliopressRun, PdfTheDiskCannotHoldIsNotNamedAndTheRunFails)
{
    Outcome result;
    {
        const FileSizeLimit limit(16 * 1024);
        result = runProject({});
    }
    EXPECT_TRUE(result.messages.contains(pdf())) << result.messages.toStdString();
    EXPECT_TRUE(result.messages.contains(QLatin1String("ended with status 1"))) << result.messages.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A hand-over file made a FIFO kept foliopress waiting for ever; one linked
// to /dev/zero grew it to gigabytes until the kernel killed it.
TEST_F(FoliopressRun, HandOverFileThatIsNotARegularFileIsRefusedAndTheRunFails)
{
    const QString tmp = parentrun::temporaryFolder(root);
    ASSERT_FALSE(tmp.isEmpty());
    const QString handOver = tmp + QStringLiteral("ProcNOX.tmp");
    const struct {
        const char *name;
        std::function<bool()> make;
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(handOver).constData(), 0600) == 0; }},
        {"link to /dev/zero", [&] { return QFile::link(QStringLiteral("/dev/zero"), handOver); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(handOver);
        ASSERT_TRUE(c.make());
        QProcessEnvironment env = parentrun::environment();
        env.insert(QStringLiteral("GtCheminTmp"), tmp);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(root + QStringLiteral("foliopress"), {});
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "foliopress did not end";
            continue;
        }
        const QString messages = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << messages.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << messages.toStdString();
        EXPECT_TRUE(messages.contains(handOver)) << messages.toStdString();
    }
}

} // namespace
