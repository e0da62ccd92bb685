// The XML helpers of the programs (Lotcourier's documents, Tariffeed's price
// files) over a pugixml document object model with XPath selection.
//
// Loading keeps the XML declaration, comments and processing instructions as
// nodes where they stand, as the programs' paths expect: root selections start
// from the document's first child, which is then the declaration or a comment
// before the root, and an element's text is read only when its one child is
// text. A file is decoded in the encoding it declares and must be
// well-formed (platform/os/XmlText.h): a file that is not is refused whole,
// never read in part. A file holding a DOCTYPE is refused (no entity of any
// kind is expanded). Saving puts the declaration <?xml version="1.0"?> first.
// Selection failures, bad paths included, give false or an empty text.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <pugixml.hpp>

namespace framework {

using XmlDocument = std::shared_ptr<pugi::xml_document>;
using XmlNode = pugi::xml_node;
using XmlNodeList = QList<pugi::xml_node>;

// Loads a file into a new document; false (and no document) when it cannot
// be read, is not well-formed or holds a DOCTYPE, with the reason in `why`
// when given.
bool xmlCharger(const QString &path, XmlDocument &document, QString *why = nullptr);
// The same from the file's bytes, already read (within the caller's bound);
// they are let go as soon as they are decoded.
bool xmlChargerOctets(QByteArray bytes, XmlDocument &document, QString *why = nullptr);
// Saves with the declaration first; false when the file cannot be written.
bool xmlEnregistrer(const XmlDocument &document, const QString &path);
void xmlLiberer(XmlDocument &document);

// Selections from the document's first child.
bool xmlNoeudRacine(const XmlDocument &document, XmlNode &node, const QString &path);
bool xmlNoeudsRacine(const XmlDocument &document, const QString &path, XmlNodeList &nodes);
// path1 from the node, then path2 from the node found.
bool xmlNoeudChemin(const XmlNode &node, XmlNode &found, const QString &path1, const QString &path2);
// The child nodes of the node that path1 then path2 select; true when there is one.
bool xmlEnfantsChemin(const XmlNode &node, const QString &path1, const QString &path2, XmlNodeList &children);

// The node's text when its one child is a text node, else "".
QString xmlTexteNoeud(const XmlNode &node);

// A new element: under `parent` with the value as its text (none for Null),
// or, without a parent, as the document's own child (value unused).
XmlNode xmlAjouterElement(const XmlDocument &document, const XmlNode &parent, const QString &name,
                          const QVariant &value);

} // namespace framework
