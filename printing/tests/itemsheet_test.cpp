// The item sheet composed in process on small fixture databases: the
// characteristics filled two pairs a row, their placement around a drawing
// of a given width, signed decors, the description's elements with and
// without condensing, and the description list's columns and length.
#include "support/PrintFixture.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/data/kav_DATA.h"
#include "platform/db/JetDatabase.h"
#include "printing/dossier/DossierArchive.h"
#include "printing/dossier/DossierArchiveSections.h"
#include "printing/dossier/DossierFiche.h"
#include "printing/dossier/ItemCharacteristics.h"
#include "printing/dossier/ItemComponents.h"
#include "printing/dossier/ItemDescription.h"
#include "printing/dossier/SectionHelpers.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>
#include <optional>

using namespace printing;

namespace {

// Drives the item sheet's printing functions on small databases and checks what they return or
// draw. The fixture creates and opens the databases, and its helpers insert rows keyed by Projet
// and Repere. A test then calls a printing function and looks either at the returned lists or at
// the text and rectangle operations recorded in job.ControleImpression. The databases are reached
// through datalayer globals, so opening and releasing them in order matters. An open table has to
// be finished with TerminerTableau before its drawn cells are read.
constexpr int Projet = 1, Repere = 1;

class ItemSheet : public PrintFixture
{
protected:
    // Paths of the project, FabTmp and parameter databases. SetUp fills them, and the helpers
    // insert through the same paths that the global connections were opened on.
    QString sai, fab, par;

    static QVariantMap desc(const char *origine, int id, const QString &texte, int ligne = 0)
    {
        return {{"tOrigine", origine}, {"Id", id}, {"IdLigne", ligne}, {"oLangue", 1}, {"tDescription", texte}};
    }

    // The base fixture comes first because flags, fx and job are used right after it. If the
    // parameter database does not open, the ASSERT leaves SetUp early: googletest skips the test
    // body but still runs TearDown, so TearDown can meet a document that was not begun.
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetDossierArchive();
        flags.insert("E_Divers_SaisieFab_Int_Ext", 0);
        // Condensing is off by default, so a test that wants it sets this flag to -1 itself.
        flags.insert("E_Imp_FA_CondenserDescription", 0);
        sai = fx.create(schema::Kind::Projet);
        fab = fx.create(schema::Kind::FabTmp);
        par = fx.create(schema::Kind::Parametres);
        // These rows give readable texts to the ids used by the tests. A decor has two texts under
        // one id, "DC" and "DE": 7 gives Blanc and Lisse, 123 gives Chene and Plaxe.
        fx.insert(par, "tbl_DescId",
                  {desc("DC", 123, "Chene"), desc("DE", 123, "Plaxe"), desc("DC", 7, "Blanc"), desc("DE", 7, "Lisse"),
                   desc("OS", 201, "Ouvrant"), desc("@L", 9, "Joint gris", 1), desc("@L", 9, "Vitrage 4/16/4", 2),
                   desc("RS", 30, "Parclose 22 mm")});
        datalayer::CnProjet = framework::kavData().OpenConnection(sai, 2);
        datalayer::CnFabTmp = framework::kavData().OpenConnection(fab, 2);
        platform::DbError error;
        datalayer::DbParametres = platform::JetDatabase::openFile(par, true, &error);
        ASSERT_TRUE(datalayer::DbParametres);
        datalayer::desc_Reset();
        jobState();
        DebuterDocument(job);
    }

    // Releases in dependency order: the recordsets go before the connections are closed, and the
    // base fixture is torn down last. The globals outlive a test, so anything left set here would
    // be seen by the next one.
    void TearDown() override
    {
        datalayer::RsElevation.reset();
        datalayer::RsElevationPtBois.reset();
        datalayer::desc_Reset();
        datalayer::DbParametres.reset();
        framework::kavData().CloseConnection(datalayer::CnProjet);
        framework::kavData().CloseConnection(datalayer::CnFabTmp);
        resetDossierArchive();
        PrintFixture::TearDown();
    }

    // Inserts the tested item and opens it as the current elevation. The row must exist before
    // sai_OuvreElevation runs, and a true result counts as failure. The ASSERT returns from this
    // helper only, so the calling test goes on, already marked as failed.
    void item(const QVariantMap &fields)
    {
        QVariantMap row{{"lIdCompteur", 1}, {"PtrIdProjet", Projet}, {"iIdElevation", Repere},
                        {"oService", 1},    {"sLargeur", 1200.0},    {"sHauteur", 1350.0}};
        // Inserting a map replaces keys that are already present, so a test can override a default
        // such as sLargeur as well as add fields.
        row.insert(fields);
        fx.insert(sai, "tbl_Elevation", {row});
        ASSERT_FALSE(datalayer::sai_OuvreElevation(Projet, Repere, 0));
    }

