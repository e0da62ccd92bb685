// The item sections end to end: foliopress started through noxparent on the
// demo installation, every item's details, labour, messages, components,
// fillings and price synthesis read back from the PDF with pdftotext, and
// the price switch taking its section and the detail prices away.
#include "platform/os/tests/MemoryProbe.h"
#include "platform/os/tests/QtPrinters.h"
#include "support/ParentRun.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using parentrun::kParent;

const char *const kEveryView[] = {"VueDessin",    "VueVE",       "VueDescription", "VuePrix", "VueTarifs",
                                  "VueRemarques", "VueEnsemble", "VueComposants",  "VueMO",   "VueUsinage",
                                  "VueInfos",     "VueMessage",  "VueArticles"};

// One demo installation for the whole file.
class DossierSections : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_root = s_dir->path() + QStringLiteral("/inst/");
        ASSERT_NO_FATAL_FAILURE(parentrun::layOutDemo(s_root));
        s_tmp = parentrun::temporaryFolder(s_root);
        ASSERT_FALSE(s_tmp.isEmpty());
    }
    static void TearDownTestSuite() { delete s_dir; }

    // How long and how much memory one dossier may take.
    struct Limits {
        int milliseconds;
        rlim_t bytes; // 0: no limit
    };

    // Runs the whole project's dossier (or the items `sets` choose) with the
    // switches given on; returns the text of each page.
    static QStringList dossier(const QStringList &views, QString *messages = nullptr, const QStringList &sets = {},
                               const Limits &limits = Limits{120000, 0})
    {
        const QString pdf = s_dir->path() + QStringLiteral("/sections.pdf");
        QFile::remove(pdf);
        QStringList args{QStringLiteral("--tmp"),     s_tmp,
                         QStringLiteral("--section"), QStringLiteral("Foliopress"),
                         QStringLiteral("--set"),     QStringLiteral("IdDossier=1"),
                         QStringLiteral("--set"),     QStringLiteral("NomPDF_Force=") + pdf};
        for (const QString &view : views)
            args << QStringLiteral("--set") << view + QStringLiteral("=-1");
        for (const QString &set : sets)
            args << QStringLiteral("--set") << set;
        args << s_root + QStringLiteral("foliopress");
        const parentrun::Outcome run =
            parentrun::run(args, parentrun::environment(), limits.milliseconds, limits.bytes);
        EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
        if (messages)
            *messages = run.messages;
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished(60000);
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        for (QString &page : pages)
            page.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
        return pages;
    }

    // Runs `sql` on the database file `file`.
    static void changer(const QString &file, const QString &sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("change"));
    }

    // The pages of each item block: from the page whose strip names the item
    // to the next item's first page.
    static QList<QString> blocks(const QStringList &pages)
    {
        QList<QString> out;
        const QRegularExpression strip(QStringLiteral("Villa Les Tilleuls (\\S+) "));
        QString previous;
        for (int p = 1; p < pages.size(); ++p) {
            const QString item = strip.match(pages[p]).captured(1);
            if (item != previous || out.isEmpty())
                out << QString();
            out.last() += pages[p];
            previous = item;
        }
        return out;
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString s_root, s_tmp;
};

