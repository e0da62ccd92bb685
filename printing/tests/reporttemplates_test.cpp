// Report templates: the search of the reports folder, the translation of
// captions, and a report printed from its query to a PDF.
#include "framework/forms/BusyCursor.h"
#include "platform/db/JetDatabase.h"
#include "printing/engine/ReportTemplates.h"
#include "support/PrintFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <variant>

using namespace printing;

namespace {

// The folder the engine would put its temporary files in, fresh for this
// process (main points SQLITE_TMPDIR at it).
QString engineTemporaryFolder;

// The most bytes this process held at once in files of the engine's
// temporary folder while it lived. The engine removes such a file as soon as
// it opens it, so the files are measured through the process's open
// descriptors, every few milliseconds.
class TemporaryFilesWatch
{
public:
    TemporaryFilesWatch()
        : m_thread([this] {
              while (!m_stop) {
                  m_most = std::max(m_most.load(), heldNow());
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {}
    ~TemporaryFilesWatch() { stop(); }
    qint64 stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_most;
    }

private:
    static qint64 heldNow()
    {
        qint64 bytes = 0;
        const QDir fds("/proc/self/fd");
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            const QString path = fds.filePath(fd);
            struct stat st;
            if (QFile::symLinkTarget(path).startsWith(engineTemporaryFolder + '/') &&
                ::stat(QFile::encodeName(path).constData(), &st) == 0)
                bytes += qint64(st.st_blocks) * 512;
        }
        return bytes;
    }
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_most{0};
    std::thread m_thread;
};

class ReportTemplates : public PrintFixture
{
protected:
    QString pdf;
    QString source;

