// XML price sources: root "PrixArticlesFerlinNOX", groups "Articles", one
// element per article whose children name its values.
//
// Called by the import driver. The root is the first top-level node of that
// name, else the document's first top-level node; when that node is not an
// element (an XML declaration before a root of another name) nothing can be
// read, and the driver keeps the file. Unknown children are shown in a plain
// message and skipped.
#pragma once

#include "framework/XmlRoutines.h"
#include "priceimport/TextSource.h"

namespace priceimport {

enum class LectureXml {
    NonChargee,      // the file could not be loaded: nothing read
    RacineIllisible, // no root element to read from: nothing read
    Lue,             // the root was walked
};

// Loads the file and hands on every article that has a reference or a
// supplier reference. A file that is not well-formed XML in the encoding it
// declares is not loaded, and no article of it is handed on; `raison` then
// says why (framework::xmlCharger).
LectureXml TraiterXML(const QString &path, const TraiterEnregistrement &traiter, QString *raison = nullptr);

// The record of one article, from its child nodes; each article starts empty.
EnregistrementPrix TraiterArticle(const framework::XmlNode &article);

} // namespace priceimport
