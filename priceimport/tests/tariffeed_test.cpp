// Tariffeed's run in process: start parameters and command line, each kind of
// source, what is deleted afterwards, the closing message and the editor, and
// that an interrupted run keeps exactly what it committed.
#include "priceimport/Tariffeed.h"

#include "framework/data/DataLayerLink.h"
#include "framework/Handover.h"
#include "framework/StartupState.h"
#include "framework/data/kav_DATA.h"
#include "platform/db/DeclaredWidths.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/tests/QtPrinters.h"
#include "priceimport/tests/support/PriceFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace priceimport;
using pricetest::prices;
using pricetest::rows;

namespace {

// An empty type of the tests' own, thrown from the afficher callback. EXPECT_THROW can then tell
// this planned interruption from an error raised by the import itself.
struct Interrupted {
};

// Records per commit interval on the tests' clock.
constexpr int TailleLot = 5000;

// GoogleTest builds a new fixture object for each test, so the databases, folders, messages and
// counters start fresh. The framework's global state does not, which is why SetUp and TearDown
// reset it by hand.
class TariffeedTest : public ::testing::Test
{
protected:
    // Creates the one QCoreApplication a process may have, unless another suite in the same binary
    // already did. It is not deleted, so it outlives every test here.
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps a reference to argc and the argv pointer for its whole life, so
        // these must be static; locals would dangle once this function returns.
        static int argc = 1;
        static char name[] = "priceimport_tariffeed";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // Clears the global state first, then builds the folders and databases, and last installs the
    // stub editor and the message sink. A test may change start parameters with set() only after
    // this has run.
    void SetUp() override
    {
        framework::resetHandover();
        framework::resetDataLayerLink();
        framework::resetStartupState();
        framework::kavData().reset();
        parametres = pricetest::createParametres(fx);
        // Blanks and shell characters in the folders: every path must reach
        // its program whole, never through a shell.
        tmp = fx.dir() + "Tmp de test; $(touch x) 'q'/";
        trf = fx.dir() + "Trf/";
        QDir().mkpath(tmp);
        QDir().mkpath(trf);
        // Assigned after the resets and before ph_SetProcFileName(). Keep this order when adding
        // steps.
        framework::CheminTmp = tmp;
        framework::ph_SetProcFileName();

        // The stub editor appends each argument it receives as a line of its own to this log. A
        // path split at its blanks would therefore show up as several lines instead of one.
        editorLog = fx.dir() + "editor.log";
        const QString editor = fx.dir() + "editor.sh";
        QFile script(editor);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$EDITOR_LOG\"; done\n");
        // Closing flushes the script and releases the write handle. Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("VISUAL", QFile::encodeName(editor));
        // Passed through the environment because the script is started by the code under test,
        // which knows nothing of the log; the child process inherits it.
        qputenv("EDITOR_LOG", QFile::encodeName(editorLog));

