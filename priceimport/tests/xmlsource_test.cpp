// XML price sources: which node is the root, what is read from each article,
// and the messages for the parts that are not understood.
#include "priceimport/XmlSource.h"

#include "platform/os/MessageSink.h"
#include "platform/os/tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace priceimport;

namespace {

class XmlSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m.text;
            return platform::defaultAnswer(m.style);
        });
    }
    // Removes the sink, whose lambda points at this fixture, before the fixture is destroyed.
    void TearDown() override { platform::setMessageSink({}); }

    // Writes the bytes to a file and reads it back through TraiterXML(), returning its result. The
    // records are those of the last call only, but messages pile up over calls, so a test that
    // compares them in a loop must clear them itself.
    LectureXml read(const QByteArray &xml)
    {
        const QString path = dir.filePath("prix.xml");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(xml);
        // TraiterXML() opens the file by its path while f still exists, so buffered bytes must be
        // written out before the call.
        f.close();
        records.clear();
        return TraiterXML(path, [this](EnregistrementPrix &r) {
            records << QStringList{r.reference, r.referenceFournisseur, r.description, r.decor, r.classe, r.prix,
                                   r.forfait};
        });
    }

    QTemporaryDir dir;
    QStringList messages;
    QList<QStringList> records;
};

// Four entries that yield three records. The element name does not matter (Ligne is read), and a
// supplier reference alone is enough, but the entry with neither reference is dropped. C3 loses
// its price because it is nested in another element, and Couleur is reported. The line breaks
// between elements cause no message.
const QByteArray kArticles = R"(<Articles>
  <Article>
    <Reference>A1</Reference><ReferenceFournisseur>F-A1</ReferenceFournisseur>
    <Description>Profil d'angle</Description><Decor>Blanc</Decor><Classe>Std</Classe>
    <Prix>12.5</Prix><Calcul_PrixForfaitaire>1</Calcul_PrixForfaitaire>
  </Article>
  <Ligne><ReferenceFournisseur>F-B2</ReferenceFournisseur><Prix>3</Prix></Ligne>
  <Article><Description>sans référence</Description><Prix>9</Prix></Article>
  <Article><Reference>C3</Reference><Prix><b>7</b></Prix><Couleur>rouge</Couleur></Article>
</Articles>)";

} // namespace

// The second record holds only F-B2 and 3, so nothing is carried over from A1 before it. The
// unknown group between the two Articles groups is reported but does not stop the second from
// being read.
TEST_F(XmlSourceTest, articlesOfEveryGroupAreReadEachStartingEmpty)
{
    EXPECT_EQ(read("<?xml version=\"1.0\"?><PrixArticlesFerlinNOX>" + kArticles + "<Autre/>" + kArticles +
                   "</PrixArticlesFerlinNOX>"),
              LectureXml::Lue);
    const QList<QStringList> one = {{"A1", "F-A1", "Profil d'angle", "Blanc", "Std", "12.5", "1"},
                                    {"", "F-B2", "", "", "", "3", ""},
                                    {"C3", "", "", "", "", "", ""}};
    EXPECT_EQ(records, one + one);
    // An unknown element of an article names itself; an unknown group says so.
    EXPECT_EQ(messages, QStringList({"Couleur", QString::fromUtf8("Non traité"), "Couleur"}));
}