    void SetUp() override
    {
        PrintFixture::SetUp();
        resetReportTemplates();
        framework::CheminReports = fx.dir() + "Reports/";
        QDir().mkpath(framework::CheminReports);
        const QString captions = framework::CheminMdb + "Captions_NOX.MDB";
        fx.insert(captions, "tbl_FRA_BEL",
                  {{{"tRefTraduction", "Nom"}, {"tTraduction", "Désignation"}, {"tFonctionLogiciel", "I"}},
                   {{"tRefTraduction", "Double"}, {"tTraduction", "TRADUIT"}, {"tFonctionLogiciel", "I"}}});
        job.SourceRapport = source = fx.create(schema::Kind::Divers);
        fx.insert(job.SourceRapport, "tbl_Tarifs",
                  {{{"IdTarif", 7}, {"PtrIdVersion", 1}, {"tNom", "Chassis oscillo"}, {"oType", 2}},
                   {{"IdTarif", 3}, {"PtrIdVersion", 1}, {"tNom", "Porte d'entree"}, {"oType", 1}}});
        pdf = fx.dir() + "PDF/rapport.pdf";
        job.CheminPDFForce = pdf;
    }
    void TearDown() override
    {
        resetReportTemplates();
        framework::CheminReports.clear();
        PrintFixture::TearDown();
    }
    void write(const QString &file, const QString &xml)
    {
        QFile f(framework::CheminReports + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
    }
    static QString report(const QString &name, const QString &firstCaption)
    {
        return QString("<report name=\"%1\"><query>SELECT tNom, oType, IdTarif * 2 AS Deux FROM tbl_Tarifs "
                       "ORDER BY IdTarif</query>"
                       "<field caption=\"%2\" column=\"tNom\" width=\"4000\"/>"
                       "<field caption=\"Type\" column=\"oType\"/>"
                       "<field caption=\"Double\" column=\"Deux\" calculated=\"true\"/></report>")
            .arg(name, firstCaption);
    }
    QString pdfText() { return run("pdftotext", {"-layout", pdf, "-"}); }
    // Prints the report of `query` and `fields` from a fresh job; the
    // messages it gave.
    QStringList print(const QString &query, const QString &fields = "<field caption=\"Nom\" column=\"tNom\"/>")
    {
        write("KAV.xml", "<reports><report name=\"R\"><query>" + query.toHtmlEscaped() + "</query>" + fields +
                             "</report></reports>");
        messages.clear();
        job.NomRapport = "R";
        job.SourceRapport = source;
        job.CheminPDFForce = pdf;
        QFile::remove(pdf);
        ImprimerRapport(job);
        return messageTexts();
    }
    // Words of the PDF's first page with their left edge, in points.
    QList<QPair<QString, double>> words()
    {
        const QString xhtml = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        QList<QPair<QString, double>> out;
        static const QRegularExpression word("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
        for (auto m = word.globalMatch(xhtml); m.hasNext();) {
            const auto w = m.next();
            out << qMakePair(w.captured(2), w.captured(1).toDouble());
        }
        return out;
    }
};

TEST_F(ReportTemplates, reportPrintedFromItsTemplate)
{
    write("KAV.xml", "<reports>" + report("Autre", "Nom") + "</reports>");
    write("a_vide.xml", "pas du xml");
    write("tarifs.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    job.NomRapport = "tarifs";
    ImprimerRapport(job);
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("/").toStdString();
    EXPECT_TRUE(job.NomRapport.isEmpty());
    EXPECT_EQ(framework::CompteurSablier, 0);

    const QString text = pdfText();
    // Non-calculated captions translated, the calculated one left as written.
    EXPECT_TRUE(text.contains("Désignation")) << text.toStdString();
    EXPECT_TRUE(text.contains("Double") && !text.contains("TRADUIT"));
    const qsizetype porte = text.indexOf("Porte d'entree");
    const qsizetype chassis = text.indexOf("Chassis oscillo");
    EXPECT_TRUE(porte > 0 && chassis > porte) << "rows in the query's order";
    EXPECT_TRUE(text.contains("14"));
}

TEST_F(ReportTemplates, aLayoutAskingForTheCustomPaperPrintsOnItsPage)
{
    const struct {
        const char *paper; // the report element's attribute; "" none
        const char *pageSize;
    } cases[] = {
        {" paper=\"256\"", "864 x 1077 pts"}, // 17280 x 21546 twips, in whole points
        {"", "595 x 842 pts"},                // the document's own A4
        {" paper=\"8\"", "595 x 842 pts"},    // only the custom paper is the layout's
    };
    for (const auto &c : cases) {
        write("KAV.xml", "<reports>" +
                             report("Tarifs", "Nom")
                                 .replace("<report name=\"Tarifs\"", QString("<report name=\"Tarifs\"") + c.paper) +
                             "</reports>");
        QFile::remove(pdf);
        PrintJob rapport; // one job a document
        rapport.NomRapport = "Tarifs";
        rapport.SourceRapport = source;
        rapport.CheminPDFForce = pdf;
        ImprimerRapport(rapport);
        EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("/").toStdString();
        const QString info = run("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression("Page size: +" + QRegularExpression::escape(c.pageSize))))
            << c.paper << "\n"
            << info.toStdString();
        EXPECT_TRUE(pdfText().contains("Porte d'entree")) << c.paper;
    }
}

TEST_F(ReportTemplates, defaultTemplateFirstUnlessSkipped)
{
    write("KAV.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    write("tarifs.xml", "<reports>" + report("Tarifs", "Nom du fichier") + "</reports>");
    job.NomRapport = "Tarifs";
    ImprimerRapport(job);
    EXPECT_TRUE(pdfText().contains("Désignation"));

    SansModeleDefaut = true;
    job.NomRapport = "Tarifs";
    job.CheminPDFForce = pdf; // each job ends its forced PDF
    job.SourceRapport = source;
    ImprimerRapport(job);
    const QString text = pdfText();
    EXPECT_TRUE(text.contains("Nom du fichier") && !text.contains("TRADUIT")) << text.toStdString();
}

TEST_F(ReportTemplates, missingNameReportOrQueryIsSaid)
{
    ImprimerRapport(job);
    EXPECT_EQ(messageTexts(), QStringList{"Report = ''!"});

    messages.clear();
    write("KAV.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    job.NomRapport = "Stock";
    ImprimerRapport(job);
    EXPECT_EQ(messageTexts(), QStringList{"Report not found ! Stock"});
    EXPECT_TRUE(job.NomRapport.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A query the source refuses: said, the document still ended.
    messages.clear();
    write("KAV.xml", "<reports><report name=\"Faux\"><query>SELECT x FROM tbl_Absente</query>"
                     "<field caption=\"X\" column=\"x\"/></report></reports>");
    job.NomRapport = "Faux";
    ImprimerRapport(job);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("Faux : ")) << messages[0].text.toStdString();
    EXPECT_EQ(framework::CompteurSablier, 0);
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

// A template that was found but malformed (no query, wrong field count,
// truncated, a DOCTYPE, nested without end) was told as "Report not found"
// with no word on the file or the fault.
TEST_F(ReportTemplates, malformedTemplateIsSaidWithItsFileAndFault)
{
    QString many;
    for (int i = 0; i < MaxColonnesTableau + 1; ++i)
        many += "<field caption=\"C\" column=\"tNom\"/>";
    const QString ok = "<query>SELECT tNom FROM tbl_Tarifs</query><field column=\"tNom\"/>";
    const struct {
        const char *what;
        QString xml;
        QString fault;
    } cases[] = {
        {"no query", "<reports><report name=\"R\"><field column=\"tNom\"/></report></reports>", "no query"},
        {"no field", "<reports><report name=\"R\"><query>SELECT 1</query></report></reports>", "0 fields (1 to 20)"},
        {"too many fields", "<reports><report name=\"R\"><query>SELECT 1</query>" + many + "</report></reports>",
         "21 fields (1 to 20)"},
        {"field without column",
         "<reports><report name=\"R\"><query>SELECT 1</query><field caption=\"A\"/>"
         "</report></reports>",
         "field 1 has no column"},
        {"truncated", "<reports><report name=\"R\">" + ok, "ligne "},
        {"DOCTYPE", "<!DOCTYPE reports [<!ENTITY x \"y\">]><reports><report name=\"R\">" + ok + "</report></reports>",
         "DOCTYPE refusé"},
        {"nested",
         QString("<a>").repeated(5000) + "<report name=\"R\">" + ok + "</report>" + QString("</a>").repeated(5000),
         "nested deeper than"},
    };
    for (const auto &c : cases) {
        write("KAV.xml", "<reports/>");
        write("modele.xml", c.xml);
        job.NomRapport = "R";
        messages.clear();
        ImprimerRapport(job);
        ASSERT_EQ(messages.size(), 1) << c.what;
        EXPECT_TRUE(messages[0].text.startsWith("Report not found ! R\nmodele.xml: "))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(c.fault)) << c.what << ": " << messages[0].text.toStdString();
    }
}

// The source is opened read-only, yet "VACUUM INTO" wrote a full copy of it
// and ATTACH created a file; two statements were told as "not an error".
TEST_F(ReportTemplates, queryMayOnlyReadAndHoldOneStatement)
{
    const QString copy = fx.dir() + "copie.db";
    const struct {
        QString query;
        QString fault;
    } cases[] = {
        {"VACUUM INTO '" + copy + "'", "the query may only read (VACUUM refused)"},
        {"ATTACH '" + copy + "' AS x", "the query may only read (ATTACH " + copy + " refused)"},
        {"PRAGMA journal_mode=DELETE", "the query uses pragma journal_mode, which reports do not allow"},
        {"DELETE FROM tbl_Tarifs", "the query may only read (DELETE tbl_Tarifs refused)"},
        {"INSERT INTO tbl_Tarifs (IdTarif, PtrIdVersion) VALUES (9, 1)",
         "the query may only read (INSERT tbl_Tarifs refused)"},
        {"SELECT tNom FROM tbl_Tarifs; DELETE FROM tbl_Tarifs", "the query holds more than one statement"},
        {"SELECT tNom FROM tbl_Tarifs; SELECT 1", "the query holds more than one statement"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(print(c.query), QStringList{"R : " + c.fault}) << c.query.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy)) << c.query.toStdString();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << "the document is still ended";
    }
    auto db = platform::JetDatabase::openFile(source, true, nullptr);
    ASSERT_TRUE(db);
    auto q = db->run("SELECT COUNT(*) FROM tbl_Tarifs");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);

    // A trailing ";" and a comment are not a second statement.
    EXPECT_TRUE(print("SELECT tNom FROM tbl_Tarifs ORDER BY IdTarif; -- fin").isEmpty());
    EXPECT_TRUE(pdfText().contains("Chassis oscillo"));
}

// An endless recursive query grew without bound (4.4 GB in 30 s).
TEST_F(ReportTemplates, rowsOfAReportAreBounded)
{
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(print("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS tNom FROM n"),
              QStringList{"R : the query gives more than 50000 rows; the report is not printed"});
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_TRUE(QFileInfo::exists(pdf));

    // Filtered, the same query yields no row for the bound to stop: it ran
    // without end. (Sorted, it is stopped by the engine's memory bound.)
    DureeMaxRapportMs = 1500;
    t.restart();
    EXPECT_EQ(print("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                    "SELECT i AS tNom FROM n WHERE i < 0"),
              QStringList{"R : reading and laying out the report take longer than 1.5 s; the report is not printed"});
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(QFileInfo::exists(pdf));

    // The limit runs from the opening of each report's source.
    EXPECT_TRUE(print("SELECT tNom FROM tbl_Tarifs ORDER BY IdTarif").isEmpty());
    EXPECT_TRUE(pdfText().contains("Chassis oscillo"));
}

// Sorting an endless series by large values wrote gigabytes of the
// engine's temporary files within the time limit: the sort, held in memory
// under the engine's bound, is refused instead, and the temporary folder
// takes nothing.
TEST_F(ReportTemplates, sortsOfAReportStayInBoundedMemory)
{
    // A time limit far off: the memory bound must be what stops the sort,
    // however slow the build (a sanitized one takes seconds to reach it).
    DureeMaxRapportMs = 120000;
    QElapsedTimer t;
    t.start();
    TemporaryFilesWatch watch;
    EXPECT_EQ(print("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                    "SELECT i AS tNom FROM n ORDER BY randomblob(1000000)"),
              QStringList{"R : the query needs more than 128 MB of memory to sort, group or keep its temporary "
                          "tables; the report is not printed"});
    EXPECT_LT(watch.stop(), 1 << 20) << "bytes held in the temporary folder";
    EXPECT_LT(t.elapsed(), 120000);
    EXPECT_TRUE(QDir(engineTemporaryFolder).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pdf)) << "the document is still ended";

    // A temporary table within the bound (20 MB of distinct values) prints.
    EXPECT_TRUE(print("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                      "SELECT tNom FROM tbl_Tarifs WHERE (SELECT count(*) FROM (SELECT DISTINCT randomblob(1000) "
                      "FROM n)) = 20000")
                    .isEmpty());
    EXPECT_TRUE(pdfText().contains("Chassis oscillo"));
}

// Queries that only read were refused as if they wrote ("UPDATE
// sqlite_master refused" for any table-valued function) or failed with a
// syntax error (a pragma statement), while fts3_tokenizer printed the
// address of the engine's tokenizer.
TEST_F(ReportTemplates, readingQueriesRunOrAreRefusedWithTheirReason)
{
    const struct {
        QString query;
        QString fault; // "": printed
    } cases[] = {
        {"SELECT user_version AS tNom FROM pragma_user_version",
         "the query uses pragma user_version, which reports do not allow"},
        {"PRAGMA table_info(tbl_Tarifs)", "the query uses pragma table_info, which reports do not allow"},
        {"SELECT name AS tNom FROM pragma_table_info('tbl_Tarifs')",
         "the query uses pragma table_info, which reports do not allow"},
        {"SELECT hex(fts3_tokenizer('simple')) AS tNom",
         "the query calls fts3_tokenizer, which acts on the database engine; reports do not allow it"},
        {"SELECT load_extension('libx') AS tNom",
         "the query calls load_extension, which acts on the database engine; reports do not allow it"},
        {"EXPLAIN SELECT tNom FROM tbl_Tarifs",
         "the query explains a statement instead of running it, which reports do not allow"},
        {"SELECT value AS tNom FROM json_each('[\"Chassis oscillo\"]')", ""},
        {"SELECT tNom FROM tbl_Tarifs WHERE tNom IN (SELECT value FROM json_each('[\"Chassis oscillo\"]'))", ""},
    };
    for (const auto &c : cases) {
        const QStringList said = print(c.query);
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << c.query.toStdString() << ": " << said.join("/").toStdString();
            EXPECT_TRUE(pdfText().contains("Chassis oscillo")) << c.query.toStdString();
        } else {
            EXPECT_EQ(said, QStringList{"R : " + c.fault}) << c.query.toStdString();
            EXPECT_TRUE(QFileInfo::exists(pdf)) << "the document is still ended";
        }
    }
}

// Twelve rows of 100 MB values ran three minutes past the time limit and
// took 7.6 GB: values and their total had no bound.
TEST_F(ReportTemplates, bytesOfAReportAreBounded)
{
    const auto rows = [](int n) {
        return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
    };
    QElapsedTimer t;
    t.start();
    // The bounds as they stand: 1 MB a value or a row, 16 MB in all.
    EXPECT_EQ(
        print(rows(12) + "SELECT randomblob(100000000) AS tNom FROM n"),
        QStringList{"R : a value of the query (or a row it sorts) is larger than 1 MB; the report is not printed"});
    EXPECT_EQ(print(rows(17) + "SELECT hex(zeroblob(524288)) AS tNom FROM n"),
              QStringList{"R : the query gives more than 16 MB of values; the report is not printed"});
    EXPECT_LT(t.elapsed(), 10000);

    OctetsMaxValeurRapport = 1000;
    OctetsMaxRapport = 5000;
    const QString two = "<field column=\"tNom\"/><field column=\"b\"/>";
    const struct {
        QString query;
        QString fields;
        QString fault; // "": printed
    } cases[] = {
        {"SELECT hex(zeroblob(501)) AS tNom", "",
         "a value of the query (or a row it sorts) is larger than 1000 bytes; the report is not printed"},
        // Made inside the engine and never given: refused all the same.
        {"SELECT length(hex(zeroblob(501))) AS tNom", "",
         "a value of the query (or a row it sorts) is larger than 1000 bytes; the report is not printed"},
        {"SELECT hex(zeroblob(300)) AS tNom, hex(zeroblob(300)) AS b", two,
         "a row of the report is larger than 1000 bytes; the report is not printed"},
        {rows(12) + "SELECT hex(zeroblob(250)) AS tNom FROM n", "",
         "the query gives more than 5000 bytes of values; the report is not printed"},
        // Texts count in UTF-8: 12 values of 300 characters, 600 bytes.
        {rows(12) + "SELECT replace(hex(zeroblob(150)), '0', 'é') AS tNom FROM n", "",
         "the query gives more than 5000 bytes of values; the report is not printed"},
        {rows(12) + "SELECT hex(zeroblob(100)) AS tNom, hex(zeroblob(100)) AS b FROM n", two, ""},
        // A column the report does not print costs nothing.
        {rows(12) + "SELECT 'Chassis oscillo' AS tNom, hex(zeroblob(450)) AS b FROM n", "", ""},
    };
    for (const auto &c : cases) {
        const QStringList said = c.fields.isEmpty() ? print(c.query) : print(c.query, c.fields);
        EXPECT_EQ(said, c.fault.isEmpty() ? QStringList() : QStringList{"R : " + c.fault}) << c.query.toStdString();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << "the document is still ended";
        if (!c.fault.isEmpty()) {
            EXPECT_TRUE(pdfText().trimmed().isEmpty()) << "a refused report prints nothing";
        }
    }
}

// The time limit stopped the query only: rows read at once then took as
// long as they took to lay out (here some seconds). Measured as a
// difference rather than against the clock, which a loaded machine slows:
// a report stopped by its limit ends later by about as much as the limit
// is longer, where one laid out whole would end at the same time.
TEST_F(ReportTemplates, timeLimitCoversTheLayingOut)
{
    const QString query = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                          "SELECT 'Ligne ' || i || replace(hex(zeroblob(200)), '0000', ' mot') AS tNom FROM n";
    const auto duree = [&](int limite) {
        DureeMaxRapportMs = limite;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(print(query), QStringList{"R : reading and laying out the report take longer than " +
                                            QString::number(limite / 1000.0) + " s; the report is not printed"});
        EXPECT_FALSE(pdfText().contains("Ligne")) << "a report out of time prints nothing";
        return t.elapsed();
    };
    const qint64 courte = duree(300), longue = duree(900);
    EXPECT_GT(longue - courte, 300) << courte << " ms with a limit of 0.3 s, " << longue << " ms with 0.9 s";
}

// No rows printed a blank page without captions, and columns past the page
// edge vanished without a word.
TEST_F(ReportTemplates, captionsWithoutRowsAndColumnsPastThePageAreSaid)
{
    EXPECT_TRUE(print("SELECT tNom, oType FROM tbl_Tarifs WHERE IdTarif < 0",
                      "<field caption=\"Article\" column=\"tNom\" width=\"3000\"/>"
                      "<field caption=\"Genre\" column=\"oType\"/>")
                    .isEmpty());
    QList<QPair<QString, double>> w = words();
    ASSERT_EQ(w.size(), 2) << pdfText().toStdString();
    EXPECT_EQ(w[0].first, "Article");
    EXPECT_EQ(w[1].first, "Genre");
    // Side by side, the second 3000 twips (150 pt) right of the first.
    EXPECT_NEAR(w[1].second - w[0].second, 150, 2);

    // A4 less the report's margins of 1.5 cm leaves 10205 twips.
    EXPECT_EQ(
        print("SELECT tNom, oType, IdTarif FROM tbl_Tarifs ORDER BY IdTarif",
              "<field caption=\"Article\" column=\"tNom\" width=\"6000\"/>"
              "<field caption=\"Genre\" column=\"oType\" width=\"3000\"/>"
              "<field caption=\"Large\" column=\"IdTarif\" width=\"3000\"/>"
              "<field column=\"IdTarif\"/>"),
        QStringList{"R : columns \"Large\", \"IdTarif\" do not fit the page width (10205 twips) and are left out"});
    const QString text = pdfText();
    EXPECT_TRUE(text.contains("Genre") && text.contains("Porte d'entree")) << text.toStdString();
    EXPECT_FALSE(text.contains("Large"));
}

// The job did not empty job.SourceRapport, so a later report without a source
// read the database of the one before.
TEST_F(ReportTemplates, endOfJobForgetsTheSource)
{
    EXPECT_TRUE(print("SELECT tNom FROM tbl_Tarifs").isEmpty());
    EXPECT_TRUE(job.SourceRapport.isEmpty());
    EXPECT_TRUE(job.NomRapport.isEmpty());

    write("KAV.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    job.NomRapport = "Tarifs";
    job.CheminPDFForce = pdf;
    messages.clear();
    ImprimerRapport(job);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("Tarifs : ")) << messages[0].text.toStdString();
    EXPECT_FALSE(pdfText().contains("Chassis oscillo"));
}

// The top of what an operation draws, in twips.
double topOf(const platform::DrawOp &op)
{
    return std::visit(
        [](const auto &o) -> double {
            using Op = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<Op, platform::TextOp>)
                return o.origin.y();
            else if constexpr (std::is_same_v<Op, platform::LineOp>)
                return qMin(o.line.y1(), o.line.y2());
            else if constexpr (std::is_same_v<Op, platform::PolyOp>)
                return o.points.boundingRect().top();
            else
                return o.rect.top();
        },
        op);
}

// Report pages carried the suite's logo a centimetre above their margin.
// A report has no page furniture; a job after it has its own again.
TEST_F(ReportTemplates, reportPagesCarryNoPageFurniture)
{
    ASSERT_TRUE(print("SELECT tNom FROM tbl_Tarifs").isEmpty());
    const QList<platform::PrintPage> pages = job.ControleImpression.pages();
    ASSERT_FALSE(pages.isEmpty());
    for (const platform::PrintPage &page : pages) {
        EXPECT_TRUE(opsOf<platform::PictureOp>(page).isEmpty()) << "no logo";
        for (const platform::DrawOp &op : page.ops)
            EXPECT_GE(topOf(op), 1.5 * 567 - 0.5) << "nothing above the report's top margin";
        for (const platform::TextOp &t : opsOf<platform::TextOp>(page))
            EXPECT_FALSE(t.text.startsWith("Page")) << "no page number";
    }

    PrintJob dossier;
    jobState(dossier);
    dossier.CheminPDFForce = fx.dir() + "PDF/dossier.pdf";
    DebuterDocument(dossier);
    EXPECT_EQ(opsOf<platform::PictureOp>(dossier.ControleImpression.pages()[0]).size(), 1);
    EXPECT_TRUE(TerminerDocument(dossier));
}

} // namespace

int main(int argc, char **argv)
{
    // Before the engine first looks for its temporary folder.
    QTemporaryDir temporaryFolder;
    engineTemporaryFolder = temporaryFolder.path();
    qputenv("SQLITE_TMPDIR", QFile::encodeName(engineTemporaryFolder));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
