// Tariffeed end to end: the installation builder lays out a demo installation
// (with the program copied into it), the stand-in parent hands over the job
// and starts the program, and the test looks at what the import wrote, what
// it listed, which editor calls it made and that the parent's wait ended
// with the child's signal. One test per kind of source.
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/tests/PgTest.h"
#include "platform/db/tests/SideFileFixture.h"
#include "platform/os/tests/MemoryProbe.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/os/tests/StoppedChild.h"
#include "priceimport/XmlSource.h"
#include "priceimport/tests/support/PriceFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using pricetest::rows;

namespace {

const QString kBin = QStringLiteral(NOX_BIN_DIR "/");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "priceimport_endtoend";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    void SetUp() override
    {
        install = root.path() + "/installation nox/";
        QProcess builder;
        builder.start(kBin + "noxinstall", {install, "--demo"});
        ASSERT_TRUE(builder.waitForFinished(120000));
        ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(install + "tariffeed")) << "the installation holds the program";
        tmp = install + "Tmp/e2e/";
        trf = install + "Trf/";
        parametres = install + "DATA/PARnox.MDB";

        editorLog = root.filePath("editor.log");
        editor = root.filePath("editor.sh");
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$EDITOR_LOG\"; done\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The stand-in parent's arguments for a run of the program.
    QStringList parentArguments(const QStringList &sets, const QStringList &arguments) const
    {
        QStringList args = {"--tmp", tmp, "--section", "Interfaces"};
        for (const QString &s : sets)
            args << "--set" << s;
        return args << install + "tariffeed" << arguments;
    }

    // Messages on standard error, the recording editor, the temporary folder
    // the parent gives.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("NOX_MESSAGES", "stderr");
        env.insert("VISUAL", editor);
        env.insert("EDITOR_LOG", editorLog);
        env.remove("GtCheminTmp");
        return env;
    }

    // Starts the program through the stand-in parent; with `stopAt` the
    // program stops itself before it opens the source of that name.
    void start(QProcess &parent, const QStringList &sets, const QStringList &arguments, const QString &stopAt = {})
    {
        QProcessEnvironment env = environment();
        if (!stopAt.isEmpty())
            env.insert("NOX_TEST_STOP_AT", stopAt);
        parent.setProcessEnvironment(env);
        parent.start(kBin + "noxparent", parentArguments(sets, arguments));
    }

    // Runs the program through the stand-in parent; true when the parent saw
    // the child's end signal (its status 1 then tells the child's failure).
    bool run(const QStringList &sets, const QStringList &arguments = {})
    {
        QProcess parent;
        start(parent, sets, arguments);
        EXPECT_TRUE(parent.waitForFinished(120000));
        messages = QString::fromUtf8(parent.readAllStandardError());
        status = parent.exitCode();
        return parent.exitStatus() == QProcess::NormalExit && parent.exitCode() <= 1 &&
               !messages.contains("did not signal") && !messages.contains("killed by signal");
    }

    QStringList editorCalls() const
    {
        QFile f(editorLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

    QStringList notFound() const
    {
        QFile f(tmp + "NonTrouve.txt");
        if (!f.open(QIODevice::ReadOnly))
            return {"<no list>"};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts).mid(1);
    }

    // "reference: supplier/class=price" of the price rows of some references.
    QStringList pricesOf(const QStringList &references) const
    {
        QStringList quoted;
        for (const QString &r : references)
            quoted << "'" + r + "'";
        return rows(parametres, "SELECT r.tRefSoc || ': ' || p.PtrIdFournisseur || '/' || p.PtrIdClsPrix || '=' || "
                                "p.sPrix FROM tbl_ArtPrix p JOIN tbl_RefSociete r ON r.PtrIdArticle = p.PtrIdArticle "
                                "WHERE r.tRefSoc IN (" +
                                    quoted.join(',') + ") ORDER BY 1");
    }

    QString description(const QString &reference) const
    {
        return rows(parametres, "SELECT d.tDescription FROM tbl_DescId d JOIN tbl_RefSociete r ON d.Id = r.IdRefSoc "
                                "JOIN tbl_DescId c ON c.tOrigine = 'RS' AND c.Id = r.IdRefSoc AND c.oLangue = 0 "
                                "WHERE d.tOrigine = 'RS' AND d.oLangue = c.oLangueCreation AND r.tRefSoc = '" +
                                    reference + "'")
            .value(0);
    }

    void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // What the demo's pending rows should leave behind.
    void expectDemoRowsImported(const QString &source)
    {
        EXPECT_EQ(rows(source, "SELECT Reference FROM tbl_ImportPrixArticles ORDER BY 1"), QStringList({"SERR-3P"}))
            << "processed rows are gone, the one not ready stays";
        EXPECT_EQ(rows(source, "SELECT Erreur, Description FROM tbl_Error_PrixArticle"),
                  QStringList({QString::fromUtf8("1|XYZ-999//Référence inconnue/1")}));
        EXPECT_EQ(pricesOf({"DOR70", "OUV78", "POIG-01"}),
                  QStringList({"DOR70: 1/10=13.1", "DOR70: 1/11=16", "OUV78: 1/10=14.2", "OUV78: 1/11=18.45",
                               "POIG-01: 2/0=10.2"}));
        EXPECT_EQ(notFound(), QStringList({QString::fromUtf8("XYZ-999 ;  ; Référence inconnue ; 1")}));
        EXPECT_EQ(editorCalls(), QStringList({tmp + "NonTrouve.txt"}));
    }

    QTemporaryDir root;
    QString install, tmp, trf, parametres, editor, editorLog, messages;
    int status = -1; // the parent's exit status after run()
};

} // namespace

TEST_F(EndToEnd, desktopDatabaseSourceNamedOnTheCommandLine)
{
    const QString source = trf + "ImportPrix.MDB";
    ASSERT_TRUE(run({}, {source}));
    expectDemoRowsImported(source);
    EXPECT_TRUE(messages.contains("Traitement de " + source + QString::fromUtf8(" terminé !")))
        << messages.toStdString();
    EXPECT_FALSE(QFile::exists(tmp + "NonInterface.txt") && QFileInfo(tmp + "NonInterface.txt").size() > 0);
}