TEST_F(DossierSections, EveryItemShowsItsSectionsWithTheirValues)
{
    QStringList views;
    for (const char *view : kEveryView)
        views << QLatin1String(view);
    const QStringList pages = dossier(views);
    const QList<QString> items = blocks(pages);
    ASSERT_EQ(items.size(), 9) << pages.join("\n----\n").toStdString();
    for (int i = 0; i < items.size(); ++i) {
        const QString &block = items[i];
        for (const char *title :
             {"Details Ensembles", "Details Tarifs", "Details Remarques", "Details Articles", "MainOeuvre", "Messages",
              "Dormant", "Profiles", "Renforts", "Joints", "Accessoires", "Synthese des prix", "Total avec MO"})
            EXPECT_TRUE(block.contains(QLatin1String(title))) << "item " << i + 1 << ": " << title;
        // F6 and C1 are glazed on site: no fillings.
        EXPECT_EQ(block.contains(QLatin1String("Remplissages")), i + 1 < 8) << "item " << i + 1;
        EXPECT_TRUE(block.contains(QStringLiteral("POIG-01 Poignée de fenêtre"))) << i + 1;
        EXPECT_TRUE(block.contains(QStringLiteral("Débit"))) << i + 1;
        EXPECT_TRUE(block.contains(QLatin1String("JNT-EPDM"))) << i + 1;
    }
    // F1 Séjour, 1400 x 1250, two leaves: labour 5 + 12 + 12 + 6 + 4 units,
    // the frame gaskets 5.30 m + 5.02 m, glass of both leaves in one row,
    // machining under its sash, glazing beads in structures of their own.
    const QString &f1 = items[0];
    EXPECT_TRUE(f1.contains(QLatin1String("Vitrage 4.00\n 40.00"))) << f1.toStdString();
    EXPECT_TRUE(f1.contains(QLatin1String("JNT-EPDM Joint EPDM noir 1 10.32 M")));
    EXPECT_TRUE(f1.contains(QLatin1String("VIT-4164 518 998 0.52 2")));
    EXPECT_TRUE(f1.contains(QStringLiteral("Perçage poignée 1050")));
    EXPECT_TRUE(f1.contains(QLatin1String("Parclose 10")));
    // PF1 Terrasse carries a shutter; F5 an imposed fitting price.
    EXPECT_TRUE(items[5].contains(QLatin1String("Volet "))) << items[5].toStdString();
    EXPECT_TRUE(items[4].contains(QRegularExpression(QStringLiteral("MO POSE [0-9.,]+ [0-9.,]+ [0-9.,]+ 150.00"))));
    const int n = int(pages.size());
    for (int p = 1; p <= n; ++p)
        EXPECT_TRUE(pages[p - 1].contains(QStringLiteral("Page %1 de %2").arg(p).arg(n))) << p;
}

