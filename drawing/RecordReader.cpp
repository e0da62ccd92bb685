// Reading one compressed drawing column; see RecordReader.h.
#include "drawing/RecordReader.h"

#include "drawing/DrawingErrors.h"
#include "framework/BinaryFields.h"
#include "platform/Compression.h"

namespace drawing {

QByteArray lireColonneDessin(const platform::Field &field, const QString &routine)
{
    // Read as stored, then uncompressed here: a damaged drawing reports one
    // fault for all its columns, not one message per column.
    const QByteArray stored = framework::cmp_LireChampBinaire(field, platform::Field(), false);
    if (stored.size() < 2)
        return {};
    int code = 0;
    const auto plain = platform::uncompressBlock(stored, &code);
    if (!plain) {
        ErreurDessin(QStringLiteral("Erreur ") + routine + QLatin1Char(' '), code, 1);
        return {};
    }
    return *plain;
}

} // namespace drawing