TEST_F(EndToEnd, dataLinkSourceThroughOdbc)
{
    // A SQLite file reached through its ODBC driver, named by a data-link file.
    const QString source = trf + "ImportPrix.MDB";
    const QString udl = trf + "Tarifs fournisseur.udl";
    write(udl, ("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"DRIVER={SQLite3};Database=" + source + "\"\r\n")
                   .toUtf8());
    ASSERT_TRUE(run({"Path=" + trf, "FileName=Tarifs fournisseur.udl"}));
    expectDemoRowsImported(source);
    EXPECT_TRUE(QFile::exists(udl));
}

TEST_F(EndToEnd, dataLinkSourceOnPostgreSql)
{
    platform::testing::PgScratch pg;
    NOX_REQUIRE_PG(pg);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "e2e-pg");
        db.setDatabaseName(pg.odbcString());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *sql :
             {"CREATE TABLE tbl_ImportPrixArticles (Id_OdreImportPrixArticles SERIAL PRIMARY KEY, bReady SMALLINT, "
              "Reference VARCHAR(50), ReferenceFournisseur VARCHAR(100), Description VARCHAR(255), Decor VARCHAR(50), "
              "Classe VARCHAR(50), Prix VARCHAR(20), PrixForfaitaire VARCHAR(5))",
              "CREATE TABLE tbl_Error_PrixArticle (ID SERIAL PRIMARY KEY, Erreur INTEGER, daDate TIMESTAMP, "
              "Description TEXT)",
              "INSERT INTO tbl_ImportPrixArticles (bReady, Reference, Decor, Prix) VALUES (1, 'DOR70', 'Blanc', "
              "'13.5'), (1, 'NOPE', NULL, '2'), (0, 'OUV78', NULL, '1'), (1, 'OUV78', NULL, '1,5')"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("e2e-pg");
    write(trf + "SERVEUR.UDL", pg.udlText().toUtf8());
    ASSERT_TRUE(run({}, {trf + "SERVEUR.UDL"}));

    QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "e2e-pg-check");
    db.setDatabaseName(pg.odbcString());
    ASSERT_TRUE(db.open());
    auto list = [&db](const char *sql) {
        QStringList out;
        QSqlQuery q(db);
        q.exec(QString::fromLatin1(sql));
        while (q.next())
            out << q.value(0).toString() + '|' + q.value(1).toString();
        return out;
    };
    EXPECT_EQ(list("SELECT Reference, Prix FROM tbl_ImportPrixArticles ORDER BY 1, 2"),
              QStringList({"OUV78|1", "OUV78|1,5"}));
    EXPECT_EQ(list("SELECT Erreur, Description FROM tbl_Error_PrixArticle ORDER BY ID"),
              QStringList({"1|NOPE///2", "4|OUV78///1,5: Prix illisible"}));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("e2e-pg-check");
    EXPECT_TRUE(pricesOf({"DOR70"}).contains("DOR70: 1/10=13.5"));
}

TEST_F(EndToEnd, delimitedTextWithItsSeparatorDetected)
{
    write(trf + "Prix.CSV", QString::fromUtf8("\"DOR70\",\"RH-DOR70\",\"Dormant 70 mm renforcé\",\"Chêne doré\",\"\","
                                              "\"17.25\",\"\"\r\n\"INCONNU\",\"\",\"\",\"\",\"\",\"3\",\"\"\r\n"
                                              "\"VIT-4164\",\"Vitrage\",\"\",\"m2\",\"\",\"46\",\"1\"\r\n")
                                .toUtf8());
    ASSERT_TRUE(run({"Path=" + trf}));
    EXPECT_EQ(pricesOf({"DOR70"}), QStringList({"DOR70: 1/10=12.8", "DOR70: 1/11=17.25"}));
    EXPECT_TRUE(
        rows(parametres, "SELECT tRefFournisseur FROM tbl_ArtRefFourn WHERE PtrIdArticle = 1").contains("RH-DOR70"));
    EXPECT_EQ(description("DOR70"), QString::fromUtf8("Dormant 70 mm renforcé"));
    // Glazing: the price per m² and the flat rates of the surfaces 0.3 and 0.6 m².
    EXPECT_EQ(rows(parametres, "SELECT g.sPrix1, g.sPrixForfait1, g.sPrixForfait2 FROM tbl_RempPrix g "
                               "JOIN tbl_RefSociete r ON r.IdRefSoc = g.PtrIdRefSoc WHERE r.tRefSoc = 'VIT-4164'"),
              QStringList({"46|13.8|27.6"}));
    EXPECT_EQ(notFound(), QStringList({"INCONNU ;  ;  ; 3"}));
    EXPECT_EQ(editorCalls(), QStringList({tmp + "NonTrouve.txt"}));
    EXPECT_TRUE(QFile::exists(trf + "Prix.CSV"));
}

TEST_F(EndToEnd, keyValueTextNamedInTheHandOver)
{
    write(trf + "tarif quincaillerie.txt", "REF=CREM-01\nPRIX=41.5\nREF=PAUM-01\nprix=7\nfourn=PAUM-SUP\n");
    ASSERT_TRUE(run({"Path=" + trf, "FileName=tarif quincaillerie.txt", "Parameters=2"}));
    EXPECT_EQ(pricesOf({"CREM-01", "PAUM-01"}), QStringList({"CREM-01: 2/0=41.5", "PAUM-01: 2/0=7"}));
    EXPECT_TRUE(editorCalls().isEmpty()) << "nothing listed, no editor";
}

TEST_F(EndToEnd, xmlSourceGoesAfterAGoodImportAndStaysAfterABadOne)
{
    const QString good = trf + "prix du mois.xml";
    write(good, "<?xml version=\"1.0\"?><PrixArticlesFerlinNOX><Articles><Article><Reference>SERR-3P</Reference>"
                "<Prix>101.25</Prix></Article></Articles></PrixArticlesFerlinNOX>");
    ASSERT_TRUE(run({}, {good}));
    EXPECT_FALSE(QFile::exists(good));
    EXPECT_EQ(pricesOf({"SERR-3P"}), QStringList({"SERR-3P: 2/0=101.25"}));

    const QString bad = trf + "AUTRE.XML";
    write(bad, "<?xml version=\"1.0\"?><Tarif><Articles><Article><Reference>SERR-3P</Reference><Prix>1</Prix>"
               "</Article></Articles></Tarif>");
    ASSERT_TRUE(run({}, {bad}));
    EXPECT_TRUE(QFile::exists(bad));
    EXPECT_TRUE(messages.contains(QString::fromUtf8("le fichier est conservé"))) << messages.toStdString();
    EXPECT_EQ(pricesOf({"SERR-3P"}), QStringList({"SERR-3P: 2/0=101.25"}));
}

