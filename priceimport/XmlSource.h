// XML price sources: root "PrixArticlesFerlinNOX", groups "Articles", one
// element per article whose children name its values.
//
// Called by the import driver. The root is the first top-level node of that
// name, else the document's first top-level node; when that node is not an
// element (an XML declaration, a comment or a processing instruction before a
// root of another name) nothing can be read, and the driver keeps the file.
// A value is an element's text only when its one child is text: a comment
// beside the text leaves the value empty. Unknown children are shown in a plain
// message and skipped (text by the reader's "#text"); a comment or processing
// instruction among an article's values is passed over without a word.
//
// The file is read from a descriptor opened once without following a link
// or blocking (platform::openForReading), within a bound: the whole file is
// held several times over while it is loaded (its bytes, its text, the
// document model, which alone takes about five times the file), so a source
// above TailleMaxSourceXml is refused before anything is read, and one that
// grows past it while it is read is refused too.
#pragma once

#include "framework/XmlRoutines.h"
#include "priceimport/TextSource.h"

namespace priceimport {

// The largest XML price source read, in bytes (128 MB: over 1,000,000 short
// articles; loading takes about eight times the file's size, a gigabyte).
inline constexpr qint64 TailleMaxSourceXml = 128 * 1024 * 1024;

enum class LectureXml {
    TropGrande,      // the file is larger than TailleMaxSourceXml: nothing read
    NonChargee,      // the file could not be loaded: nothing read
    RacineIllisible, // no root element to read from: nothing read
    Lue,             // the root was walked
};

// Loads the file and hands on every article that has a reference or a
// supplier reference. A file that is not well-formed XML in the encoding it
// declares is not loaded, and no article of it is handed on; `raison` then
// says why (framework::xmlCharger).
LectureXml TraiterXML(const QString &path, const TraiterEnregistrement &traiter, QString *raison = nullptr);
// The same on the file open for reading on `fd` (openForReading), from its
// start. The descriptor stays the caller's.
LectureXml TraiterXML(int fd, const TraiterEnregistrement &traiter, QString *raison = nullptr);

// The record of one article, from its child nodes; each article starts empty.
EnregistrementPrix TraiterArticle(const framework::XmlNode &article);

} // namespace priceimport