    // A detail row of element `element`: a header ("O") or a text line ("F").
    void detail(const char *type, int element, int ligne)
    {
        fx.insert(sai, "tbl_Elevation_Details",
                  {{{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", Repere},
                    {"tType", type},
                    {"iIndice", element * 10 + ligne},
                    {"PtrIdDesc", QString(type) == "O" ? 300 : 9},
                    {"PtrIdLigne", QString(type) == "O" ? 201 : ligne},
                    {"iElement", element},
                    {"oSousElement", 0}}});
    }

    // Flattens the two parallel lists into one that can be compared in a single check, with a
    // leading "*" for bold. Only the first n entries are read, since n, not the list size, says
    // how many lines are in use.
    QStringList description()
    {
        QStringList lignes;
        QList<bool> gras;
        int n = 0;
        // The fourth flag stays false here; the rounding test passes true to get the bracketed
        // dimension in the header.
        ConstruitDescriptionElevation(Projet, Repere, 1, true, true, true, false, false, false, lignes, gras, n, 0);
        QStringList out;
        for (int k = 0; k < n; ++k)
            out << (gras[k] ? "*" : "") + lignes[k];
        return out;
    }

    // The texts drawn, grouped by line (y) in reading order.
    std::map<long, QList<platform::TextOp>> parLigne()
    {
        // Finishes a table that may still be open, so that its last cells are among the operations
        // read below. texte() comes through here too, so this can run several times in one test.
        TerminerTableau(job);
        std::map<long, QList<platform::TextOp>> out;
        // The page number goes into the key so that equal heights on different pages stay apart
        // and the map runs page by page, then downwards. Texts share a line when y / 40 rounds to
        // the same number: y = 1000 on page 2 gives 25 + 200000 = 200025.
        long numero = 0;
        for (const platform::PrintPage &page : job.ControleImpression.pages()) {
            ++numero;
            for (const platform::TextOp &t : opsOf<platform::TextOp>(page))
                out[std::lround(t.origin.y() / 40) + 100000 * numero] << t;
        }
        // Operations are recorded in drawing order, which need not run from left to right, so each
        // line is sorted by x.
        for (auto &[y, texts] : out)
            std::sort(texts.begin(), texts.end(), [](auto &a, auto &b) { return a.origin.x() < b.origin.x(); });
        return out;
    }

    const platform::TextOp *texte(const QString &text)
    {
        // The list is static so that the returned pointer stays valid after the return. The next
        // call clears it, so a caller that needs two texts must copy the first before looking up
        // the second. The first match in reading order wins, and null means the text was not drawn
        // as one whole operation.
        static QList<platform::TextOp> all;
        all.clear();
        for (const auto &[y, texts] : parLigne())
            all << texts;
        for (const platform::TextOp &t : all)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

TEST_F(ItemSheet, CharacteristicsFillTwoPairsARowColumnByColumn)
{
    // Enough set fields for an odd number of entries: the last row's right
    // pair stays empty.
    item({{"bUtiliseAllege", -1},
          {"sHauteurAllege", 900.0},
          {"PtrIdDecorDormantExt", 7},
          {"iMoPoseVitrage", 3},
          {"sCoeffThermique", 1.3},
          {"dCreation", QDate(2024, 3, 4)}});
    // Each entry is a label and its value joined by "§".
    const QStringList entrees = EntreesCaracteristiques(true);
    ASSERT_EQ(entrees.size() % 2, 1) << entrees.join(" | ").toStdString();
    job.ControleImpression.setFontSize(8);
    ImprimeCaracteristiquesElevation(job, Projet, Repere, false, 0, 0, true);
    TerminerTableau(job);
    const QList<platform::TextOp> page = opsOf<platform::TextOp>(job.ControleImpression.pages().last());
    // Finds the drawn label of entry k, the part before "§", among the operations of the last
    // page.
    const auto libelle = [&](qsizetype k) {
        const QString texte = entrees[k].section(u'§', 0, 0);
        return std::find_if(page.begin(), page.end(), [&](auto &t) { return t.text == texte; });
    };
    // The left column takes the extra entry of an odd count. With 11 entries n is 6: entries 0 to
    // 5 go left, 6 to 10 go right, and entry 5 has no partner, so the loop ends before it.
    const qsizetype n = (entrees.size() + 1) / 2;
    for (qsizetype k = 0; k + n < entrees.size(); ++k) {
        SCOPED_TRACE(entrees[k].toStdString());
        const auto gauche = libelle(k), droite = libelle(k + n);
        ASSERT_NE(gauche, page.end());
        ASSERT_NE(droite, page.end());
        EXPECT_NEAR(gauche->origin.y(), droite->origin.y(), 1);
        EXPECT_LT(gauche->origin.x() + 2200, droite->origin.x());
        // The first row has none above it. For later rows the previous label is known to exist,
        // because the ASSERT of the preceding turn found it.
        if (k > 0) {
            EXPECT_GT(gauche->origin.y(), libelle(k - 1)->origin.y());
        }
    }
    EXPECT_TRUE(entrees.contains(QString::fromUtf8("MO Pose Vitrage§3")));
    // Decor 7 combines its "DC" text with its "DE" text in brackets.
    EXPECT_TRUE(entrees.contains(QString::fromUtf8("Decor§Blanc [Lisse]")));
}

TEST_F(ItemSheet, SignedDecorBelowZeroIsItsShortTextAlone)
{
    // The same id is used with both signs, so the sign alone explains the different texts: -123
    // gives "Chene" and 123 gives "Chene [Plaxe]".
    item({{"PtrIdDecorouvrantExt", -123}, {"PtrIdDecorOuvrantInt", 123}});
    const QStringList entrees = EntreesCaracteristiques(true);
    EXPECT_TRUE(entrees.contains(QString::fromUtf8("Decor Ouvrant Ext§Chene")));
    EXPECT_TRUE(entrees.contains(QString::fromUtf8("Decor Ouvrant Int§Chene [Plaxe]")));
    // With false as argument, neither decor entry is listed.
    EXPECT_FALSE(EntreesCaracteristiques(false).join("").contains("Decor Ouvrant"));
}

TEST_F(ItemSheet, OnePairTableNeedsMoreThan4800TwipsRightOfTheDrawing)
{
    item({{"mRemarques", "Remarque du repere"}});
    platform::PrintDocument &doc = job.ControleImpression;
    // The drawing width that leaves exactly 4800 twips to its right. On a page 11906 wide with
    // margins of 567 it would be 5972. That width still puts the table below the drawing; one twip
    // less leaves 4801 and moves it beside.
    const int place = int(std::lround(doc.pageWidth() - doc.marginRight() - 4800 - doc.marginLeft()));
    struct Cas {
        int largeur;
        bool aCote;
    };
    for (const Cas c : {Cas{place, false}, Cas{place - 1, true}}) {
        SCOPED_TRACE(c.largeur);
        // Each case gets a fresh page, so that the search in the last page cannot find the table
        // of the case before.
        doc.newPage();
        doc.paragraph("Repere");
        const double top = doc.currentY();
        ImprimeCaracteristiquesElevation(job, Projet, Repere, true, c.largeur, 3000, true);
        TerminerTableau(job);
        QList<platform::TextOp> page = opsOf<platform::TextOp>(doc.pages().last());
        const auto service = std::find_if(page.begin(), page.end(), [](auto &t) { return t.text == "Service"; });
        const auto remarque =
            std::find_if(page.begin(), page.end(), [](auto &t) { return t.text.startsWith("Remarque"); });
        ASSERT_NE(service, page.end());
        ASSERT_NE(remarque, page.end());
        if (c.aCote) {
            EXPECT_LT(service->origin.y(), top + 600);
            EXPECT_GT(service->origin.x(), doc.marginLeft() + c.largeur);
            // The remark box stands under the table, not under the drawing.
            EXPECT_GT(remarque->origin.x(), doc.marginLeft() + c.largeur);
        } else {
            // The drawing is 3000 high, so anything placed below it starts more than 3000 under
            // the top.
            EXPECT_GT(service->origin.y(), top + 3000);
            EXPECT_GT(remarque->origin.y(), top + 3000);
        }
    }
}

TEST_F(ItemSheet, IdenticalElementsCondenseIntoOneEntry)
{
    // Element 2 gets "Joint gris", elements 3 and 4 both get "Vitrage 4/16/4", so only the last
    // two are alike.
    for (int element : {2, 3, 4}) {
        detail("O", element, 0);
        detail("F", element, element == 2 ? 1 : 2);
    }
    detail("F", 4, 2); // the same line twice in a row: once
    const QStringList separes{"*2. Ouvrant",    "Joint gris",  "*3. Ouvrant",
                              "Vitrage 4/16/4", "*4. Ouvrant", "Vitrage 4/16/4"};
    EXPECT_EQ(description(), separes);
    // The rows stay as they are; only the flag changes between the two calls. Elements 3 and 4
    // then merge under one header that carries both numbers, "3 - 4.".
    flags["E_Imp_FA_CondenserDescription"] = -1;
    const QStringList condenses{"*2. Ouvrant", "Joint gris", "*3 - 4. Ouvrant", "Vitrage 4/16/4"};
    EXPECT_EQ(description(), condenses);
}

// The rows before the first element (element 0) opened an element of their
// own under a bold "0. ? ? ? ? ?" header, and "no element" showed -10000 as
// its prefix.
TEST_F(ItemSheet, RowsOutsideNumberedElementsGetNoHeaderAndNoNumber)
{
    struct Cas {
        int premier; // element of the first text line
        QStringList attendu;
    };
    const Cas cas[] = {
        {0, {"*Joint gris", "*2. Ouvrant", "Vitrage 4/16/4"}},
        {-10000, {"*Joint gris", "*2. Ouvrant", "Vitrage 4/16/4"}},
    };
    for (const Cas &c : cas) {
        // Empties the detail table between cases over a separate connection with its own name.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raz");
        db.setDatabaseName(sai);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("DELETE FROM tbl_Elevation_Details");
        db.close();
        // Qt wants no handle left on a connection when it is removed, so the variable is
        // overwritten with an empty one first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("raz");
        // The index becomes 1 for element 0 and -99999 for element -10000, both lower than the 20
        // of the header of element 2.
        detail("F", c.premier, 1);
        detail("O", 2, 0);
        detail("F", 2, 2);
        EXPECT_EQ(description(), c.attendu) << c.premier;
    }
}

// The item sheet's dates lost their time of day ("2 Apr 2024" for 16:30).
TEST_F(ItemSheet, DatesShowTheirTimeOfDayUnlessMidnight)
{
    item({{"dCreation", QDate(2024, 3, 4)},
          {"dModification", QDateTime(QDate(2024, 4, 2), QTime(16, 30))},
          {"dPrixCalcule", QDateTime(QDate(2024, 4, 2), QTime(16, 40, 15))}});
    // Splits the entries into label and value, so that each date can be checked by its label.
    QMap<QString, QString> valeurs;
    for (const QString &e : EntreesCaracteristiques(true))
        valeurs[e.section(u'§', 0, 0)] = e.section(u'§', 1);
    EXPECT_FALSE(valeurs["Date creation"].contains(':')) << valeurs["Date creation"].toStdString();
    EXPECT_TRUE(valeurs["Date modification"].contains("16:30")) << valeurs["Date modification"].toStdString();
    EXPECT_TRUE(valeurs["Date calcul"].contains("16:40:15")) << valeurs["Date calcul"].toStdString();
    job.ControleImpression.setFontSize(8);
    ImprimeCaracteristiquesElevation(job, Projet, Repere, false, 0, 0, true);
    // The value stands whole in its 2675-twip column, right of its label.
    const platform::TextOp *trouve = texte("Date modification");
    ASSERT_TRUE(trouve);
    // Copied, because the next texte() call clears the list that the pointer refers to.
    const platform::TextOp libelle = *trouve;
    trouve = texte(valeurs["Date modification"]);
    ASSERT_TRUE(trouve);
    const platform::TextOp valeur = *trouve;
    EXPECT_NEAR(valeur.origin.y(), libelle.origin.y(), 1);
    EXPECT_GT(valeur.origin.x(), libelle.origin.x());
    // 4875 is the 2200-twip label column plus the 2675-twip value column, measured from the start
    // of the label. The lookup above also needs the value drawn as one operation, so a value
    // wrapped over two lines would fail there.
    EXPECT_LE(valeur.origin.x() + platform::textAdvance(valeur.font, valeur.text), libelle.origin.x() + 4875);
}

// A long remark was drawn whole from where it began: of 1,000 words only 615
// reached the PDF, and its box ran past the footer and off the paper.
TEST_F(ItemSheet, LongRemarkGoesOnOverPagesAndStaysInTheBody)
{
    QStringList mots;
    // Numbered words differ from one another, so a lost, repeated or misplaced word shows up when
    // the lists are compared.
    for (int k = 1; k <= 1000; ++k)
        mots << QString("m%1-menuiserie").arg(k);
    item({{"mRemarques", mots.join(' ')}});
    job.ControleImpression.setFontSize(8);
    ImprimeCaracteristiquesElevation(job, Projet, Repere, false, 0, 0, true);
    TerminerTableau(job);
    platform::PrintDocument &doc = job.ControleImpression;
    const double bas = doc.pageHeight() - doc.marginBottom();
    QStringList vus;
    for (const platform::PrintPage &page : doc.pages()) {
        for (const platform::TextOp &t : opsOf<platform::TextOp>(page))
            if (t.text.startsWith('m')) {
                // One operation can hold a whole printed line, so it is split back into words.
                vus << t.text.split(' ', Qt::SkipEmptyParts);
                // The origin is taken as the top of the text, so the font height is added to get
                // its lower edge. The half twip absorbs rounding.
                EXPECT_LE(t.origin.y() + platform::fontMetrics(t.font).height(), bas + 0.5) << t.text.toStdString();
            }
        for (const platform::RectOp &r : opsOf<platform::RectOp>(page))
            EXPECT_LE(r.rect.bottom(), bas + 0.5);
    }
    EXPECT_EQ(vus, mots);
    EXPECT_GT(doc.pageCount(), 1);
}

// A long remark beside the drawing moved the left margin for its box, and
// every page it went on to laid its furniture out at that margin: the
// footer's date started in the remark's column (over the page number) and
// the title strip was squeezed into it.
TEST_F(ItemSheet, LongRemarkBesideTheDrawingLeavesEveryPagesFurnitureInPlace)
{
    QStringList mots;
    for (int k = 1; k <= 2000; ++k)
        mots << QString("r%1").arg(k);
    item({{"mRemarques", mots.join(' ')}});
    job.ControleImpression.setFontSize(8);
    const int dessin = 5103; // a 9 cm drawing: the table stands beside it
    ImprimeCaracteristiquesElevation(job, Projet, Repere, true, dessin, dessin, true);
    TerminerTableau(job);
    platform::PrintDocument &doc = job.ControleImpression;
    const double L = doc.marginLeft(), W = doc.pageWidth();
    // Left edge of the one-pair table, which ends at the right margin. The remark must keep to
    // this column on its continuation pages as well.
    const double colonne = W - doc.marginRight() - LargeurTableauUnePaire;
    // At least three pages are needed, so that one of them lies wholly between the first and the
    // last.
    ASSERT_GT(doc.pageCount(), 2);
    const QRegularExpression date("^\\d\\d/\\d\\d/\\d{4}");
    int p = 0;
    for (const platform::PrintPage &page : doc.pages()) {
        ++p;
        // Declared inside the loop so that they start empty on each page; a date or title found on
        // an earlier page cannot stand in for a missing one.
        std::optional<platform::TextOp> jour, projet, client;
        for (const platform::TextOp &t : opsOf<platform::TextOp>(page)) {
            if (date.match(t.text).hasMatch())
                jour = t;
            else if (t.text == "Projet A")
                projet = t;
            else if (t.text == "Client B")
                client = t;
            else if (t.text.startsWith('r')) {
                EXPECT_GE(t.origin.x(), colonne) << "page " << p << ": the remark keeps its column";
            }
        }
        ASSERT_TRUE(jour && projet && client) << "page " << p;
        EXPECT_NEAR(jour->origin.x(), L, 1) << "page " << p;
        EXPECT_LT(projet->origin.x(), W / 2) << "page " << p;
        EXPECT_GT(client->origin.x(), W / 2) << "page " << p;
    }
}

// An item without fillings left its components table open, and the next
// item's characteristics table took over its cells: every row showed the
// last component's description in the empty gap column.
TEST_F(ItemSheet, NewTableStartsWithEmptyCellsAfterATableLeftOpen)
{
    // The component belongs to item 2, while the characteristics are printed for item 1. Reference
    // 30 resolves to "Parclose 22 mm", the text that is counted below.
    fx.insert(fab, "tbl_FabComposant",
              {{{"PtrIdProjet", Projet},
                {"iPtrIdElevation", 2},
                {"iNoStructure", 1},
                {"oTypeStructure", 1},
                {"oTypeRefSoc", 0},
                {"tRefSoc", "PCL22"},
                {"PtrIdRefSoc", 30},
                {"iNombre", 2},
                {"sLongueurHT", 800.0},
                {"iIdComposant", 1}}});
    ImprimerComposants(job, Projet, 2); // no fillings: its table stays open
    item({});
    ImprimeCaracteristiquesElevation(job, Projet, Repere, false, 0, 0, true);
    int vus = 0;
    for (const auto &[y, texts] : parLigne())
        for (const platform::TextOp &t : texts)
            vus += t.text.contains("Parclose") || t.text.contains("22 mm");
    EXPECT_EQ(vus, 1) << "the component's own row only";
}

// A header's dimension went through ten-thousandths before its one decimal:
// 2.04999 printed "[2.1]".
TEST_F(ItemSheet, DescriptionValuesRoundOnceOnTheirOwnDigits)
{
    // Inserted directly because detail() sets no dimension. Rounded in one step, 2.04999 gives
    // 2.0; by way of four decimals it would become 2.0500 and then 2.1.
    fx.insert(sai, "tbl_Elevation_Details",
              {{{"PtrIdProjet", Projet},
                {"iPtrIdElevation", Repere},
                {"tType", "O"},
                {"iIndice", 1},
                {"PtrIdDesc", 300},
                {"PtrIdLigne", 201},
                {"iElement", 2},
                {"oSousElement", 0},
                {"sDimension", 2.04999}}});
    detail("F", 2, 1);
    QStringList lignes;
    QList<bool> gras;
    int n = 0;
    ConstruitDescriptionElevation(Projet, Repere, 1, true, true, true, true, false, false, lignes, gras, n, 0);
    EXPECT_EQ(lignes.mid(0, n), (QStringList{"2. Ouvrant [2.0]", "Joint gris"}));
}

// Seven lines in two columns need four rows, so L1 to L4 go left and L5 to L7 go right, leaving
// the fourth row with a single text.
TEST_F(ItemSheet, DescriptionListFillsColumnsTopToBottom)
{
    QStringList lignes;
    QList<bool> gras;
    for (int k = 1; k <= 7; ++k) {
        lignes << QString("L%1").arg(k);
        gras << (k == 1);
    }
    platform::PrintDocument &doc = job.ControleImpression;
    // A drawing leaving room for two 4950-twip columns beside it, far taller
    // than the list.
    const int largeur = int(doc.pageWidth() - doc.marginLeft() - doc.marginRight() - 567 - 2 * 4950 - 10);
    float bas = float(doc.currentY() + 12000);
    // The list starts at the right edge of the drawing. The room left there is 567 + 2 * 4950 + 10
    // = 10477 twips, the last 10 being slack.
    ImprimeListeDescription(job, lignes, gras, 7, true, int(doc.marginLeft()) + largeur, largeur, bas);
    QList<QStringList> rangees;
    for (const auto &[y, texts] : parLigne()) {
        QStringList words;
        // Keeps only the list's own texts, since the page's other texts are recorded as operations
        // too.
        for (const auto &t : texts)
            if (t.text.startsWith('L'))
                words << t.text + (t.font.bold ? "*" : "");
        if (!words.isEmpty())
            rangees << words;
    }
    const QList<QStringList> attendu{{"L1*", "L5"}, {"L2", "L6"}, {"L3", "L7"}, {"L4"}};
    EXPECT_EQ(rangees, attendu);
    const platform::TextOp *l1 = texte("L1");
    ASSERT_TRUE(l1);
    EXPECT_GT(l1->origin.x(), doc.marginLeft() + largeur);
}

TEST_F(ItemSheet, LongDescriptionPrintsEveryLine)
{
    // Lists start at 200 entries; more lines grow them rather than being lost.
    QStringList lignes(MaxLignesDescription);
    QList<bool> gras(MaxLignesDescription);
    int n = 0;
    for (int k = 1; k <= 250; ++k)
        AjouteLigneDescription(lignes, gras, n, QString("Ligne %1").arg(k), false);
    ASSERT_EQ(n, 250);
    // No drawing here: width, position and bottom are all zero, so the list has the page to
    // itself.
    float bas = 0;
    ImprimeListeDescription(job, lignes, gras, n, false, 0, 0, bas);
    // A set is enough, as this test asks whether each line was printed and not where.
    QSet<QString> vus;
    for (const auto &[y, texts] : parLigne())
        for (const auto &t : texts)
            vus << t.text;
    for (int k = 1; k <= 250; ++k)
        EXPECT_TRUE(vus.contains(QString("Ligne %1").arg(k))) << k;
    EXPECT_GT(job.ControleImpression.pages().size(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before fonts can be measured, and it has to outlive the
    // tests. Both initialisers take argc by reference and remove the options they recognise.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
