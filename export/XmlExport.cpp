// The XML routines of the export files; see XmlExport.h.
#include "export/XmlExport.h"

#include "export/ExportValues.h"
#include "platform/MessageSink.h"
#include "platform/ProgramInfo.h"

#include <QSaveFile>
#include <sstream>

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

bool xmlSaveFile(const XmlDocument &document, const QString &path)
{
    // The document is written as its serialised text reads back: what is
    // saved is exactly what a reader of the file will see.
    std::ostringstream text;
    document->save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string serialised = text.str();
    document->load_buffer(serialised.data(), serialised.size());
    std::ostringstream reparsed;
    document->save(reparsed, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string bytes = reparsed.str();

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