        // Records each message instead of showing it and gives the default answer for its style,
        // so a run never waits for a user. The order of messages is the order in which they were
        // raised.
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m.text;
            return platform::defaultAnswer(m.style);
        });
    }

    void TearDown() override
    {
        // The sink's lambda captures this fixture, so it must be removed before the object is
        // destroyed; a later message would otherwise reach a dead object.
        platform::setMessageSink({});
        qunsetenv("VISUAL");
        framework::kavData().reset();
    }

    // Stores a start parameter in the "Interfaces" section of the process file. It works only
    // before run(), and a later call with the same key replaces the value, which the table-driven
    // test relies on.
    void set(const QString &key, const QString &value)
    {
        platform::writeIniValue(framework::FichierProcessus, "Interfaces", key, value);
    }

    // Truncates, so a shorter file leaves no tail of a longer one written under the same name. The
    // QFile destructor closes it, so the bytes are on disk before run() is called.
    void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }

    // Runs one whole import in this process with the fixture's folders, database, display and
    // clock. A non-empty command line may name the source file; with an empty one the source comes
    // from the start parameters written by set().
    void run(const QString &commandLine = QString())
    {
        ContexteTariffeed c;
        c.ligneCommande = commandLine;
        c.dossierTransfert = trf;
        c.dossierTemporaire = tmp;
        // The database is opened on demand through this callback, so the import works on the same
        // file that prices(parametres) reads afterwards.
        c.ouvrirParametres = [this] {
            platform::DbError error;
            return platform::JetDatabase::openFile(parametres, false, &error);
        };
        c.afficher = [this](const QString &text) {
            // The count advances only when an interruption is wanted, because the first condition
            // short-circuits. With interruptAt = 3 the first two calls return and the third
            // throws, from inside the import.
            if (interruptAt > 0 && ++shown == interruptAt)
                throw Interrupted{};
        };
        // Read once at the start and after each record: one commit interval
        // passes every TailleLot records.
        c.horloge = [reads = qint64(0)]() mutable { return reads++ * IntervalleValidation / TailleLot; };
        TraiterFichier(c);
    }

    // A missing log means the editor was never started and gives an empty list. Otherwise there is
    // one entry per argument, over all the runs of the test, since the log is only appended to.
    QStringList editorCalls() const
    {
        QFile f(editorLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

    // The start of the closing message. Where a source is kept, a newline and the reason follow
    // it, so some tests compare the beginning and others the complete text.
    QString closing(const QString &path) const { return "Traitement de " + path + QString::fromUtf8(" terminé !"); }

    schema::Fixture fx;
    QString parametres, tmp, trf, editorLog;
    QStringList messages;
    // Zero means the run is never interrupted. The shown counter is not reset by run(), so a
    // second interrupted run in one test would continue from the first one's count.
    int interruptAt = 0, shown = 0;
};

// QStringEncoder writes no byte-order mark by default, so the cases put FF FE or FE FF in front
// themselves. The text must end in a null, as fromUtf16() without a length reads up to it.
QByteArray utf16(QStringConverter::Encoding encoding, const char16_t *text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(QString::fromUtf16(text));
}

// Two complete articles under the expected root. They change the prices of A1 and B2 and leave
// article 5 alone, which lets a test see that untouched prices survive.
const QByteArray kGoodXml = "<?xml version=\"1.0\"?><PrixArticlesFerlinNOX><Articles>"
                            "<Article><Reference>A1</Reference><Prix>10.5</Prix></Article>"
                            "<Article><Reference>B2</Reference><Prix>20</Prix></Article>"
                            "</Articles></PrixArticlesFerlinNOX>";

} // namespace