TEST_F(DossierSections, ItemSheetShowsCharacteristicsRemarksAndDescription)
{
    const QStringList pages = dossier({"VueDessin", "VueDescription", "VueVE", "VueInfos"});
    const QList<QString> items = blocks(pages);
    ASSERT_EQ(items.size(), 9) << pages.join("\n----\n").toStdString();
    // Sizes and remarks as the project database holds them.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("itemsheet"));
        db.setDatabaseName(s_root + QStringLiteral("DATA/SaiNOX.MDB"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(QStringLiteral("SELECT iIdElevation, sLargeur, sHauteur, mRemarques FROM tbl_Elevation "
                                   "WHERE iIdElevation < 10000 ORDER BY iOrdre"),
                    db);
        for (int i = 0; q.next(); ++i) {
            ASSERT_LT(i, items.size());
            const QString &block = items[i];
            EXPECT_TRUE(block.contains(QStringLiteral("Largeur ") + QString::number(q.value(1).toInt()))) << i + 1;
            EXPECT_TRUE(block.contains(QStringLiteral("Hauteur ") + QString::number(q.value(2).toInt()))) << i + 1;
            // Every word of the remark, in its order (a long one wraps).
            const QStringList mots =
                q.value(3).toString().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            const QStringList texte = block.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            qsizetype k = 0;
            for (const QString &mot : texte)
                if (k < mots.size() && mot == mots[k])
                    ++k;
            EXPECT_EQ(k, mots.size()) << i + 1 << ": " << (k < mots.size() ? mots[k].toStdString() : "");
            // pdftotext may join a right-aligned label to its value.
            for (const char *label : {"Service", "Gamme PVC 70", "Version Tarif Tarif 2024", "Poignée sécurisée"})
                EXPECT_TRUE(QString(block).remove(QLatin1Char(' ')).contains(QString::fromUtf8(label).remove(' ')))
                    << i + 1 << ": " << label;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("itemsheet"));
    // F1 Séjour's two identical tilt-and-turn elements are condensed.
    EXPECT_TRUE(items[0].contains(QStringLiteral("3 - 4. Ouv:OB1"))) << items[0].toStdString();
    EXPECT_TRUE(items[0].contains(QStringLiteral("Allège vitrée feuilletée.")));
    // F2 Cuisine's inside sash decor is a negative id: its short text alone;
    // the others show their colour names.
    EXPECT_TRUE(items[1].contains(QStringLiteral("Decor Ouvrant Int Chêne"))) << items[1].toStdString();
    EXPECT_FALSE(items[1].contains(QStringLiteral("Decor Ouvrant Int Chêne [")));
    EXPECT_TRUE(items[1].contains(QStringLiteral("Decor Ouvrant Ext Blanc [Blanc signalisation]")));
    EXPECT_TRUE(items[0].contains(QStringLiteral("[Gris anthracite]")));
    // Dates keep their time of day; the trickle vent shows its user variables;
    // the lines before the first element get no "0." header.
    EXPECT_TRUE(items[0].contains(QStringLiteral("16:30"))) << items[0].toStdString();
    EXPECT_TRUE(items[0].contains(QStringLiteral("Longueur grille = 1150.0")));
    EXPECT_TRUE(items[0].contains(QStringLiteral("Débit d'air m3/h = 45.0")));
    for (const QString &block : items)
        EXPECT_FALSE(block.contains(QRegularExpression(QStringLiteral("(^|\\s)0(-\\d+)?\\. "))) ||
                     block.contains(QStringLiteral("? ? ?")));
}

TEST_F(DossierSections, PriceSwitchTakesThePricesAwayAndThePagesFollow)
{
    QStringList views;
    for (const char *view : kEveryView)
        views << QLatin1String(view);
    const QStringList with = dossier(views);
    views.removeAll(QStringLiteral("VuePrix"));
    views.removeAll(QStringLiteral("VueTarifs"));
    views.removeAll(QStringLiteral("VueRemarques"));
    const QStringList without = dossier(views);
    const QString all = without.join(QLatin1Char('\n'));
    for (const char *gone : {"Synthese des prix", "Total avec MO", "Prix Revient", "Details Tarifs", "Prix Achat"})
        EXPECT_FALSE(all.contains(QLatin1String(gone))) << gone;
    EXPECT_LT(without.size(), with.size());
    const int n = int(without.size());
    for (int p = 1; p <= n; ++p)
        EXPECT_TRUE(without[p - 1].contains(QStringLiteral("Page %1 de %2").arg(p).arg(n))) << p;
    // Nothing of the sections without their switches.
    const QStringList bare = dossier({});
    const QString none = bare.join(QLatin1Char('\n'));
    for (const char *gone : {"Details", "MainOeuvre", "Messages", "Profiles", "Remplissages", "Synthese"})
        EXPECT_FALSE(none.contains(QLatin1String(gone))) << gone;
}

// Words of a PDF as pdftotext -bbox gives them, in points, by page.
struct Word {
    QString text;
    QRectF box;
};
struct PageWords {
    QSizeF size;
    QList<Word> words;
};

QList<PageWords> wordsOf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression item(QStringLiteral(
        R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    QList<PageWords> pages;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages << PageWords{QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}};
        } else if (!pages.isEmpty()) {
            pages.last().words << Word{m.captured(7),
                                       QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                              QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()))};
        }
    }
    return pages;
}

