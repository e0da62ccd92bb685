/*
 * Loads, searches, extends and saves XML trees held by a shared pointer. Both ways of loading end
 * in xmlChargerOctets, which decodes the bytes to text, parses them as UTF-8 and hands over the
 * tree only when every check has passed. Selections go through XPath and turn an attribute match
 * into the element that carries it. Nodes are light handles into the tree, so the document must
 * stay alive while they are used, and a change made through one handle is seen through the others.
 */
#include "framework/XmlRoutines.h"

#include <QDateTime>
#include <QFile>
#include <optional>
#include <utility>

#include "platform/db/JetSqlRewrite.h"
#include "platform/os/XmlText.h"

namespace framework {

namespace {

std::string utf8(const QString &s)
{
    return s.toStdString();
}

std::optional<pugi::xpath_node> selectOne(const pugi::xml_node &from, const QString &path)
{
    // Stops at an empty start node, so that a chained selection simply yields nothing.
    if (!from)
        return std::nullopt;
    try {
        const pugi::xpath_node n = from.select_node(utf8(path).c_str());
        if (!n)
            return std::nullopt;
        return n;
    } catch (const pugi::xpath_exception &) {
        return std::nullopt; // a bad path selects nothing
    }
}

pugi::xml_node nodeOf(const pugi::xpath_node &n)
{
    // For an attribute match node() is empty and parent() is the owning element.
    return n.node() ? n.node() : n.parent(); // an attribute selects through its element
}

bool hasDoctype(const pugi::xml_node &doc)
{
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            return true;
    return false;
}

// The text an element takes for a value: numbers with "." whatever the
// locale, booleans as True/False, dates in the stored date form.
QString valueText(const QVariant &value)
{
    // Each type is converted by hand because QVariant's own text differs: a boolean would give
    // "true", not "True". The shortest form writes 0.1 as "0.1" and still reads back as the same
    // number.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return platform::jetDateText(value.toDateTime());
    case QMetaType::QDate:
        return platform::jetDateText(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        return value.toString();
    }
}

} // namespace

bool xmlCharger(const QString &path, XmlDocument &document, QString *why)
{
    // Emptied first, so a failed load never leaves the caller with the previous document.
    document.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it could read even after an error, so the error state has to be tested
    // before the bytes are used.
    if (file.error() != QFileDevice::NoError) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return xmlChargerOctets(std::move(bytes), document, why);
}

bool xmlChargerOctets(QByteArray bytes, XmlDocument &document, QString *why)
{
    document.reset();
    QByteArray utf8;
    {
        QString text;
        const bool ok = platform::xmlText(bytes, text, why);
        bytes = QByteArray(); // each copy goes once the next is made
        if (!ok)
            return false;
        utf8 = text.toUtf8();
    }
    auto doc = std::make_shared<pugi::xml_document>();
    // Comments and processing instructions stay nodes where they stand: a
    // comment before the root is the document's first child, and an element
    // holding a comment beside its text has no single text child.
    const unsigned options =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;
    // load_buffer works on its own copy, so the local UTF-8 bytes may go when the function ends.
    // The encoding is given explicitly because the bytes were just converted, whatever the
    // declaration still says.
    const pugi::xml_parse_result result =
        doc->load_buffer(utf8.constData(), size_t(utf8.size()), options, pugi::encoding_utf8);
    // hasDoctype depends on parse_doctype above: without that option the parser skips the DOCTYPE
    // and no node is left to find.
    if (!result || hasDoctype(*doc)) {
        if (why)
            *why = result ? QStringLiteral("DOCTYPE refusé") : QString::fromUtf8(result.description());
        return false;
    }
    // The tree holds text, no longer the file's bytes: its declaration must
    // not name the encoding they were in.
    pugi::xml_node declaration = doc->first_child();
    if (declaration.type() == pugi::node_declaration)
        declaration.remove_attribute("encoding");
    document = doc;
    return true;
}

bool xmlEnregistrer(const XmlDocument &document, const QString &path)
{
    if (!document)
        return false;
    // The declaration is added to the tree in memory too, so after a save it is the first child
    // from which the root selections start. With format_raw nothing is indented and the tab has no
    // effect.
    if (document->first_child().type() != pugi::node_declaration) {
        pugi::xml_node decl = document->prepend_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
    }
    return document->save_file(QFile::encodeName(path).constData(), "\t", pugi::format_raw, pugi::encoding_utf8);
}

void xmlLiberer(XmlDocument &document)
{
    document.reset();
}

bool xmlNoeudRacine(const XmlDocument &document, XmlNode &node, const QString &path)
{
    if (!document)
        return false;
    // When the first child is a declaration, a relative path such as "Item" looks below it and
    // finds nothing; an absolute one such as "/Root/Item" starts from the document again.
    const auto found = selectOne(document->first_child(), path);
    if (!found)
        return false;
    node = nodeOf(*found);
    return true;
}

bool xmlNoeudsRacine(const XmlDocument &document, const QString &path, XmlNodeList &nodes)
{
    nodes.clear();
    if (!document || !document->first_child())
        return false;
    try {
        // An element is listed once per matching attribute, so it can appear several times. A
        // valid path that matches nothing gives true with an empty list.
        for (const pugi::xpath_node &n : document->first_child().select_nodes(utf8(path).c_str()))
            nodes << nodeOf(n);
    } catch (const pugi::xpath_exception &) {
        return false;
    }
    return true;
}

bool xmlNoeudChemin(const XmlNode &node, XmlNode &found, const QString &path1, const QString &path2)
{
    const auto first = selectOne(node, path1);
    if (!first)
        return false;
    // Only the first match of path1 is followed: if path2 matches only under a second one, the
    // result is false.
    const auto second = selectOne(nodeOf(*first), path2);
    if (!second)
        return false;
    found = nodeOf(*second);
    return true;
}

bool xmlEnfantsChemin(const XmlNode &node, const QString &path1, const QString &path2, XmlNodeList &children)
{
    children.clear();
    XmlNode found;
    if (!xmlNoeudChemin(node, found, path1, path2))
        return false;
    for (pugi::xml_node child = found.first_child(); child; child = child.next_sibling())
        children << child;
    // False covers both a node that was not found and a node without children.
    return !children.isEmpty();
}

QString xmlTexteNoeud(const XmlNode &node)
{
    const pugi::xml_node child = node.first_child();
    // Mixed content, a child element or a CDATA section gives an empty text, as does an element
    // with no child.
    if (!child || child.next_sibling() || child.type() != pugi::node_pcdata)
        return {};
    return QString::fromUtf8(child.value());
}

XmlNode xmlAjouterElement(const XmlDocument &document, const XmlNode &parent, const QString &name,
                          const QVariant &value)
{
    // The document is used only in this case and must then be set.
    if (!parent)
        return document->append_child(utf8(name).c_str());
    XmlNode target = parent; // a handle: appending changes the shared tree
    XmlNode element = target.append_child(utf8(name).c_str());
    // Null adds no text node, so xmlTexteNoeud reads the element back as "".
    if (!value.isNull() && value.isValid())
        element.text().set(utf8(valueText(value)).c_str());
    return element;
}

} // namespace framework
