// The system's error texts; see SystemError.h.
#include "platform/os/SystemError.h"

#include <QStringDecoder>

#include <cstring>
#include <langinfo.h>

namespace platform {

QString systemErrorText(int code)
{
    const char *text = std::strerror(code);
    const QByteArray codeset(nl_langinfo(CODESET));
    if (codeset.isEmpty() || codeset == "UTF-8" || codeset == "utf8")
        return QString::fromUtf8(text);
    QStringDecoder decoder(codeset.constData());
    if (decoder.isValid())
        return decoder.decode(QByteArrayView(text));
    // Without a converter for it, a single-byte set is read as Latin-1, which
    // places the accented letters of the Latin sets where they are.
    return QString::fromLatin1(text);
}

} // namespace platform