// The demo dossier with every switch on, looked at as a reader would: no text
// printed over another, none over the footer or off the paper; the price
// synthesis and labour figures of every item as the databases hold them; the
// frame glazed on site (no fillings) keeping its synthesis in its own grid.
TEST_F(DossierSections, DemoDossierKeepsEveryTextApartAndPrintsTheDatabasesFigures)
{
    QStringList views;
    for (const char *view : kEveryView)
        views << QLatin1String(view);
    const QStringList pages = dossier(views);
    const QList<QString> items = blocks(pages);
    ASSERT_EQ(items.size(), 9);

    const QList<PageWords> boxes = wordsOf(s_dir->path() + QStringLiteral("/sections.pdf"));
    ASSERT_EQ(boxes.size(), pages.size());
    static const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (int p = 0; p < boxes.size(); ++p) {
        const QList<Word> &words = boxes[p].words;
        // The footer starts with the date of the page set-up, at the bottom.
        double footer = 0;
        for (const Word &w : words)
            if (date.match(w.text).hasMatch())
                footer = qMax(footer, w.box.top());
        ASSERT_GT(footer, boxes[p].size.height() / 2) << "page " << p + 1;
        double strip = 0;
        for (const Word &w : words)
            if (w.text == QLatin1String("Villa"))
                strip = w.box.bottom();
        const QRectF dessin(0, strip, 310, 270);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const Word &a = words[i];
            EXPECT_TRUE(QRectF(QPointF(0, 0), boxes[p].size).contains(a.box))
                << "page " << p + 1 << ": " << a.text.toStdString() << " off the paper";
            EXPECT_TRUE(a.box.top() >= footer - 0.5 || a.box.bottom() <= footer - 2)
                << "page " << p + 1 << ": " << a.text.toStdString() << " over the footer";
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                // The item drawing's own texts (9 cm box at the top left,
                // drawn by the drawing library) are not this section's.
                if (dessin.contains(a.box) && dessin.contains(words[j].box))
                    continue;
                const QRectF both = a.box & words[j].box;
                EXPECT_FALSE(both.width() > 1 && both.height() > 1)
                    << "page " << p + 1 << ": " << a.text.toStdString() << " over " << words[j].text.toStdString();
            }
        }
    }

    QSqlDatabase sai = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("figures-sai"));
    sai.setDatabaseName(s_root + QStringLiteral("DATA/SaiNOX.MDB"));
    ASSERT_TRUE(sai.open());
    QSqlDatabase fab = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("figures-fab"));
    fab.setDatabaseName(s_tmp + QStringLiteral("FabTMP.MDB"));
    ASSERT_TRUE(fab.open());
    // Ten-thousandths (or hundredths) as "#,#0.00", rounded half away from zero.
    const auto montant = [](qint64 units, qint64 per) {
        const qint64 cents = (units * 100 + per / 2) / per;
        return QLocale(QLocale::English).toString(cents / 100) +
               QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    };
    // Cost, sale and computed sums of families, in ten-thousandths as stored.
    const auto somme = [&](int item, const QStringList &familles) {
        QStringList out;
        for (const char *kind : {"Brut", "Vente", "Calcule"}) {
            QStringList terms;
            for (const QString &f : familles)
                terms << QStringLiteral("ROUND(IFNULL(curPrix%1%2, 0) * 10000)").arg(QLatin1String(kind), f);
            QSqlQuery q(sai);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM tbl_Elevation_Prix WHERE iPtrIdElevation = %2")
                                   .arg(terms.join(QStringLiteral(" + ")))
                                   .arg(item)));
            EXPECT_TRUE(q.next());
            out << montant(q.value(0).toLongLong(), 10000);
        }
        return out.join(QLatin1Char(' '));
    };
    const QStringList sansMO = {QStringLiteral("Profils"),      QStringLiteral("Renforts"),
                                QStringLiteral("Joints"),       QStringLiteral("Accessoires"),
                                QStringLiteral("Remplissages"), QStringLiteral("SupAlu")};
    const QStringList mo = {QStringLiteral("MOFabrication"), QStringLiteral("MOPose"), QStringLiteral("MOposeRemp"),
                            QStringLiteral("Volet")};
    for (int item = 1; item <= 9; ++item) {
        const QString &block = items[item - 1];
        SCOPED_TRACE(item);
        EXPECT_TRUE(block.contains(QStringLiteral("Total sans MO ") + somme(item, sansMO))) << block.toStdString();
        EXPECT_TRUE(block.contains(QStringLiteral("Total avec MO ") + somme(item, sansMO + mo)));
        EXPECT_TRUE(block.contains(QStringLiteral("Profiles ") + somme(item, {QStringLiteral("Profils")})));
        QSqlQuery q(fab);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT SUM(ROUND(sUniteMO * 100)) FROM tbl_FabMO "
                                          "WHERE oTypeRecord = 0 AND iPtrIdElevation = %1")
                               .arg(item)));
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(block.contains(QStringLiteral("\n ") + montant(q.value(0).toLongLong(), 100) + QLatin1Char('\n')))
            << "labour total";
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT COUNT(*) FROM tbl_FabRemplissage WHERE iPtrIdElevation = %1").arg(item)));
        ASSERT_TRUE(q.next());
        const bool remplissages = q.value(0).toInt() > 0;
        EXPECT_EQ(block.contains(QStringLiteral("\nRemplissages\n")), remplissages);
        // Whatever the components left open, the synthesis has its caption row.
        EXPECT_TRUE(block.contains(QStringLiteral("Prix Revient"))) << block.toStdString();
    }
    sai.close();
    fab.close();
    sai = fab = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("figures-sai"));
    QSqlDatabase::removeDatabase(QStringLiteral("figures-fab"));
}

