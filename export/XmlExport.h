// The two XML routines of the export files: every datum is an element with
// text (no attributes), and a document is saved as the receiving system
// reads it: no XML declaration, UTF-8 without byte-order mark, no indentation
// or line breaks between elements.
//
// Texts come from the databases and may hold anything a user typed: markup
// characters are escaped by the serialiser, and characters that XML cannot
// hold at all (control characters other than tab, line feed and carriage
// return, unpaired surrogates, U+FFFE and U+FFFF) are left out, so a saved
// file is always well-formed.
#pragma once

#include "framework/XmlRoutines.h"

#include <QString>
#include <QVariant>

namespace projectexport {

using framework::XmlDocument;
using framework::XmlNode;

// A new, empty document.
XmlDocument xmlNouveauDocument();

// Creates the element `name`. Without a parent (a null node) it becomes the
// document's own child and the value is not used. With a parent it is
// appended as the parent's last child, with the value's text
// (ex_TexteValeur) unless that text is empty (Null included): the element
// then stays empty. Returns the new element.
XmlNode xmlCreerElement(const XmlDocument &document, const XmlNode &parent, const QString &name,
                        const QVariant &value = QVariant());

// Saves the document to `path`, replacing a file there. A file that cannot be
// written is reported with its path; false then.
bool xmlSaveFile(const XmlDocument &document, const QString &path);

// The text without the characters that XML 1.0 cannot hold.
QString xmlTexteValide(const QString &text);

} // namespace projectexport