// First a good import, then a series of files that yield no price. Both halves share one database,
// so the prices of the good import are the baseline for every bad case.
TEST_F(TariffeedTest, xmlSourceIsDeletedAfterAGoodImportAndKeptWhenNothingCouldBeRead)
{
    const QString good = trf + "Tarif juin.xml";
    write(good, kGoodXml);
    run(good);
    EXPECT_FALSE(QFile::exists(good));
    // Each entry starts with the supplier's and the article's id and ends with the price. Article
    // 1 moves from 3/1/0=5 to 1/1/0=10.5, so the import replaces the old supplier's price instead
    // of adding a second one; 3/5/0=8 was not in the file and stays.
    EXPECT_EQ(prices(parametres), QStringList({"1/1/0=10.5", "2/2/0=20", "3/5/0=8"}));
    EXPECT_EQ(messages, QStringList({closing(good)}));
    EXPECT_TRUE(editorCalls().isEmpty()) << "nothing listed, no editor";

    struct Case {
        const char *name;
        QByteArray xml;
        QStringList said;     // before the closing message
        bool refused = false; // not well-formed: refused whole, with the reason
    };
    // A file from which no price record came (another program's export, an
    // empty price list) was once deleted all the same.
    const Case bad[] = {
        {"declaration before a root of another name",
         "<?xml version=\"1.0\"?><Tarif><Articles><Article>"
         "<Reference>A1</Reference><Prix>99</Prix></Article>"
         "</Articles></Tarif>",
         {}},
        {"not loadable", "<PrixArticlesFerlinNOX><Articles>", {}, true},
        // A lenient parser took the records before a bare "&" and the file was deleted.
        {"a bare ampersand",
         "<PrixArticlesFerlinNOX><Articles><Article><Reference>A1</Reference><Prix>99</Prix></Article>"
         "<Article><Reference>B2</Reference><Description>Chêne & frêne</Description><Prix>98</Prix></Article>"
         "</Articles></PrixArticlesFerlinNOX>",
         {},
         true},
        {"a project export",
         "<ExportationSaisieFerlinNOX><Clients><Client><Code>C1</Code></Client></Clients>"
         "<Dossiers><Dossier><NomDossier>Villa</NomDossier></Dossier></Dossiers>"
         "</ExportationSaisieFerlinNOX>",
         {QString::fromUtf8("Non traité"), QString::fromUtf8("Non traité")}},
        {"an empty price list", "<PrixArticlesFerlinNOX/>", {}},
        {"groups without articles",
         "<PrixArticlesFerlinNOX><Articles/><Articles></Articles></PrixArticlesFerlinNOX>",
         {}},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.name);
        // The sink keeps appending, so without this the exact comparisons below would also see the
        // messages of the previous case.
        messages.clear();
        const QString path = trf + "LGN_Villa.xml";
        write(path, c.xml);
        run(path);
        EXPECT_TRUE(QFile::exists(path));
        if (c.refused) {
            // An assertion, not an expectation: messages[0] is read next and would be out of range
            // on an empty list.
            ASSERT_EQ(messages.size(), 1);
            // The column is left open, as it depends on where the parser stops. The line is 1
            // because these documents contain no line break.
            EXPECT_TRUE(messages[0].startsWith(closing(path) + "\nLe fichier " + path +
                                               " n'est pas un XML valide (ligne 1, colonne "))
                << messages[0].toStdString();
            EXPECT_TRUE(messages[0].endsWith(QString::fromUtf8(") : rien n'a été importé, le fichier est conservé.")));
        } else {
            // Messages raised while reading come first. The project export gives "Non traité"
            // twice, once for Clients and once for Dossiers, and then the closing text with the
            // reason for keeping the file.
            EXPECT_EQ(messages,
                      c.said + QStringList({closing(path) +
                                            QString::fromUtf8("\nRien n'a pu être lu : le fichier est conservé.")}));
        }
        // The bad files carry prices such as 99 and 98, so even a partly imported file would
        // change this list.
        EXPECT_EQ(prices(parametres), QStringList({"1/1/0=10.5", "2/2/0=20", "3/5/0=8"}));
    }
}

// The six rows each take a different path. Rows 1 and 5 are imported, 2 names an unknown article,
// 3 has an unreadable price, 4 is not ready, and 6 has an unknown decor and no price.
TEST_F(TariffeedTest, databaseSourceRowsGoOnceProcessedAndMissesBecomeErrorRows)
{
    const QString source = fx.create(schema::Kind::PrixImport, "Trf/Import prix.mdb");
    fx.exec(source, R"(
INSERT INTO tbl_ImportPrixArticles (Id_OdreImportPrixArticles, bReady, Reference, ReferenceFournisseur, Description, Decor, Classe, Prix, PrixForfaitaire) VALUES
  (1, -1, 'A1', NULL, NULL, 'Blanc', NULL, '10', NULL),
  (2, -1, 'NOPE', 'F-NOPE', 'Inconnu', NULL, NULL, '3.5', NULL),
  (3, -1, 'B2', NULL, NULL, 'Gris', NULL, '12,50', NULL),
  (4, 0, 'B2', NULL, NULL, NULL, NULL, '99', NULL),
  (5, 1, 'VIT-4', 'VITRAGE', NULL, 'M2', NULL, '80', '1'),
  (6, -1, 'B2', NULL, NULL, 'Gris', NULL, NULL, NULL);
)");
    set("Path", trf);
    set("FileName", "Import prix.mdb");
    // The command line is a switch and no path, so the source is found through Path and FileName
    // set just above. The blank in the file name must survive that route.
    run("/StartIt");

    // Rows 2 and 6 are gone although they failed, because their misses are recorded in the error
    // table. Row 5 shows that bReady = 1 counts as ready just as -1 does.
    EXPECT_EQ(rows(source, "SELECT Id_OdreImportPrixArticles FROM tbl_ImportPrixArticles ORDER BY 1"),
              QStringList({"3", "4"}))
        << "processed rows go; a row whose price is not a number stays, as does a row not ready";
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // The error rows follow the order of source rows 2, 3 and 6, with codes 1, 4 and 2. Row 4
    // leaves none, since a row that is not ready is not an error. Only the date part of daDate is
    // compared, as the time varies.
    EXPECT_EQ(rows(source, "SELECT Erreur, substr(daDate, 1, 10), Description FROM tbl_Error_PrixArticle ORDER BY ID"),
              QStringList({"1|" + today + "|NOPE/F-NOPE/Inconnu/3.5", "4|" + today + "|B2///12,50: Prix illisible",
                           "2|" + today + QString::fromUtf8("|Gris: Décor non trouvé")}));
    EXPECT_EQ(prices(parametres), QStringList({"1/1/100=10", "3/2/0=6", "3/5/0=8"}));
    EXPECT_EQ(rows(parametres, "SELECT sPrix1, sPrixForfait1 FROM tbl_RempPrix"), QStringList({"80|120"}));
    EXPECT_EQ(editorCalls(), QStringList({tmp + "NonTrouve.txt"}));
    EXPECT_EQ(messages, QStringList({closing(trf + "Import prix.mdb")}));
}

