// XML documents load without DOCTYPEs, save with their declaration first, and
// give node texts and selections as the programs expect.
#include "framework/XmlRoutines.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/os/tests/QtPrinters.h"

using namespace framework;

namespace {

// Returns the path so that a call can stand inside xmlCharger's arguments. The QFile closes on
// return, so the content is on disk before it is loaded. Opening for writing truncates, so a name
// can be used again within a test.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

TEST(XmlRoutines, nodeTextOnlyForASingleTextChild)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("t.xml"),
                                   "<r><a>text</a><b><c/></b><d/><e>t<f/></e><g><![CDATA[x]]></g><h>  </h>"
                                   "<i>&amp;&lt;\xc3\xa9</i><j><!-- note -->t</j><k><?pi x?>t</k></r>");
    XmlDocument doc;
    ASSERT_TRUE(xmlCharger(path, doc));
    // Text is expected only where the sole child is a plain text node. An element, a CDATA
    // section, or a comment or processing instruction beside the text gives an empty result, and
    // so do no child at all and mere spaces. Entities do not split the text: i still has one text
    // child. A null QString equals an empty one here, so the two are not told apart.
    const struct {
        const char *element;
        QString text;
    } cases[] = {{"a", QStringLiteral("text")},
                 {"b", QString()},
                 {"d", QString()},
                 {"e", QString()},
                 {"g", QString()},
                 {"h", QString()},
                 {"i", QStringLiteral("&<\u00e9")},
                 {"j", QString()},
                 {"k", QString()}};
    for (const auto &c : cases) {
        XmlNode node;
        // A plain name works as a path here because the document has no declaration: its first
        // node is the root element, and the search starts from there.
        ASSERT_TRUE(xmlNoeudRacine(doc, node, QString::fromLatin1(c.element))) << c.element;
        EXPECT_EQ(xmlTexteNoeud(node), c.text) << c.element;
    }
}

