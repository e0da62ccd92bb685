// The XML routines of the export files; see XmlExport.h.
#include "export/XmlExport.h"

#include "export/ExportValues.h"
#include "platform/MessageSink.h"
#include "platform/ProgramInfo.h"

#include <QSaveFile>
#include <sstream>
#include <string_view>

namespace projectexport {

namespace {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

XmlDocument xmlNouveauDocument()
{
    return std::make_shared<pugi::xml_document>();
}

QString xmlTexteValide(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            out += c;
        }
    }
    return out;
}

XmlNode xmlCreerElement(const XmlDocument &document, const XmlNode &parent, const QString &name, const QVariant &value)
{
    if (!parent)
        return framework::xmlAjouterElement(document, parent, name, QVariant());
    const QString text = xmlTexteValide(ex_TexteValeur(value));
    return framework::xmlAjouterElement(document, parent, name, text.isEmpty() ? QVariant() : QVariant(text));
}

namespace {

// Gives every text node the form a parser reads back from the raw output:
// line ends become "\n" and texts of white space alone are dropped. Saving
// then writes in one pass exactly what a reader of the file will see.
void normaliserTextes(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata) {
            const std::string_view text = child.value();
            if (text.find_first_not_of(" \t\n\r") == std::string_view::npos) {
                node.remove_child(child);
            } else if (text.find('\r') != std::string_view::npos) {
                std::string lines;
                lines.reserve(text.size());
                for (size_t i = 0; i < text.size(); ++i) {
                    if (text[i] != '\r')
                        lines += text[i];
                    else if (i + 1 >= text.size() || text[i + 1] != '\n')
                        lines += '\n';
                }
                child.set_value(lines.c_str());
            }
        } else {
            normaliserTextes(child);
        }
        child = next;
    }
}

} // namespace

bool xmlSaveFile(const XmlDocument &document, const QString &path)
{
    normaliserTextes(*document);
    std::ostringstream text;
    document->save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string bytes = text.str();

    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
        file.commit())
        return true;
    platform::showMessage(platform::programTitle(),
                          QStringLiteral("Impossible d'écrire le fichier ") + path + QStringLiteral(" : ") +
                              file.errorString(),
                          platform::MsgOkOnly | platform::MsgCritical);
    return false;
}

} // namespace projectexport
