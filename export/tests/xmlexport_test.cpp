// Export documents: elements with text only, saved without declaration or
// line breaks in UTF-8, always well-formed whatever the databases hold.
#include "export/XmlExport.h"

#include "framework/StartupState.h"
#include "platform/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/tests/QtPrinters.h"

using namespace projectexport;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(XmlExport, elementsCarryTheValueTextAndNullStaysEmpty)
{
    framework::SeparateurDecimal = ',';
    XmlDocument doc = xmlNouveauDocument();
    XmlNode root = xmlCreerElement(doc, XmlNode(), QStringLiteral("Racine"), QStringLiteral("ignored"));
    xmlCreerElement(doc, root, QStringLiteral("Texte"), QStringLiteral("Villa \"Les\" <Tilleuls> & Cie"));
    xmlCreerElement(doc, root, QStringLiteral("Vide"), QVariant());
    xmlCreerElement(doc, root, QStringLiteral("TexteVide"), QString());
    xmlCreerElement(doc, root, QStringLiteral("Nombre"), 0.21f);
    XmlNode child = xmlCreerElement(doc, root, QStringLiteral("Groupe"));
    xmlCreerElement(doc, child, QStringLiteral("Drapeau"), true);
    // Control characters a user pasted cannot stand in XML; tab and line
    // breaks can.
    xmlCreerElement(doc, root, QStringLiteral("Controle"),
                    QStringLiteral("a\x01") + QChar(0xD800) + QStringLiteral("b\tc\nd") + QChar(0xFFFF) +
                        QString::fromUcs4(U"\U0001F600"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    ASSERT_TRUE(xmlSaveFile(doc, path));
    const QByteArray expected = QStringLiteral("<Racine><Texte>Villa \"Les\" &lt;Tilleuls&gt; &amp; Cie</Texte><Vide/>"
                                               "<TexteVide/><Nombre>0,21</Nombre><Groupe><Drapeau>1</Drapeau>"
                                               "</Groupe><Controle>ab\tc\nd")
                                    .toUtf8() +
                                QString::fromUcs4(U"\U0001F600").toUtf8() + "</Controle></Racine>";
    EXPECT_EQ(readAll(path), expected);
    framework::resetStartupState();
}

TEST(XmlExport, saveReplacesAFileAndReportsAnUnwritablePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LGN_x.xml"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    XmlDocument doc = xmlNouveauDocument();
    xmlCreerElement(doc, XmlNode(), QStringLiteral("R"));
    ASSERT_TRUE(xmlSaveFile(doc, path));
    EXPECT_EQ(readAll(path), QByteArray("<R/>"));

    QList<platform::Message> shown;
    platform::setMessageSink([&](const platform::Message &m) {
        shown << m;
        return platform::AnswerOk;
    });
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/DT_x.xml"));
    EXPECT_FALSE(xmlSaveFile(doc, missing));
    platform::setMessageSink({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().text.contains(missing)) << shown.first().text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(XmlExport, validTextKeepsEveryCharacterXmlCanHold)
{
    const QString kept = QStringLiteral("é€\t\r\n ") + QChar(0xFFFD) + QChar(0xE000) + QString::fromUcs4(U"\U00010000");
    EXPECT_EQ(xmlTexteValide(kept), kept);
    EXPECT_EQ(xmlTexteValide(QStringLiteral("\x0b\x0c\x1f") + QChar(0xFFFE) + QChar(0xDC00) + QChar(0xD800)),
              QString());
}

TEST(XmlExport, savedTextsAreWhatAParserReadsBack)
{
    // Line ends written as "\r" would read back as "\n", and a text of white
    // space alone would not read back at all: the file holds the read form.
    const struct {
        QString value;
        QByteArray saved;
    } cases[] = {
        {QStringLiteral("a\r\nb"), "<R><T>a\nb</T></R>"},
        {QStringLiteral("a\rb\r\r\nc"), "<R><T>a\nb\n\nc</T></R>"},
        {QStringLiteral("  \t\r\n"), "<R><T/></R>"},
        {QStringLiteral(" x "), "<R><T> x </T></R>"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        XmlDocument doc = xmlNouveauDocument();
        xmlCreerElement(doc, xmlCreerElement(doc, XmlNode(), QStringLiteral("R")), QStringLiteral("T"), c.value);
        const QString path = dir.filePath(QStringLiteral("t.xml"));
        ASSERT_TRUE(xmlSaveFile(doc, path));
        EXPECT_EQ(readAll(path), c.saved) << c.value.toStdString();
    }
}