// Stored numbers that are not finite printed raw: a length of +Inf gave
// "inf" in the component rows (rows of two lengths merged), a quantity 'NaN'
// "NaN" in the page strip, a sale price '-Infinity' 0.00; nothing was said.
// Each prints the marker and is named with its item, column and row.
TEST_F(DossierSections, StoredNumbersThatAreNotFinitePrintTheMarkerAndAreNamed)
{
    const QString sai = s_root + QStringLiteral("DATA/SaiNOX.MDB"), fab = s_tmp + QStringLiteral("FabTMP.MDB");
    for (const QString &file : {sai, fab}) {
        QFile::remove(file + QStringLiteral(".bak"));
        ASSERT_TRUE(QFile::copy(file, file + QStringLiteral(".bak")));
    }
    changer(fab, QStringLiteral("UPDATE tbl_FabComposant SET sLongueurHT = 9e999 WHERE iPtrIdElevation = 1"));
    changer(sai, QStringLiteral("UPDATE tbl_Elevation SET iQuantite = 'NaN' WHERE iIdElevation = 2"));
    changer(sai, QStringLiteral(
                     "UPDATE tbl_Elevation_Prix SET curPrixVenteProfils = '-Infinity' WHERE iPtrIdElevation = 1"));
    QString messages;
    const QStringList pages = dossier({QStringLiteral("VueComposants"), QStringLiteral("VuePrix")}, &messages);
    for (const QString &file : {sai, fab}) {
        QFile::remove(file);
        QFile::rename(file + QStringLiteral(".bak"), file);
    }
    const QList<QString> items = blocks(pages);
    ASSERT_EQ(items.size(), 9);
    static const QRegularExpression brut(QStringLiteral("\\b(-?inf|nan)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(pages.join(QLatin1Char('\n')).contains(brut)) << pages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(items[0].contains(QLatin1String("****"))) << items[0].toStdString();
    EXPECT_TRUE(items[0].contains(QRegularExpression(QStringLiteral("Profiles [0-9.,]+ \\*\\*\\*\\* "))))
        << "the sale price, not 0.00";
    EXPECT_TRUE(items[1].contains(QLatin1String("****"))) << items[1].toStdString();
    for (const char *said : {"/ Dimension (****) : ", "/ Prix Vente (****) : Profiles", "/ Qte (****)"})
        EXPECT_TRUE(messages.contains(QLatin1String(said))) << said << "\n" << messages.toStdString();
}

// A filling whose stored width was 'NaN' never ended the print: its rows
// were grouped while their width equalled the first one's, which NaN never
// does, and the program added rows until memory ran out. With 'NaN' in any
// number column of the fabrication tables (but the keys that say whose rows
// they are), every view of an item ends in bounded time and memory, and no
// figure prints raw.
TEST_F(DossierSections, NaNInAnyFabricationNumberEndsTheDossierInBoundedTimeAndMemory)
{
    const QString fab = s_tmp + QStringLiteral("FabTMP.MDB"), copie = fab + QStringLiteral(".bak");
    QFile::remove(copie);
    ASSERT_TRUE(QFile::copy(fab, copie));
    QStringList colonnes; // "table.column"
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
        db.setDatabaseName(fab);
        ASSERT_TRUE(db.open());
        QSqlQuery tables(db), colonne(db);
        ASSERT_TRUE(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                               "name LIKE 'tbl_Fab%' ORDER BY name")));
        static const QStringList nombres{"BYTE", "SHORT", "LONG", "SINGLE", "DOUBLE", "CURRENCY", "BIT"};
        static const QStringList cles{"PtrIdProjet", "iPtrIdElevation", "PtrIdLot"};
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            ASSERT_TRUE(colonne.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
            while (colonne.next())
                if (nombres.contains(colonne.value(2).toString().toUpper()) &&
                    !cles.contains(colonne.value(1).toString()))
                    colonnes << table + QLatin1Char('.') + colonne.value(1).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("columns"));
    ASSERT_GE(colonnes.size(), 30) << colonnes.join(' ').toStdString();
    ASSERT_TRUE(colonnes.contains(QStringLiteral("tbl_FabRemplissage.sLargeur")));
    QStringList views;
    for (const char *view : kEveryView)
        views << QLatin1String(view);
    // An address-space limit leaves no room for the sanitizers' shadow memory.
    const Limits limites{60000 * memoryprobe::SanitizerFactor,
                         memoryprobe::SanitizerFactor > 1 ? rlim_t(0) : rlim_t(3) << 30};
    for (const QString &colonne : std::as_const(colonnes)) {
        SCOPED_TRACE(colonne.toStdString());
        QFile::remove(fab);
        ASSERT_TRUE(QFile::copy(copie, fab));
        const qsizetype point = colonne.indexOf(QLatin1Char('.'));
        changer(fab, QStringLiteral("UPDATE %1 SET %2 = 'NaN'").arg(colonne.left(point), colonne.mid(point + 1)));
        QString messages;
        const QStringList pages = dossier(views, &messages, {QStringLiteral("IdRepere=1")}, limites);
        ASSERT_FALSE(pages.isEmpty()) << messages.toStdString();
        static const QRegularExpression brut(QStringLiteral("\\b(-?inf|nan)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(pages.join(QLatin1Char('\n')).contains(brut)) << pages.join(QLatin1Char('\n')).toStdString();
    }
    QFile::remove(fab);
    QFile::rename(copie, fab);
}

// A fabrication database with a family this program does not know: the
// message, the end through the unload path (the parent's wait ends), no PDF.
TEST_F(DossierSections, UnknownComponentFamilyEndsTheRunWithoutADossier)
{
    const QString copy = s_tmp + QStringLiteral("FabTMP.bak");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(s_tmp + QStringLiteral("FabTMP.MDB"), copy));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
        db.setDatabaseName(s_tmp + QStringLiteral("FabTMP.MDB"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(
            query.exec(QStringLiteral("UPDATE tbl_FabComposant SET oTypeRefSoc = 6 WHERE iPtrIdElevation = 2")));
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("change"));
    const QString pdf = s_dir->path() + QStringLiteral("/sections.pdf");
    QProcess parent;
    parent.setProcessEnvironment(parentrun::environment());
    QFile::remove(pdf);
    parent.start(kParent, {QStringLiteral("--tmp"), s_tmp, QStringLiteral("--section"), QStringLiteral("Foliopress"),
                           QStringLiteral("--set"), QStringLiteral("IdDossier=1"), QStringLiteral("--set"),
                           QStringLiteral("VueComposants=-1"), QStringLiteral("--set"),
                           QStringLiteral("NomPDF_Force=") + pdf, s_root + QStringLiteral("foliopress")});
    ASSERT_TRUE(parent.waitForFinished(120000));
    const QString messages = QString::fromUtf8(parent.readAllStandardError());
    QFile::remove(s_tmp + QStringLiteral("FabTMP.MDB"));
    QFile::rename(copy, s_tmp + QStringLiteral("FabTMP.MDB"));
    EXPECT_EQ(parent.exitCode(), 1) << messages.toStdString();
    EXPECT_FALSE(messages.contains(QLatin1String("did not signal"))) << "the child signalled its end";
    EXPECT_TRUE(messages.contains(QLatin1String("TypeRS not found !"))) << messages.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
