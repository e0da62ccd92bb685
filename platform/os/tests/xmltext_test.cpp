// XML files decoded in the encoding they declare, and refused whole when
// they are not well-formed.
#include "platform/os/XmlText.h"

#include "platform/os/tests/QtPrinters.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using platform::xmlText;

// Declared single-byte encodings were read as UTF-8 (each accented letter a
// replacement character), and a lenient parser took a bare "&" and the
// records before it.
TEST(XmlText, decodesTheDeclaredEncodingAndRefusesWhatIsNotWellFormed)
{
    const QString decor = QString::fromUtf8("Chêne doré 5 €");
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const struct {
        const char *name;
        QByteArray bytes;
        QString element; // the text of <d>; empty when refused
        const char *why; // the start of the reason when refused
    } cases[] = {
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><d>Ch\xEAne dor\xE9 5 \x80</d>", decor, ""},
        {"ISO-8859-15", "<?xml version='1.0' encoding='ISO-8859-15'?>\n<d>Ch\xEAne dor\xE9 5 \xA4</d>", decor, ""},
        {"UTF-8 by default", "<d>" + decor.toUtf8() + "</d>", decor, ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<d>" + decor.toUtf8() + "</d>", decor, ""},
        {"UTF-16 with its mark", "\xFF\xFE" + QByteArray(utf16.encode("<d>" + decor + "</d>")), decor, ""},
        {"a bare ampersand", "<r><d>A & B</d><d>C</d></r>", {}, "ligne 1, colonne "},
        {"Windows bytes under no declaration", "<d>dor\xE9</d>", {}, "octets invalides en UTF-8"},
        // A byte the code page leaves undefined came through as a control
        // character, where XML parsers refuse the file; ISO-8859 defines it.
        {"a byte windows-1252 leaves undefined",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<d>Ch\xEAne\x81</d>",
         {},
         "octet 0x81 non défini en windows-1252, ligne 2"},
        {"the same byte in ISO-8859-15", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><d>Ch\xEAne\x81</d>",
         QString::fromUtf8("Chêne") + QChar(0x81), ""},
        {"an encoding nobody knows",
         "<?xml version=\"1.0\" encoding=\"x-nox\"?><d/>",
         {},
         "encodage « x-nox » inconnu"},
        {"two roots", "<d>A</d><d>B</d>", {}, "ligne 1, colonne "},
        {"a DOCTYPE", "<!DOCTYPE d [<!ENTITY e \"x\">]><d>&e;</d>", {}, "DOCTYPE refusé"},
        {"empty", "", {}, "ligne 1, colonne "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString text, why;
        const bool accepted = xmlText(c.bytes, text, &why);
        EXPECT_EQ(accepted, !c.element.isEmpty()) << why.toStdString();
        if (accepted)
            EXPECT_TRUE(text.contains("<d>" + c.element + "</d>")) << text.toStdString();
        else
            EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.why))) << why.toStdString();
    }
}
