// The text of an XML file, decoded as the file says and checked to be
// well-formed before any document model sees it.
//
// The encoding comes from a byte-order mark (UTF-8, UTF-16), else from the
// XML declaration's encoding (windows-1252, ISO-8859-15 and the others the
// system's converters know), else UTF-8, as XML prescribes. Bytes that are not
// valid in that encoding (also those a code page leaves undefined, such as
// 0x81 in windows-1252, which the converters pass on as control
// characters), an encoding no converter knows, a DOCTYPE (no
// entity of any kind is expanded) and any well-formedness error (a bare "&",
// a tag left open, text after the root) refuse the whole file, with a reason
// that says where. Lenient parsers take such files in part; a caller that
// acts on what it read must not.
//
// Used by the XML loading of the framework (price files, report templates).
// The whole text is held: callers load whole documents anyway.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Decodes and checks `bytes`; false, with `why` (when given) in words for the
// user, when the file is refused.
bool xmlText(const QByteArray &bytes, QString &text, QString *why = nullptr);

} // namespace platform
