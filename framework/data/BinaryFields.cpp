/*
 * Moves long binary fields from a record to memory or to a file, and wraps the compression calls.
 * Reading takes the field's actual size first, then fetches pieces by offset and, if asked, passes
 * the whole to cmp_Decompresser. Output arrays are cleared before any work, so a failure leaves
 * them empty. The copy to a file fetches its own pieces and writes each one at once, without
 * holding the whole field in memory.
 */
#include "framework/data/BinaryFields.h"

#include <QFile>
#include <algorithm>

#include "platform/os/Compression.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SaveFile.h"

namespace framework {

namespace {

constexpr qsizetype kChunk = 255;

// Reads `size` bytes of the field by offset, in the component's pieces.
// Offsets rather than the recordset's running position, so that a second
// read of the same record gives the same bytes.
QByteArray readPieces(const platform::Field &field, qsizetype size)
{
    if (size < 256)
        return field.getChunk(0, size);
    QByteArray out;
    out.reserve(size);
    // The last piece is shortened to what remains: 600 bytes are read as 255, 255 and 90.
    for (qsizetype offset = 0; offset < size; offset += kChunk)
        out += field.getChunk(offset, std::min(kChunk, size - offset));
    return out;
}

void showComponentError(const char *what, int code)
{
    // A code of zero or more gets a blank where a negative one has its minus sign.
    const QString number = code < 0 ? QString::number(code) : QLatin1Char(' ') + QString::number(code);
    platform::showMessage(platform::programTitle(),
                          QString::fromLatin1(what) + QStringLiteral(" unsuccessful. Error # ") + number +
                              QStringLiteral(" occurred. ") + QStringLiteral("Description: ") +
                              platform::compressionErrorText(code));
}

} // namespace

QByteArray cmp_LireChampBinaire(const platform::Field &adoField, const platform::Field &daoField, bool uncompress)
{
    const platform::Field &field = adoField.isValid() ? adoField : daoField;
    const qsizetype size = field.actualSize();
    if (size <= 0)
        return {};
    const QByteArray bytes = readPieces(field, size);
    if (!uncompress)
        return bytes;
    QByteArray plain;
    // The result can be ignored: on failure the message has been shown and plain is empty.
    cmp_Decompresser(bytes, plain);
    return plain;
}

bool cmp_Decompresser(const QByteArray &input, QByteArray &output)
{
    output.clear();
    // Too short to be handed to the component, and not treated as an error.
    if (input.size() < 2)
        return true;
    int code = 0;
    const auto plain = platform::uncompressBlock(input, &code);
    if (!plain) {
        showComponentError("UnCompression", code);
        return false;
    }
    output = *plain;
    return true;
}

bool cmp_Compresser(const QByteArray &input, QByteArray &output)
{
    output.clear();
    if (input.isEmpty())
        return true;
    output = platform::compressBlock(input);
    return true;
}

int cmp_NbElements(const QByteArray &array)
{
    return array.isEmpty() ? -1 : int(array.size());
}

bool cmp_ChampVersFichier(const platform::Field &adoField, const QString &path)
{
    // The old file goes first, so a failure further on leaves no file under this name, not the
    // former one.
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    const qsizetype size = adoField.actualSize();
    if (size <= 0)
        return true;
    // Written whole or not at all: a short write (a full disk) leaves no
    // truncated file under the name.
    platform::SaveFile file(path);
    if (!file.open())
        return false;
    for (qsizetype offset = 0; offset < size; offset += kChunk) {
        const QByteArray chunk = adoField.getChunk(offset, std::min(kChunk, size - offset));
        if (file.write(chunk) != chunk.size())
            return false;
    }
    // The file takes its place only here; each earlier return leaves it uncommitted.
    return file.commit();
}

} // namespace framework