// Each case starts from the same three prices and gives A1 and B2 values found in no other case,
// so a result left over from an earlier case cannot pass.
TEST_F(TariffeedTest, textSourcesByStartParameters)
{
    struct Case {
        const char *name;
        const char *fileName; // start parameter; the file is written under `file`
        const char *file;
        // "1" stands for delimited lines and "2" for key=value blocks. Any other value, such as
        // "3" below, leads to the unsupported message.
        const char *layout;
        QByteArray contents;
        QStringList prices;
        // Expected count of the unsupported message, raised per line that is not blank. "A1;...",
        // an empty line and "B2;..." give 2, not 3.
        int unsupported;
    };
    const Case cases[] = {
        {"no file name: Prix.CSV, separator detected",
         "",
         "prix.csv",
         "1",
         "\"A1\",\"\",\"\",\"\",\"\",\"11\",\"\"\r\n\r\n\"B2\",\"\",\"\",\"\",\"\",\"21\",\"\"\r\n",
         {"1/1/0=11", "2/2/0=21", "3/5/0=8"},
         0},
        {"file name given: ';' only",
         "tarif.csv",
         "tarif.csv",
         "1",
         "A1;;;;;12\nB2;;;;;22",
         {"1/1/0=12", "2/2/0=22", "3/5/0=8"},
         0},
        {"key=value lines, any ending",
         "tarif",
         "tarif",
         "2",
         "REF=A1\nprix=13\n\nREF=B2\nPRIX=23\n",
         {"1/1/0=13", "2/2/0=23", "3/5/0=8"},
         0},
        {"unknown layout",
         "tarif.txt",
         "tarif.txt",
         "3",
         "A1;;;;;14\n\nB2;;;;;24\n",
         {"3/1/0=5", "3/2/0=6", "3/5/0=8"},
         2},
        // Spreadsheets' "Unicode text": UTF-16 with its byte-order mark was
        // once read as Windows-1252, every line failing.
        {"UTF-16LE with its mark",
         "unicode.txt",
         "unicode.txt",
         "1",
         "\xFF\xFE" + utf16(QStringConverter::Utf16LE, u"A1;;;;;15\r\nB2;;Pr\u00E9cadre;;;25\r\n"),
         {"1/1/0=15", "2/2/0=25", "3/5/0=8"},
         0},
        {"UTF-16BE with its mark",
         "unicode.txt",
         "unicode.txt",
         "1",
         "\xFE\xFF" + utf16(QStringConverter::Utf16BE, u"A1;;;;;16\nB2;;;;;26"),
         {"1/1/0=16", "2/2/0=26", "3/5/0=8"},
         0},
        // An empty reference once handed its price on to the next article.
        {"an empty REF= block between two articles",
         "tarif",
         "tarif",
         "2",
         "REF=A1\nPRIX=17\nREF=\nPRIX=99\nREF=B2\nDESC=sans prix\n",
         {"1/1/0=17", "3/2/0=6", "3/5/0=8"},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the starting prices back, because the previous case moved A1 and B2 to other
        // suppliers.
        fx.exec(parametres,
                "DELETE FROM tbl_ArtPrix; INSERT INTO tbl_ArtPrix (PtrIdFournisseur, PtrIdArticle, "
                "oTypePrix, PtrIdClsPrix, sPrix) VALUES (3, 1, 1, 0, 5), (3, 2, 1, 0, 6), (3, 5, 1, 0, 8);");
        messages.clear();
        set("Path", trf);
        set("FileName", c.fileName);
        set("Parameters", c.layout);
        const QString path = trf + c.file;
        write(path, c.contents);
        run();
        EXPECT_EQ(prices(parametres), c.prices);
        EXPECT_EQ(messages.count("Format not supported !"), c.unsupported);
        // Compared only up to the folder: without a file name the import looks for Prix.CSV while
        // the file on disk is prix.csv, so the spelling in the message may differ.
        EXPECT_TRUE(messages.last().startsWith("Traitement de " + trf)) << messages.last().toStdString();
        EXPECT_TRUE(QFile::exists(path)) << "a text source stays";
        // Removed so that the next case finds only its own file; several cases use the same names.
        QFile::remove(path);
    }
}

// The run ends before the list of misses is created, so the missing file is reported by a single
// message without a closing message or an empty list.
TEST_F(TariffeedTest, missingSourceSaysSoAndImportsNothing)
{
    set("Path", trf);
    set("FileName", "absent.csv");
    run();
    EXPECT_EQ(messages, QStringList({"Le fichier " + trf + "absent.csv n'existe pas !"}));
    EXPECT_FALSE(QFile::exists(tmp + "NonTrouve.txt"));
    EXPECT_EQ(prices(parametres), QStringList({"3/1/0=5", "3/2/0=6", "3/5/0=8"}));
}

// The source name holds a semicolon, a command substitution and quotes. It must arrive as one
// path, and so must the list's path in the temporary folder, which has blanks and quotes too.
TEST_F(TariffeedTest, listOfMissesOpensInTheEditorAndTheInterfaceListNever)
{
    const QString path = trf + "liste; rm -rf $(x) 'q'.csv";
    write(path, "NOPE;F;Desc;;;1\nA1;;;;;2\n");
    run(path);
    EXPECT_EQ(editorCalls(), QStringList({tmp + "NonTrouve.txt"}));
    QFile list(tmp + "NonTrouve.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The expected end begins with a blank line, so NOPE is both the first and the last entry: A1,
    // which was found, is not listed. An entry holds the reference, supplier reference,
    // description and price.
    EXPECT_TRUE(QString::fromUtf8(list.readAll()).endsWith("\n\nNOPE ; F ; Desc ; 1\n"));
    EXPECT_TRUE(QFile::exists(tmp + "NonInterface.txt"));
    // The second list is created even when it has nothing to say. editorCalls() above holds one
    // path only, so this one was not opened.
    EXPECT_EQ(QFileInfo(tmp + "NonInterface.txt").size(), 0);
}

// All rows price the same article, and row k carries price k. The final price therefore tells
// which record was the last one committed.
TEST_F(TariffeedTest, interruptedRunKeepsExactlyWhatItCommitted)
{
    // Commits fall after every TailleLot records (the tests' clock); the run dies 101 records
    // after the second. Committed: the prices up to the second commit;
    // deleted: the rows whose prices were committed before it began.
    const QString source = fx.create(schema::Kind::PrixImport, "Trf/ImportPrix.MDB");
    QList<QVariantMap> pending;
    for (int k = 1; k <= 2 * TailleLot + 200; ++k)
        pending << QVariantMap{{"bReady", -1}, {"Reference", "A1"}, {"Prix", QString::number(k)}};
    fx.insert(source, "tbl_ImportPrixArticles", pending);
    // With TailleLot = 5000 the commits fall after records 5000 and 10000, and the callback throws
    // at its call 10101. The records after 10000 were processed but not committed, so their prices
    // must be lost.
    interruptAt = 2 * TailleLot + 101;
    EXPECT_THROW(run(source), Interrupted);
    framework::kavData().reset();

    // Rows 10000 to 10200 remain, which makes 201. Row 10000 is still there although its price is
    // committed, so a repeated run would import it again but lose nothing. Adding 0 makes MIN
    // compare numbers; as text "10000" sorts before "9999".
    EXPECT_EQ(rows(source, "SELECT COUNT(*), MIN(Prix + 0) FROM tbl_ImportPrixArticles"),
              QStringList({QString("201|%1").arg(2 * TailleLot)}));
    EXPECT_EQ(prices(parametres), QStringList({QString("1/1/0=%1").arg(2 * TailleLot), "3/2/0=6", "3/5/0=8"}));
}

// An XML file can only be kept or deleted whole, while a database source loses its rows one by
// one. The same refused record therefore keeps the entire file in the first half, but only its own
// row in the second.
TEST_F(TariffeedTest, aRecordTheDatabaseRefusesIsListedAndItsSourceKept)
{
    // A description longer than its field was once stored whole; now the
    // record is listed with the engine's text, the others go on, and neither
    // the XML file nor the database row of the refused record is lost.
    const QString tooLong(300, QLatin1Char('d'));
    const QString refusal = platform::declaredWidthText("tbl_DescId", "tDescription", 255);
    const QString xml = trf + "tarif.xml";
    write(xml, ("<PrixArticlesFerlinNOX><Articles><Article><Reference>A1</Reference><Description>" + tooLong +
                "</Description><Prix>10</Prix></Article><Article><Reference>B2</Reference><Prix>20</Prix></Article>"
                "</Articles></PrixArticlesFerlinNOX>")
                   .toUtf8());
    run(xml);
    EXPECT_TRUE(QFile::exists(xml));
    EXPECT_EQ(messages, QStringList({closing(xml) + QString::fromUtf8("\nDes enregistrements n'ont pas pu être "
                                                                      "écrits : le fichier est conservé.")}));
    // A1 keeps its old price 5: the description alone is too long, with 300 characters for 255,
    // yet the whole record is refused. B2 follows it and is still imported.
    EXPECT_EQ(prices(parametres), QStringList({"2/2/0=20", "3/1/0=5", "3/5/0=8"}));
    QFile list(tmp + "NonTrouve.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The empty supplier reference leaves two blanks between its separators. The engine's text is
    // added as a fifth value, which a plain miss does not have.
    EXPECT_TRUE(QString::fromUtf8(list.readAll()).endsWith("A1 ;  ; " + tooLong + " ; 10 ; " + refusal + "\n"));

    const QString source = fx.create(schema::Kind::PrixImport, "Trf/ImportPrix.MDB");
    fx.exec(source, "INSERT INTO tbl_ImportPrixArticles (Id_OdreImportPrixArticles, bReady, Reference, Description, "
                    "Prix) VALUES (1, -1, 'A1', '" +
                        tooLong + "', '11'), (2, -1, 'B2', NULL, '21')");
    messages.clear();
    run(source);
    // The row of B2 was imported and is deleted, and the refused row stays. In contrast to the XML
    // file, the closing message below then adds no remark.
    EXPECT_EQ(rows(source, "SELECT Id_OdreImportPrixArticles FROM tbl_ImportPrixArticles"), QStringList({"1"}));
    EXPECT_EQ(rows(source, "SELECT Erreur, Description FROM tbl_Error_PrixArticle"),
              QStringList({"5|A1//" + tooLong + "/11: " + refusal}));
    EXPECT_EQ(prices(parametres), QStringList({"2/2/0=21", "3/1/0=5", "3/5/0=8"}));
    EXPECT_EQ(messages, QStringList({closing(source)}));
}