TEST(XmlRoutines, selectionsStepThroughTwoPaths)
{
    QTemporaryDir dir;
    // The byte E9 is é in ISO-8859-1 but is not valid UTF-8 by itself. Reading the attribute back
    // correctly below proves that the declared encoding was honoured.
    const QString path = writeFile(dir, QStringLiteral("s.xml"),
                                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                   "<PrixArticles><Article ref=\"A1\"><Prix>12.5</Prix><Decor>M2</Decor></Article>"
                                   "<Article ref=\"B\xe9\"><Prix>3</Prix></Article><Vide/></PrixArticles>");
    XmlDocument doc;
    ASSERT_TRUE(xmlCharger(path, doc));
    // The declaration is the first node: relative paths find nothing from it.
    EXPECT_EQ(doc->first_child().type(), pugi::node_declaration);
    XmlNode node;
    EXPECT_FALSE(xmlNoeudRacine(doc, node, QStringLiteral("Article")));
    // So is a comment or a processing instruction before the root.
    for (const char *before : {"<!-- tarif -->", "<?xml-stylesheet href=\"t.xsl\"?>"}) {
        XmlDocument other;
        ASSERT_TRUE(xmlCharger(writeFile(dir, QStringLiteral("c.xml"), QByteArray(before) + "<r><a>1</a></r>"), other));
        // Guards the premise: the comment or instruction must have been kept as a node, or the
        // relative path would start from the root element.
        EXPECT_NE(other->first_child().type(), pugi::node_element) << before;
        EXPECT_FALSE(xmlNoeudRacine(other, node, QStringLiteral("a"))) << before;
        // An absolute path starts at the document itself, so whatever stands before the root does
        // not matter.
        EXPECT_TRUE(xmlNoeudRacine(other, node, QStringLiteral("/r/a"))) << before;
    }
    XmlNodeList list;
    ASSERT_TRUE(xmlNoeudsRacine(doc, QStringLiteral("/PrixArticles/Article"), list));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(QString::fromUtf8(list[1].attribute("ref").value()), QStringLiteral("B\u00e9"));
    // A valid path that matches nothing still succeeds and empties the list, which held two
    // articles. Only a malformed path, as in the last call, returns false.
    EXPECT_TRUE(xmlNoeudsRacine(doc, QStringLiteral("/PrixArticles/Absent"), list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(xmlNoeudsRacine(doc, QStringLiteral("/PrixArticles/["), list));

    XmlNode found;
    // The second path is evaluated from the node the first one found. XPath counts from 1, so
    // Article[1] is the article A1.
    ASSERT_TRUE(xmlNoeudChemin(doc->document_element(), found, QStringLiteral("Article[1]"), QStringLiteral("Prix")));
    EXPECT_EQ(xmlTexteNoeud(found), QStringLiteral("12.5"));
    // Three ways to fail: the second step finds nothing, the first step finds nothing, and the
    // first path is malformed.
    EXPECT_FALSE(xmlNoeudChemin(doc->document_element(), found, QStringLiteral("Article[2]"), QStringLiteral("Decor")));
    EXPECT_FALSE(xmlNoeudChemin(doc->document_element(), found, QStringLiteral("Absent"), QStringLiteral("Prix")));
    EXPECT_FALSE(xmlNoeudChemin(doc->document_element(), found, QStringLiteral("]["), QStringLiteral("Prix")));

    XmlNodeList children;
    // Collects the children of the node reached, here Prix and Decor of the first article.
    ASSERT_TRUE(xmlEnfantsChemin(doc->document_element(), QStringLiteral("."), QStringLiteral("Article[1]"), children));
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(QString::fromUtf8(children[1].name()), QStringLiteral("Decor"));
    // Vide exists but has no children, and that counts as failure here, unlike the empty selection
    // of xmlNoeudsRacine.
    EXPECT_FALSE(xmlEnfantsChemin(doc->document_element(), QStringLiteral("."), QStringLiteral("Vide"), children));
    xmlLiberer(doc);
    EXPECT_EQ(doc, nullptr);
}

TEST(XmlRoutines, doctypesAndExternalEntitiesAreRefused)
{
    QTemporaryDir dir;
    // The first three are refused for their DOCTYPE, even the bare one that names no entity or
    // external file. The fourth has mismatched tags and the last is an empty file.
    const QByteArray refused[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>",
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1/r.dtd\"><r/>",
        "<?xml version=\"1.0\"?><!DOCTYPE r><r/>",
        "<r><unclosed></r>",
        "",
    };
    for (const QByteArray &content : refused) {
        XmlDocument doc;
        EXPECT_FALSE(xmlCharger(writeFile(dir, QStringLiteral("x.xml"), content), doc)) << content.constData();
        // A failed load leaves the caller's pointer null, so it can be tested in place of the
        // result.
        EXPECT_EQ(doc, nullptr);
    }
    XmlDocument doc;
    EXPECT_FALSE(xmlCharger(dir.filePath(QStringLiteral("missing.xml")), doc));
}

TEST(XmlRoutines, savedDocumentStartsWithItsDeclaration)
{
    QTemporaryDir dir;
    auto doc = std::make_shared<pugi::xml_document>();
    // An empty node as parent puts the element at the top of the document, as its root.
    XmlNode root = xmlAjouterElement(doc, XmlNode(), QStringLiteral("Dossier"), QStringLiteral("unused"));
    // The ampersand and the angle brackets must be escaped on saving and come back unchanged on
    // loading.
    xmlAjouterElement(doc, root, QStringLiteral("Nom"), QStringLiteral("L'\u00e9t\u00e9 & <co>"));
    // Values are turned into text by type: the number keeps a decimal point, a boolean becomes
    // "True", and a null variant leaves the element without any child.
    xmlAjouterElement(doc, root, QStringLiteral("Prix"), 1234.5);
    xmlAjouterElement(doc, root, QStringLiteral("Pose"), true);
    xmlAjouterElement(doc, root, QStringLiteral("Vide"), QVariant());
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_TRUE(xmlEnregistrer(doc, path));
    ASSERT_TRUE(xmlEnregistrer(doc, path)); // a second save adds no second declaration
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\"?>")) << text.constData();
    EXPECT_EQ(text.count("<?xml"), 1);

    XmlDocument back;
    ASSERT_TRUE(xmlCharger(path, back));
    XmlNode node;
    ASSERT_TRUE(xmlNoeudRacine(back, node, QStringLiteral("/Dossier/Nom")));
    EXPECT_EQ(xmlTexteNoeud(node), QStringLiteral("L'\u00e9t\u00e9 & <co>"));
    ASSERT_TRUE(xmlNoeudRacine(back, node, QStringLiteral("/Dossier/Prix")));
    EXPECT_EQ(xmlTexteNoeud(node), QStringLiteral("1234.5"));
    ASSERT_TRUE(xmlNoeudRacine(back, node, QStringLiteral("/Dossier/Pose")));
    EXPECT_EQ(xmlTexteNoeud(node), QStringLiteral("True"));
    ASSERT_TRUE(xmlNoeudRacine(back, node, QStringLiteral("/Dossier/Vide")));
    EXPECT_TRUE(node.first_child().empty());
    // Missing folders are not created: saving into one returns false.
    EXPECT_FALSE(xmlEnregistrer(back, dir.filePath(QStringLiteral("no/such/out.xml"))));
}