TEST_F(EndToEnd, xmlSourcesAreReadInTheirDeclaredEncodingAndOnesNotWellFormedAreKeptWhole)
{
    // Declared single-byte encodings were read as UTF-8: the decor was not
    // found, the description stored replacement characters, and the file went.
    const struct {
        const char *encoding;
        QByteArray description; // "Dormant 70 mm à 5 €" in that encoding
    } encodings[] = {{"windows-1252", "Dormant 70 mm \xE0 5 \x80"}, {"ISO-8859-15", "Dormant 70 mm \xE0 5 \xA4"}};
    for (const auto &e : encodings) {
        SCOPED_TRACE(e.encoding);
        const QString path = trf + "tarif " + e.encoding + ".xml";
        write(path, "<?xml version=\"1.0\" encoding=\"" + QByteArray(e.encoding) +
                        "\"?>\r\n<PrixArticlesFerlinNOX><Articles><Article><Reference>DOR70</Reference><Description>" +
                        e.description +
                        "</Description><Decor>Ch\xEAne dor\xE9</Decor><Prix>17.25</Prix></Article></Articles>"
                        "</PrixArticlesFerlinNOX>");
        ASSERT_TRUE(run({}, {path}));
        EXPECT_TRUE(pricesOf({"DOR70"}).contains("DOR70: 1/11=17.25")) << pricesOf({"DOR70"}).join(", ").toStdString();
        EXPECT_EQ(description("DOR70"), QString::fromUtf8("Dormant 70 mm à 5 €"));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(editorCalls().isEmpty()) << "the decor was found";
    }

    // A bare "&" (xmllint refuses it) was taken by the lenient parser, the
    // records before it imported, the rest lost and the file deleted. A byte
    // that windows-1252 leaves undefined was imported as a control character.
    // Both runs then ended with status 0, as if the prices were in.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *why;
    } refused[] = {
        {"a bare ampersand",
         "<?xml version=\"1.0\"?><PrixArticlesFerlinNOX><Articles>"
         "<Article><Reference>SERR-3P</Reference><Prix>55</Prix></Article>"
         "<Article><Reference>CREM-01</Reference><Description>Cr\xC3\xA9mone & poign\xC3\xA9"
         "e</Description><Prix>66</Prix></Article></Articles></PrixArticlesFerlinNOX>",
         "ligne 1, colonne "},
        {"a byte windows-1252 leaves undefined",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<PrixArticlesFerlinNOX><Articles>"
         "<Article><Reference>SERR-3P</Reference><Description>Serrure \x81 3 points</Description><Prix>55</Prix>"
         "</Article></Articles></PrixArticlesFerlinNOX>",
         "octet 0x81 non défini en windows-1252, ligne 2"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const QString bad = trf + "tarif & fautes.xml";
        write(bad, c.bytes);
        const QStringList before = pricesOf({"SERR-3P", "CREM-01"});
        ASSERT_TRUE(run({}, {bad})) << "the parent was signalled";
        EXPECT_TRUE(QFile::exists(bad));
        EXPECT_EQ(pricesOf({"SERR-3P", "CREM-01"}), before);
        EXPECT_TRUE(messages.contains("Le fichier " + bad + " n'est pas un XML valide (" + QString::fromUtf8(c.why)))
            << messages.toStdString();
        EXPECT_TRUE(messages.contains(QString::fromUtf8("rien n'a été importé, le fichier est conservé.")))
            << messages.toStdString();
        EXPECT_TRUE(messages.contains("tariffeed ended with status 1")) << messages.toStdString();
    }
}

