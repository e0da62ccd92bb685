// Reading one compressed drawing column; see RecordReader.h.
#include "drawing/stored/RecordReader.h"

#include "drawing/DrawingErrors.h"
#include "framework/data/BinaryFields.h"
#include "platform/os/Compression.h"

namespace drawing {

QByteArray lireColonneDessin(const platform::RecordsetPtr &rs, const QString &colonne, const QString &routine,
                             bool *illisible)
{
    if (!rs || rs->eof() || rs->bof() || !rs->hasField(colonne))
        return {};
    // Read as stored, then uncompressed here: a damaged drawing reports one
    // fault for all its columns, not one message per column.
    const QByteArray stored = framework::cmp_LireChampBinaire(rs->field(colonne), platform::Field(), false);
    if (stored.size() < 2)
        return {};
    int code = 0;
    const auto plain = platform::uncompressBlock(stored, &code);
    if (!plain) {
        ErreurDessin(QStringLiteral("Erreur ") + routine + QLatin1Char(' '), code, 1);
        if (illisible)
            *illisible = true;
        return {};
    }
    return *plain;
}

} // namespace drawing
