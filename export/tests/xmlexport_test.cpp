// Export files: elements with text only, written without declaration or
// line breaks in UTF-8, always well-formed whatever the databases hold, and
// complete or absent.
#include "export/XmlExport.h"

#include "framework/StartupState.h"
#include "platform/os/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/os/tests/FileSizeLimit.h"
#include "platform/os/tests/QtPrinters.h"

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
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    XmlFlux flux(path);
    {
        const Balise root(flux, "Racine");
        root("Texte", QStringLiteral("Villa \"Les\" <Tilleuls> & Cie"));
        root("Vide", QVariant());
        root("TexteVide", QString());
        root("Nombre", 0.21f);
        {
            const Balise child = root.enfant("Groupe");
            child("Drapeau", true);
        }
        // Control characters a user pasted cannot stand in XML; tab and line
        // breaks can.
        root("Controle", QStringLiteral("a\x01") + QChar(0xD800) + QStringLiteral("b\tc\nd") + QChar(0xFFFF) +
                             QString::fromUcs4(U"\U0001F600"));
    }
    ASSERT_TRUE(flux.terminer());
    const QByteArray expected = QStringLiteral("<Racine><Texte>Villa \"Les\" &lt;Tilleuls&gt; &amp; Cie</Texte><Vide/>"
                                               "<TexteVide/><Nombre>0,21</Nombre><Groupe><Drapeau>1</Drapeau>"
                                               "</Groupe><Controle>ab\tc\nd")
                                    .toUtf8() +
                                QString::fromUcs4(U"\U0001F600").toUtf8() + "</Controle></Racine>";
    EXPECT_EQ(readAll(path), expected);
    framework::resetStartupState();
}

TEST(XmlExport, elementsNestAsTheWritersOpenThem)
{
    // A parent written to again ends its open child first (a code after a
    // list); empty elements close themselves; terminer ends what is open.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.xml"));
    XmlFlux flux(path);
    const Balise root(flux, "R");
    {
        const Balise repere = root.enfant("Repere");
        const Balise liste = repere.enfant("Informations");
        liste.enfant("Information")("Nom", QStringLiteral("a"));
        const Balise vide = liste.enfant("Information");
        repere("CodePF", QStringLiteral("x"));
        const Balise charges = repere.enfant("Charges");
    }
    const Balise ouvert = root.enfant("Reperes");
    ouvert.enfant("Repere");
    ASSERT_TRUE(flux.terminer());
    EXPECT_EQ(readAll(path), QByteArray("<R><Repere><Informations><Information><Nom>a</Nom></Information>"
                                        "<Information/></Informations><CodePF>x</CodePF><Charges/></Repere>"
                                        "<Reperes><Repere/></Reperes></R>"));
}

TEST(XmlExport, aFileIsReplacedWhenCompleteAndOtherwiseLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LGN_x.xml"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    // A run that ends before the file is finished (a database error) leaves
    // the old file and nothing else, however much it had written.
    try {
        XmlFlux flux(path);
        const Balise root(flux, "R");
        for (int i = 0; i < 100000; ++i)
            root("Texte", QStringLiteral("une ligne de texte"));
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(readAll(path), QByteArray(4096, 'x'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("LGN_x.xml")});

    {
        XmlFlux flux(path);
        const Balise root(flux, "R");
        ASSERT_TRUE(flux.terminer());
    }
    EXPECT_EQ(readAll(path), QByteArray("<R/>"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("LGN_x.xml")});
}

TEST(XmlExport, anUnwritablePathIsReportedOnceWithItsPath)
{
    QTemporaryDir dir;
    QList<platform::Message> shown;
    platform::setMessageSink([&](const platform::Message &m) {
        shown << m;
        return platform::AnswerOk;
    });
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/DT_x.xml"));
    XmlFlux flux(missing);
    {
        const Balise root(flux, "R");
        root("T", 1);
    }
    EXPECT_FALSE(flux.terminer());
    platform::setMessageSink({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().text.contains(missing)) << shown.first().text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

// The writer took the count of a short write for the whole: on a full disk
// (a file-size limit here) a truncated file took its name without a word.
TEST(XmlExport, aWriteTheDiskCannotHoldFailsTheFileWithItsReason)
{
    QTemporaryDir dir;
    QList<platform::Message> shown;
    platform::setMessageSink([&](const platform::Message &m) {
        shown << m;
        return platform::AnswerOk;
    });
    const QString path = dir.filePath(QStringLiteral("DT_x.xml"));
    bool written = true;
    {
        const FileSizeLimit limit(4096);
        XmlFlux flux(path);
        {
            const Balise root(flux, "R");
            for (int i = 0; i < 2000; ++i)
                root("T", QStringLiteral("texte %1").arg(i));
        }
        written = flux.terminer();
    }
    platform::setMessageSink({});
    EXPECT_FALSE(written);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().text.contains(path)) << shown.first().text.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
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
        {QStringLiteral("x\r"), "<R><T>x\n</T></R>"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("t.xml"));
        XmlFlux flux(path);
        Balise(flux, "R")("T", c.value);
        ASSERT_TRUE(flux.terminer());
        EXPECT_EQ(readAll(path), c.saved) << c.value.toStdString();
    }
}