TEST_F(EndToEnd, aLineLongerThanAnyRecordIsListedByItsNumberAndTheImportGoesOnInBoundedMemory)
{
    // One 200 MB line took 2.9 GB, a 200 MB value of an ignored key 1.26 GB.
    const QByteArray longLine(2 * 1024 * 1024, 'x');
    write(trf + "tarif.csv", "SERR-3P;;;;;55\n" + longLine + ";;;;;1\r\nCREM-01;;;;;66\n");
    ASSERT_TRUE(run({"Path=" + trf, "FileName=tarif.csv"}));
    EXPECT_EQ(pricesOf({"SERR-3P", "CREM-01"}), QStringList({"CREM-01: 2/0=66", "SERR-3P: 2/0=55"}));
    EXPECT_EQ(notFound(), QStringList({QString::fromUtf8("Ligne 2 : plus de 1048576 caractères, non lue")}));

    // Key=value: a cut value refuses its block, a cut line of an ignored key
    // is only listed; the process's memory stays far below the line's size.
    const QByteArray hugeLine(96 * 1024 * 1024, 'y');
    QFile f(trf + "tarif.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("REF=SERR-3P\nPRIX=57\nNOTE=");
    f.write(hugeLine);
    f.write("\nREF=CREM-01\nPRIX=67\nDESC=");
    f.write(longLine);
    f.write("\nREF=POIG-01\nPRIX=12.5\n");
    f.close();
    ASSERT_TRUE(run({"Path=" + trf, "FileName=tarif.txt", "Parameters=2"}));
    EXPECT_EQ(pricesOf({"SERR-3P", "CREM-01", "POIG-01"}),
              QStringList({"CREM-01: 2/0=66", "POIG-01: 2/0=12.5", "SERR-3P: 2/0=57"}));
    EXPECT_EQ(notFound(), QStringList({QString::fromUtf8("Ligne 3 : plus de 1048576 caractères, non lue"),
                                       QString::fromUtf8("Ligne 6 : plus de 1048576 caractères, non lue"),
                                       QString::fromUtf8("CREM-01 ;  ;  ; 67 ; Ligne trop longue")}));
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    // The largest child's peak (the installation builder's too): below what
    // the long line alone takes as text, which reading it whole must hold.
    EXPECT_LT(qint64(usage.ru_maxrss) * 1024, 2 * hugeLine.size() * qint64(memoryprobe::SanitizerFactor))
        << "the largest child's peak, in KiB: " << usage.ru_maxrss;
}

TEST_F(EndToEnd, missingSourceStillSignalsTheParent)
{
    ASSERT_TRUE(run({"Path=" + trf, "FileName=absent.csv"}));
    EXPECT_TRUE(messages.contains("Le fichier " + trf + "absent.csv n'existe pas !")) << messages.toStdString();
    EXPECT_TRUE(editorCalls().isEmpty());
}

// A FIFO named as the source was said not to exist, sending the user to look
// for a file that is there; the run ended as if it had nothing to do.
TEST_F(EndToEnd, aSourceThatIsNotARegularFileIsRefusedForWhatItIs)
{
    // A link was followed wherever it led (an XML source's link was then
    // deleted as if it were the imported file): it is refused as a link.
    const QString target = trf + "tarif lie.csv";
    write(target, "SERR-3P;;;;;55\n");
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
        const char *said;
    } cases[] = {
        {"FIFO", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "n'est pas un fichier ordinaire"},
        {"folder", [](const QString &p) { return QDir().mkdir(p); }, "n'est pas un fichier ordinaire"},
        {"link", [&](const QString &p) { return QFile::link(target, p); }, "est un lien symbolique"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = trf + "tarif " + c.name + ".csv";
        ASSERT_TRUE(c.make(source));
        const QStringList before = pricesOf({"SERR-3P"});
        ASSERT_TRUE(run({"Path=" + trf, "FileName=tarif " + QString::fromUtf8(c.name) + ".csv"}));
        EXPECT_TRUE(messages.contains("Le fichier " + source + " " + c.said)) << messages.toStdString();
        EXPECT_EQ(pricesOf({"SERR-3P"}), before);
        EXPECT_FALSE(messages.contains("n'existe pas")) << messages.toStdString();
        EXPECT_TRUE(messages.contains("tariffeed ended with status 1")) << messages.toStdString();
        EXPECT_TRUE(editorCalls().isEmpty());
    }
}

// A co-worker renaming a file and a FIFO in turn over the source's name froze
// the import for ever: the source was checked by name, then opened by name.
TEST_F(EndToEnd, aSourceSwappedForAFifoBeforeItIsOpenedIsRefusedAtOnce)
{
    const struct {
        const char *name;
        QStringList sets;
        bool onCommandLine;
        QByteArray bytes;
    } cases[] = {
        {"Prix.CSV", {"Path=" + trf}, false, "SERR-3P;;;;;77\n"},
        {"prix.xml",
         {},
         true,
         "<?xml version=\"1.0\"?><PrixArticlesFerlinNOX><Articles><Article><Reference>SERR-3P</Reference>"
         "<Prix>77</Prix></Article></Articles></PrixArticlesFerlinNOX>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = trf + c.name;
        write(source, c.bytes);
        QProcess parent;
        start(parent, c.sets, c.onCommandLine ? QStringList{source} : QStringList{}, c.name);
        ASSERT_TRUE(parent.waitForStarted());
        stoppedchild::StoppedProgram program(parent);
        ASSERT_NE(program.pid, 0) << "the program did not stop before opening its source";
        ASSERT_TRUE(QFile::rename(source, source + ".kept"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        ::kill(program.pid, SIGCONT);
        const bool ended = parent.waitForFinished(10000);
        if (!ended) {
            ::kill(program.pid, SIGKILL); // the parent then ends too
            parent.waitForFinished(10000);
        }
        program.pid = 0;
        EXPECT_TRUE(ended) << "the program waited on the FIFO";
        messages = QString::fromUtf8(parent.readAllStandardError());
        EXPECT_TRUE(messages.contains("Le fichier " + source + " n'est pas un fichier ordinaire"))
            << messages.toStdString();
        EXPECT_TRUE(messages.contains("tariffeed ended with status 1")) << messages.toStdString();
        EXPECT_EQ(readAll(source + ".kept"), c.bytes);
        ::unlink(QFile::encodeName(source).constData());
        QFile::remove(source + ".kept");
    }
}

// A 1 GB XML source took more than 9 GB and ended with "std::bad_alloc",
// naming neither the file nor the reason.
TEST_F(EndToEnd, anXmlSourceAboveTheBoundIsRefusedByNameAndKept)
{
    const QString big = trf + "tarif geant.xml";
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(priceimport::TailleMaxSourceXml + 1)); // sparse: no disk taken
    file.close();
    ASSERT_TRUE(run({}, {big})) << "the parent was signalled";
    const QString bound = QString::number(priceimport::TailleMaxSourceXml / (1024 * 1024));
    EXPECT_TRUE(messages.contains("Le fichier " + big + QString::fromUtf8(" dépasse ") + bound + " Mo"))
        << messages.toStdString();
    EXPECT_TRUE(messages.contains(QString::fromUtf8("le fichier est conservé"))) << messages.toStdString();
    EXPECT_TRUE(messages.contains("tariffeed ended with status 1")) << messages.toStdString();
    EXPECT_EQ(QFileInfo(big).size(), priceimport::TailleMaxSourceXml + 1);
}

// On a full temporary folder the list of misses was cut mid-line (2,396 of
// 6,000 lines) with "Unknown error", the run ended with status 0 and the cut
// list opened in the editor. It now takes its name only whole: the earlier
// list stays, the system's reason is said, the editor is not opened, the XML
// source (where alone the misses are) is kept, and the run ends with status 1.
TEST_F(EndToEnd, aListTheTemporaryFolderCannotHoldIsNotNamedNorOpenedAndTheRunFails)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    ASSERT_TRUE(QDir().mkpath(tmp));
    QProcess mount;
    // The temporary folder is its user's alone, as the programs take it.
    mount.start("mount", {"-t", "tmpfs", "-o", "size=64k,mode=0700", "tmpfs", tmp});
    ASSERT_TRUE(mount.waitForFinished());
    if (mount.exitCode() != 0)
        GTEST_SKIP() << "no tmpfs here: " << mount.readAllStandardError().toStdString();
    struct Unmount {
        QString folder;
        ~Unmount() { QProcess::execute("umount", {folder}); }
    } unmount{tmp};

    write(tmp + "NonTrouve.txt", "previous list\n");
    QByteArray articles;
    for (int i = 0; i < 6000; ++i)
        articles += "<Article><Reference>INCONNU" + QByteArray::number(i) + "</Reference><Prix>1</Prix></Article>";
    const QString source = trf + "inconnus.xml";
    write(source, "<PrixArticlesFerlinNOX><Articles>" + articles + "</Articles></PrixArticlesFerlinNOX>");
    ASSERT_TRUE(run({}, {source})) << "the parent was signalled";
    EXPECT_TRUE(messages.contains("Le fichier " + tmp + QString::fromUtf8("NonTrouve.txt n'a pas pu être écrit : ") +
                                  QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << messages.toStdString();
    EXPECT_TRUE(messages.contains("tariffeed ended with status 1")) << messages.toStdString();
    EXPECT_TRUE(editorCalls().isEmpty()) << editorCalls().join(' ').toStdString();
    QFile list(tmp + "NonTrouve.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), "previous list\n");
    EXPECT_EQ(QDir(tmp).entryList({".NonTrouve*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFile::exists(source));
}

// A hand-over file that is not a regular file was said once, then each of
// the child's five replies at unload (its position) raised another box,
// "Edit ini file failed ... Errorcode : 22".
TEST_F(EndToEnd, aRefusedHandOverFileIsSaidOnceAndTheRunFails)
{
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), 0700), 0);
    const QString handOver = tmp + "ProcNOX.tmp";
    ASSERT_EQ(::mkfifo(QFile::encodeName(handOver).constData(), 0600), 0);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("NOX_MESSAGES", "stderr");
    env.insert("VISUAL", editor);
    env.insert("EDITOR_LOG", editorLog);
    env.insert("GtCheminTmp", tmp);
    program.setProcessEnvironment(env);
    program.start(install + "tariffeed", {trf + "ImportPrix.MDB"});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
    EXPECT_EQ(said.count(handOver), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("n'est pas un fichier ordinaire")) << said.toStdString();
    EXPECT_FALSE(said.contains("Edit ini file failed")) << said.toStdString();
}

// Two users importing the same 20,016 references at the same moment, one at
// 111.11 and one at 222.22: both ended 0, and each time a key or two held two
// price rows (which price applies then is undefined). The list here adds the
// price of every other article, where the race lies.
TEST_F(EndToEnd, twoImportsAtOnceLeaveOnePriceRowForEachKey)
{
    install = root.path() + "/concurrent/";
    QProcess builder;
    builder.start(kBin + "noxinstall", {install, "--demo", "--prices", "20000"});
    ASSERT_TRUE(builder.waitForFinished(120000));
    ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
    trf = install + "Trf/";
    parametres = install + "DATA/PARnox.MDB";
    {
        platform::ConnexionSqlite db;
        ASSERT_TRUE(db.ouvrir(parametres, platform::ConnexionSqlite::Ecriture)) << db.erreur().toStdString();
        ASSERT_TRUE(db.executer(QByteArray("DELETE FROM tbl_ArtPrix WHERE PtrIdArticle % 2 = 0")))
            << db.erreur().toStdString();
    }
    const QStringList references = rows(parametres, "SELECT tRefSoc FROM tbl_RefSociete ORDER BY IdRefSoc");
    ASSERT_GE(references.size(), 20000);
    const char *const values[] = {"111.11", "222.22"};
    for (const char *value : values) {
        QByteArray list;
        for (const QString &reference : references)
            list += reference.toUtf8() + ";;;;;" + value + "\n";
        write(trf + "tarif " + value + ".csv", list);
    }

    QProcess parents[2];
    for (int i = 0; i < 2; ++i) {
        tmp = install + "Tmp/" + QString::number(i) + "/";
        start(parents[i], {"Path=" + trf, "FileName=tarif " + QString::fromLatin1(values[i]) + ".csv"}, {});
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(values[i]);
        ASSERT_TRUE(parents[i].waitForFinished(120000));
        const QString said = QString::fromUtf8(parents[i].readAllStandardError());
        EXPECT_EQ(parents[i].exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains("Traitement de " + trf + "tarif " + values[i] + QString::fromUtf8(".csv terminé !")))
            << said.toStdString();
        EXPECT_FALSE(said.contains("ended with status")) << said.toStdString();
    }
    EXPECT_EQ(rows(parametres, "SELECT PtrIdFournisseur || '/' || PtrIdArticle || '/' || PtrIdClsPrix || ' x' || "
                               "COUNT(*) FROM tbl_ArtPrix GROUP BY PtrIdFournisseur, PtrIdArticle, oTypePrix, "
                               "PtrIdClsPrix HAVING COUNT(*) > 1"),
              QStringList());
    EXPECT_EQ(rows(parametres, "PRAGMA integrity_check"), QStringList({"ok"}));
    EXPECT_EQ(rows(parametres, "SELECT COUNT(*), SUM(sPrix IN (111.11, 222.22)) FROM tbl_ArtPrix p "
                               "JOIN tbl_RefSociete r ON r.PtrIdArticle = p.PtrIdArticle WHERE r.tRefSoc LIKE 'ART-%'"),
              QStringList({"20000|20000"}));
}

// A co-worker who may only create files in the installation's shared folders
// planted a station settings file naming a data folder of its own, or a data
// link naming a library by path (the driver manager loaded it: its code ran
// in the victim's program). These files are read only when they are the
// user's, root's or the administrator's, regular, and writable by nobody
// else; a data link names its driver only by an installed name and never
// another file. Rows that change owners need root.
TEST_F(EndToEnd, settingsFilesAndDataLinksAreReadOnlyFromTheirOwnersAndLoadNoCode)
{
    constexpr uid_t Stranger = 4242;
    constexpr uid_t Administrator = 4243;
    const bool asRoot = geteuid() == 0;
    const QString settings = install + "DataUser/USERnox.dat";
    const QByteArray originalSettings = readAll(settings);
    ASSERT_FALSE(originalSettings.isEmpty());
    const QString planted = root.path() + "/planted data/";
    ASSERT_TRUE(QDir().mkpath(planted));
    const QString source = trf + "ImportPrix.MDB";
    const QString udl = trf + "Tarifs fournisseur.udl";
    auto link = [&](const QString &attributes) {
        return ("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"" + attributes + "\"\r\n").toUtf8();
    };
    const QByteArray goodLink = link("DRIVER={SQLite3};Database=" + source);
    const QString mark = root.path() + "/standin loaded";
    qputenv("NOX_STANDIN_MARK", QFile::encodeName(mark));
    auto own = [](const QString &path, uid_t owner) {
        return ::chown(QFile::encodeName(path).constData(), owner, owner) == 0;
    };
    auto mode = [](const QString &path, mode_t m) { return ::chmod(QFile::encodeName(path).constData(), m) == 0; };

    const struct {
        const char *name;
        std::function<bool()> plant;
        bool needsRoot;
        QString said; // empty: the run goes through
    } cases[] = {
        {"settings of another user naming its own data folder",
         [&] {
             write(settings, "[Station flags]\r\nS_Log_CheminBD=" + planted.toUtf8() + "\r\n");
             return own(settings, Stranger) && mode(settings, 0644);
         },
         true, "Le fichier " + settings + " (propriétaire uid 4242, mode 0644)"},
        {"settings others may write", [&] { return mode(settings, 0666); }, false,
         "Le fichier " + settings + " (propriétaire root (uid 0), mode 0666)"},
        {"settings its group may write", [&] { return mode(settings, 0664); }, false, "mode 0664)"},
        {"settings that are a link",
         [&] {
             write(root.path() + "/USERnox copy.dat", originalSettings);
             return QFile::remove(settings) && QFile::link(root.path() + "/USERnox copy.dat", settings);
         },
         false, "Le fichier " + settings + " (propriétaire root (uid 0), mode 0777) n'est pas utilisé : c'est un lien"},
        {"settings of the administrator",
         [&] { return own(install, Administrator) && own(settings, Administrator); },
         true,
         {}},
        {"settings of the user", [] { return true; }, false, {}},
        {"data link naming a library by path",
         [&] {
             write(udl, link("DRIVER=" NOX_STANDIN_DRIVER ";Database=" + source));
             return true;
         },
         false, "Le lien de données " + udl + " n'est pas utilisé : le pilote ODBC est nommé par un chemin"},
        {"data link naming a file data source",
         [&] {
             write(udl, link("FILEDSN=" + root.path() + "/planted.dsn"));
             return true;
         },
         false, "Le lien de données " + udl + " n'est pas utilisé : l'attribut FILEDSN"},
        {"data link saving a file data source",
         [&] {
             write(udl, link("DRIVER={SQLite3};Database=" + source + ";SAVEFILE=" + root.path() + "/saved.dsn"));
             return true;
         },
         false, "l'attribut SAVEFILE"},
        {"data link of another user",
         [&] {
             write(udl, goodLink);
             return own(udl, Stranger);
         },
         true, "Le fichier " + udl + " (propriétaire uid 4242, mode 0644)"},
        {"data link others may write",
         [&] {
             write(udl, goodLink);
             return mode(udl, 0646);
         },
         false, "mode 0646)"},
        {"data link naming its driver by name", [&] { return true; }, false, {}},
    };
    int skipped = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !asRoot) {
            ++skipped;
            continue;
        }
        // Each case starts from the installation's own files.
        QFile::remove(settings);
        write(settings, originalSettings);
        ASSERT_TRUE(own(install, 0) && mode(settings, 0644));
        QFile::remove(udl);
        write(udl, goodLink);
        ASSERT_TRUE(mode(udl, 0644));
        ASSERT_TRUE(c.plant());
        // A refusal at start-up ends the program before it could signal the
        // parent: only its status tells.
        QProcess parent;
        start(parent, {"Path=" + trf, "FileName=Tarifs fournisseur.udl"}, {});
        ASSERT_TRUE(parent.waitForFinished(120000));
        messages = QString::fromUtf8(parent.readAllStandardError());
        EXPECT_FALSE(messages.contains("killed by signal")) << messages.toStdString();
        if (c.said.isEmpty()) {
            EXPECT_FALSE(messages.contains("ended with status")) << messages.toStdString();
            EXPECT_FALSE(messages.contains("n'est pas utilisé")) << messages.toStdString();
        } else {
            EXPECT_TRUE(messages.contains(c.said)) << messages.toStdString();
            EXPECT_TRUE(messages.contains("tariffeed ended with status 1")) << messages.toStdString();
        }
        EXPECT_FALSE(QFile::exists(mark)) << "the stand-in driver was loaded";
        EXPECT_FALSE(QFile::exists(root.path() + "/saved.dsn"));
    }
    EXPECT_EQ(pricesOf({"DOR70"}), QStringList({"DOR70: 1/10=13.1", "DOR70: 1/11=16"}))
        << "the runs that went through imported the source";
    qunsetenv("NOX_STANDIN_MARK");
    if (skipped)
        GTEST_SKIP() << skipped << " cases of files of other owners need root";
}

// A co-worker who may only create files in the shared data folder planted a
// journal or a log built from a private copy with every price at 0.01 (0.02
// through the log): the administrator's next import played it back into the
// parameter database, which the co-worker may not write, and ended 0. The
// journal's name is one the import needs: it is refused, naming the file and
// its owner; a log beside a database in rollback mode is never used.
TEST_F(EndToEnd, aJournalOrLogAnotherUserPutBesideTheParameterDatabaseIsNeverPlayedBack)
{
    using namespace platform::testing;
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a file of another user needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(install + "DATA").constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(parametres).constData(), 0644), 0);
    write(trf + "tarif.txt", "REF=CREM-01\nPRIX=41.5\n");
    const QStringList job = {"Path=" + trf, "FileName=tarif.txt", "Parameters=2"};
    const QStringList before = pricesOf({"CREM-01", "DOR70"});
    const QStringList beforeDor70 = pricesOf({"DOR70"});
    const QString copy = root.filePath("copy.MDB");
    const char *toCent = "UPDATE tbl_ArtPrix SET sPrix = 0.01";
    const char *cover = "UPDATE tbl_ArtPrix SET sPrix = 5";
    const struct {
        const char *suffix;
        QByteArray bytes;
        bool refused;
    } planted[] = {
        {"-journal", hotJournal(parametres, copy, toCent, cover), true},
        {"-wal", writeAheadLog(parametres, copy, "UPDATE tbl_ArtPrix SET sPrix = 0.02"), false},
    };
    for (const auto &row : planted) {
        const QString side = parametres + row.suffix;
        ASSERT_TRUE(plant(side, row.bytes, CoWorker));
        const QByteArray content = readAll(parametres);
        ASSERT_TRUE(run(job)) << messages.toStdString();
        EXPECT_TRUE(QFile::exists(side)) << row.suffix;
        ASSERT_TRUE(QFile::remove(side));
        if (row.refused) {
            EXPECT_EQ(status, 1) << row.suffix;
            EXPECT_TRUE(messages.contains("'" + side + "'") &&
                        messages.contains(QString::fromUtf8("appartient à nobody")))
                << messages.toStdString();
            EXPECT_TRUE(readAll(parametres) == content) << row.suffix << ": the database was written";
            EXPECT_EQ(pricesOf({"CREM-01", "DOR70"}), before) << row.suffix;
        } else {
            EXPECT_EQ(status, 0) << row.suffix << ": " << messages.toStdString();
            EXPECT_EQ(pricesOf({"DOR70"}), beforeDor70) << row.suffix << ": the log was read";
            EXPECT_TRUE(pricesOf({"CREM-01"}).contains("CREM-01: 2/0=41.5")) << row.suffix;
        }
    }

    // The administrator's own journal of a write that did not finish is
    // undone at the next open, as before, and the import goes on.
    ASSERT_TRUE(plant(parametres + "-journal", hotJournal(parametres, copy, toCent, cover), 0));
    ASSERT_TRUE(run(job)) << messages.toStdString();
    EXPECT_EQ(status, 0) << messages.toStdString();
    EXPECT_FALSE(QFile::exists(parametres + "-journal"));
    EXPECT_EQ(pricesOf({"DOR70"}), QStringList({"DOR70: 1/10=0.01", "DOR70: 1/11=0.01"}));
    EXPECT_TRUE(pricesOf({"CREM-01"}).contains("CREM-01: 2/0=41.5"));
}

namespace {

// Another program working on the parameter database beside the import: a
// process of its own that runs `work` on a connection of its own until the
// test lets it go (or `work` returns), then leaves.
class AutreProgramme
{
public:
    template <typename Work> AutreProgramme(const QString &path, Work work)
    {
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        platform::ConnexionSqlite db;
        int code = 2;
        if (db.ouvrir(path, platform::ConnexionSqlite::Ecriture)) {
            db.delaiVerrou(60000);
            code = work(db) ? 0 : 1;
        }
        ::_exit(code);
    }
    AutreProgramme(const AutreProgramme &) = delete;
    AutreProgramme &operator=(const AutreProgramme &) = delete;
    ~AutreProgramme() { arreter(); }
    // Ends the process; its status (0 when its work went well).
    int arreter()
    {
        if (m_pid <= 0)
            return m_status;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : (WTERMSIG(status) == SIGTERM ? 0 : -1);
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

} // namespace

// Another program committing a small unrelated write (a supplier renamed
// every 0.3 s) beside an import made the import forget the article whose
// other suppliers' prices it had emptied: the next record of that article
// from its own supplier emptied again, deleting the price the import itself
// had just written, with status 0 and nothing said. The run keeps that
// article whatever others commit; only the tables' rows are read again.
TEST_F(EndToEnd, anotherProgramsCommitsLeaveThePricesTheImportWroteItself)
{
    {
        platform::ConnexionSqlite db;
        ASSERT_TRUE(db.ouvrir(parametres, platform::ConnexionSqlite::Ecriture)) << db.erreur().toStdString();
        // Article 1 (DOR70, supplier 1) reached through a supplier's reference
        // takes the default supplier of its first company reference, 2.
        ASSERT_TRUE(db.executer(QByteArray(
            "INSERT INTO tbl_RefSociete (IdRefSoc, tRefSoc, PtrIdArticle, PtrIdFournDefaut) VALUES (900, 'CADRE-70', "
            "1, 2);"
            "INSERT INTO tbl_ArtRefFourn (PtrIdFournisseur, PtrIdArticle, PtrId, bTypeIdClsPrix, tRefFournisseur) "
            "VALUES (2, 1, 0, 0, 'DOR70-B');")))
            << db.erreur().toStdString();
    }
    QByteArray source = "DOR70-B;;;;;20;\n";
    // Long enough for several batches, so that the other program commits
    // between two of them even on a loaded machine.
    for (int i = 0; i < 1200000; ++i)
        source += "DOR70;;;;;10;\n";
    write(trf + "tarif.csv", source);

    // The import holds the file for a second at a time and takes it again at
    // once after each commit: the other program tries again without pause,
    // so that it gets in between two batches as a user's program would.
    AutreProgramme renommeur(parametres, [](platform::ConnexionSqlite &db) {
        db.delaiVerrou(0);
        for (int n = 0;; ++n) {
            const QString rename =
                QStringLiteral("UPDATE tbl_Fournisseur SET tNomFournisseur = 'Miroiterie %1' WHERE IdFournisseur = 3")
                    .arg(n);
            while (!db.executer(rename))
                if (!db.erreur().contains(QLatin1String("locked")))
                    return false;
            ::usleep(300000);
        }
    });
    ASSERT_TRUE(run({"Path=" + trf, "FileName=tarif.csv"}));
    const QString renomme =
        rows(parametres, "SELECT tNomFournisseur FROM tbl_Fournisseur WHERE IdFournisseur = 3").value(0);
    EXPECT_EQ(renommeur.arreter(), 0) << "the other program's writes went through";
    EXPECT_EQ(status, 0) << messages.toStdString();
    EXPECT_GE(renomme.mid(11).toInt(), 2) << "the other program committed during the import";
    EXPECT_EQ(rows(parametres, "SELECT PtrIdFournisseur || '/' || PtrIdClsPrix || '=' || sPrix FROM tbl_ArtPrix "
                               "WHERE PtrIdArticle = 1 ORDER BY 1"),
              QStringList({"1/0=10", "2/0=20"}));
}

// A full disk mid-import ended the run with status 1 and a message (right),
// but a batch the engine could not write back whole stayed as it was left: a
// live journal beside a file that had grown and changed, a copy of the file
// alone failing its integrity check ("row 301 missing from index
// Cle_ArtPrix"). The batch is now rolled back before the run ends: the file
// alone is whole, holds the prices of the batches committed before, and no
// journal stays. The import runs over the prices three times (new rows, then
// changes, then changes back), in several batches, in a mount namespace of
// its own on a small tmpfs filled to several free-space levels.
TEST_F(EndToEnd, aBatchTheDiskCannotHoldIsRolledBackAndTheFileAloneStaysWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    constexpr int kPrix = 80000;
    install = root.path() + "/plein/";
    QProcess builder;
    builder.start(kBin + "noxinstall", {install, "--demo", "--prices", QString::number(kPrix)});
    ASSERT_TRUE(builder.waitForFinished(120000));
    ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
    trf = install + "Trf/";
    tmp = install + "Tmp/e2e/";
    const QString data = install + "DATA/";
    const QString saved = root.path() + "/DATA-saved/";
    {
        platform::ConnexionSqlite db;
        ASSERT_TRUE(db.ouvrir(data + "PARnox.MDB", platform::ConnexionSqlite::Ecriture)) << db.erreur().toStdString();
        // Half the prices are new rows: the file grows as well as changes.
        ASSERT_TRUE(
            db.executer(QByteArray("DELETE FROM tbl_ArtPrix WHERE PtrIdArticle > 1000 AND PtrIdArticle % 2 = 0; "
                                   "VACUUM;")))
            << db.erreur().toStdString();
    }
    const QStringList before = rows(data + "PARnox.MDB", "SELECT PtrIdArticle || '=' || sPrix FROM tbl_ArtPrix "
                                                         "WHERE PtrIdArticle > 1000 ORDER BY PtrIdArticle");
    ASSERT_EQ(QProcess::execute("cp", {"-a", data, saved}), 0);
    QByteArray list;
    for (const char *price : {"7.77", "8.88", "7.77"})
        for (int k = 1; k <= kPrix; ++k)
            list +=
                QStringLiteral("ART-%1;;;;;%2\n").arg(k, 5, 10, QLatin1Char('0')).arg(QLatin1String(price)).toUtf8();
    write(trf + "tarif.csv", list);

    // In the namespace: the tmpfs over DATA, the installation's files copied
    // in, a filler leaving `free` KB, the import, then the file alone copied
    // out (its journal, if any, left behind) and the folder listed.
    const QString script = QStringLiteral(R"(set -e
mount -t tmpfs -o size=48m tmpfs "$DATA"
cp -a "$SAVED". "$DATA"
avail=$(df -k --output=avail "$DATA" | tail -1)
if [ "$avail" -gt "$FREE" ]; then dd if=/dev/zero of="$DATA/filler" bs=1024 count=$((avail - FREE)) status=none; fi
set +e
"$@"
echo "status $?"
set -e
cp "$DATA/PARnox.MDB" "$OUT/PARnox.MDB"
ls -a "$DATA" > "$OUT/listing"
)");
    int failed = 0;
    for (const int free : {1000, 1500, 2000, 2500, 3000}) {
        SCOPED_TRACE(free);
        const QString out = root.path() + QStringLiteral("/out-%1/").arg(free);
        ASSERT_TRUE(QDir().mkpath(out));
        QProcess shell;
        QProcessEnvironment env = environment();
        env.insert("DATA", data);
        env.insert("SAVED", saved);
        env.insert("OUT", out);
        env.insert("FREE", QString::number(free));
        shell.setProcessEnvironment(env);
        shell.start("unshare",
                    QStringList{"-m", "--propagation", "private", "sh", "-c", script, "sh", kBin + "noxparent"} +
                        parentArguments({"Path=" + trf, "FileName=tarif.csv"}, {}));
        ASSERT_TRUE(shell.waitForFinished(120000));
        const QString said = QString::fromUtf8(shell.readAllStandardError());
        const QString told = QString::fromUtf8(shell.readAllStandardOutput());
        if (shell.exitCode() != 0 && !told.contains("status"))
            GTEST_SKIP() << "no mount namespace or tmpfs here: " << said.toStdString();
        if (!told.contains("status 0")) {
            ++failed;
            EXPECT_TRUE(told.contains("status 1")) << told.toStdString() << said.toStdString();
            EXPECT_TRUE(said.contains("Erreur ") && said.contains("full") && said.contains("PARnox.MDB"))
                << said.toStdString();
        }
        const QString listing = QString::fromUtf8(readAll(out + "listing"));
        EXPECT_FALSE(listing.contains("PARnox.MDB-journal")) << listing.toStdString();
        const QString alone = out + "PARnox.MDB";
        EXPECT_EQ(rows(alone, "PRAGMA integrity_check"), QStringList({"ok"}));
        EXPECT_EQ(rows(alone, "SELECT PtrIdArticle FROM tbl_ArtPrix GROUP BY PtrIdFournisseur, PtrIdArticle, "
                              "oTypePrix, PtrIdClsPrix HAVING COUNT(*) > 1"),
                  QStringList());
        // Each price is the old one or one the import wrote; an article that
        // had none has at most one.
        const QStringList after = rows(alone, "SELECT PtrIdArticle || '=' || sPrix FROM tbl_ArtPrix "
                                              "WHERE PtrIdArticle > 1000 ORDER BY PtrIdArticle");
        int i = 0;
        for (const QString &row : after) {
            const QString price = row.section('=', 1);
            while (i < before.size() && before[i].section('=', 0, 0).toInt() < row.section('=', 0, 0).toInt())
                ++i;
            const bool old = i < before.size() && before[i] == row;
            if (!old && price != "7.77" && price != "8.88") {
                ADD_FAILURE() << "price " << row.toStdString();
                break;
            }
        }
    }
    EXPECT_GE(failed, 3) << "the disk was too large for the test to show anything";
}

// A program that only reads (a print's read transaction) held the import's
// commit up: the import gave up after a few seconds with status 1, where
// another writer's lock gets the batch's long wait. Both are waited for
// alike: the status bar says so and the import commits once the reader is
// done.
TEST_F(EndToEnd, aReaderHoldingTheFileIsWaitedForLikeAnotherWriter)
{
    write(trf + "tarif.csv", "DOR70;;;;;21.5\nOUV78;;;;;22.5\n");
    AutreProgramme lecteur(parametres, [](platform::ConnexionSqlite &db) {
        if (!db.executer(QByteArray("BEGIN; SELECT COUNT(*) FROM tbl_ArtPrix;")))
            return false;
        ::sleep(9);
        return db.executer(QByteArray("COMMIT"));
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run({"Path=" + trf, "FileName=tarif.csv"}));
    const qint64 took = clock.elapsed();
    EXPECT_EQ(lecteur.arreter(), 0);
    EXPECT_EQ(status, 0) << messages.toStdString();
    EXPECT_GE(took, 8000) << "the reader held the file";
    EXPECT_FALSE(messages.contains("locked")) << messages.toStdString();
    EXPECT_EQ(rows(parametres, "SELECT PtrIdArticle || '=' || sPrix FROM tbl_ArtPrix WHERE PtrIdClsPrix = 0 AND "
                               "PtrIdArticle IN (1, 2) ORDER BY 1"),
              QStringList({"1=21.5", "2=22.5"}));
}