// A root of another name is accepted only as the very first node of the document. As soon as a
// declaration, comment or instruction precedes it, only the expected root name is found.
TEST_F(XmlSourceTest, whichRootIsRead)
{
    struct Case {
        const char *name;
        QByteArray xml;
        LectureXml result;
        // Needed beside the result: an empty root gives Lue with 0 records, so Lue alone does not
        // mean that a price was read.
        int records;
    };
    const Case cases[] = {
        {"root of another name is the first node", "<Tarif>" + kArticles + "</Tarif>", LectureXml::Lue, 3},
        {"declaration before another root: nothing", "<?xml version=\"1.0\"?><Tarif>" + kArticles + "</Tarif>",
         LectureXml::RacineIllisible, 0},
        {"comment before another root: nothing", "<!-- tarif de mai --><Tarif>" + kArticles + "</Tarif>",
         LectureXml::RacineIllisible, 0},
        {"processing instruction before another root: nothing",
         "<?xml-stylesheet type=\"text/xsl\" href=\"tarif.xsl\"?>\n<Tarif>" + kArticles + "</Tarif>",
         LectureXml::RacineIllisible, 0},
        {"declaration and comment before the named root",
         "<?xml version=\"1.0\"?><!-- tarif --><?xml-stylesheet href=\"t.xsl\"?><PrixArticlesFerlinNOX>" + kArticles +
             "</PrixArticlesFerlinNOX>",
         LectureXml::Lue, 3},
        {"not well-formed", "<PrixArticlesFerlinNOX><Articles>", LectureXml::NonChargee, 0},
        {"doctype refused", "<!DOCTYPE x [<!ENTITY e \"A1\">]><PrixArticlesFerlinNOX/>", LectureXml::NonChargee, 0},
        {"empty root", "<PrixArticlesFerlinNOX/>", LectureXml::Lue, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(read(c.xml), c.result) << c.name;
        EXPECT_EQ(records.size(), c.records) << c.name;
    }
}

// A comment or instruction beside the text makes the value empty, not partial: "3", a comment and
// "3" gives "" and not "33" or "3". The record itself is still handed on, with no message.
TEST_F(XmlSourceTest, aValueIsTheTextOfAnElementWhoseOnlyChildIsText)
{
    const struct {
        QByteArray prix;
        QString read;
    } cases[] = {
        {"<Prix>33</Prix>", "33"},         {"<Prix><!-- x -->33</Prix>", ""},      {"<Prix>33<!-- x --></Prix>", ""},
        {"<Prix>3<!-- x -->3</Prix>", ""}, {"<Prix><?calcul brut?>33</Prix>", ""}, {"<Prix><!-- x --></Prix>", ""},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(read("<PrixArticlesFerlinNOX><Articles><Article><Reference>A1</Reference>" + c.prix +
                       "</Article></Articles></PrixArticlesFerlinNOX>"),
                  LectureXml::Lue)
            << c.prix.constData();
        // Stops the test here when no record came, as records[0] would then be out of range.
        ASSERT_EQ(records.size(), 1) << c.prix.constData();
        EXPECT_EQ(records[0][5], c.read) << c.prix.constData();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
}

// A comment among an article's values showed an empty message box (the
// comment's name): what holds no value is passed over without a word, text
// is named as the reader names it, and an instruction named like a value
// changes none.
TEST_F(XmlSourceTest, whatIsNoElementAmongAnArticlesValuesIsPassedOverOrNamedNeverShownEmpty)
{
    const struct {
        QByteArray between;
        // Messages expected for one occurrence. Each piece is inserted twice, before and after the
        // price, so the text "en vrac" gives "#text" two times.
        QStringList said;
    } cases[] = {
        {"<!-- prix HT -->", {}},
        {"<?calcul brut?>", {}},
        {"<?Prix 99?>", {}},
        {"en vrac", {"#text"}},
        {"<![CDATA[en vrac]]>", {"#cdata-section"}},
    };
    for (const auto &c : cases) {
        // read() clears the records but not the messages, which are compared exactly for each
        // case.
        messages.clear();
        ASSERT_EQ(read("<PrixArticlesFerlinNOX><Articles><Article><Reference>A1</Reference>" + c.between +
                       "<Prix>12</Prix>" + c.between + "</Article></Articles></PrixArticlesFerlinNOX>"),
                  LectureXml::Lue)
            << c.between.constData();
        ASSERT_EQ(records.size(), 1) << c.between.constData();
        EXPECT_EQ(records[0][0], "A1") << c.between.constData();
        // Stays 12 even with the instruction named Prix and holding 99: only an element of that
        // name sets the price.
        EXPECT_EQ(records[0][5], "12") << c.between.constData();
        EXPECT_EQ(messages, c.said + c.said) << c.between.constData();
    }
}
