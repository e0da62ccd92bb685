// Fuzz target for the stored item drawing: the input is split into columns,
// loaded through the drawing row as the printing entry loads it, and the model
// is built from them; profile layers are loaded too.
//
// Input: a run of chunks, each one byte naming the column (its value modulo
// 21: 0 to 10 the eleven drawing columns in loading order, 11 to 20 the ten
// profile layers), two bytes of length (little-endian) and that many bytes.
// A drawing column's bytes are records that the target compresses, unless the
// naming byte's high bit is set: then they are the stored (compressed) column
// itself. A later chunk for the same column replaces the earlier one.
//
// Beyond memory and undefined-behaviour faults, the target stops on a second
// message for one drawing: a damaged drawing shows at most one.
#include "datalayer/ProjectRecordsets.h"
#include "drawing/DrawingModel.h"
#include "drawing/ModelBuilder.h"
#include "drawing/ProfileLibrary.h"
#include "drawing/StoredDrawing.h"
#include "platform/Compression.h"
#include "platform/MessageSink.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {
int messages = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    platform::setMessageSink([](const platform::Message &) {
        ++messages;
        return platform::AnswerOk;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr int drawingColumns = int(std::size(drawing::ColonnesDessin));
    constexpr int profileLayers = int(std::size(drawing::ColonnesProfil));
    QStringList names;
    for (const char *column : drawing::ColonnesDessin)
        names << QString::fromLatin1(column);
    QVariantList row(drawingColumns);
    QList<QByteArray> layers(profileLayers);

    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t tag = data[at];
        const size_t length = std::min<size_t>(size - at - 3, size_t(data[at + 1]) | size_t(data[at + 2]) << 8);
        const QByteArray bytes(reinterpret_cast<const char *>(data + at + 3), qsizetype(length));
        at += 3 + length;
        const int column = (tag & 0x7f) % (drawingColumns + profileLayers);
        if (column < drawingColumns)
            row[column] = (tag & 0x80) ? bytes : platform::compressBlock(bytes);
        else
            layers[column - drawingColumns] = bytes;
    }

    messages = 0;
    drawing::VideTablesBin();
    drawing::InitTablesDessin();
    datalayer::RsDessinAssocie = platform::Recordset::fromRows(names, {row});
    for (void (*loader)() :
         {drawing::ChargeBinGroupes, drawing::ChargeBinDessins, drawing::ChargeBinPrimaires, drawing::ChargeBinConges,
          drawing::ChargeBinTraits, drawing::ChargeBinTextes, drawing::ChargeBinMotifs, drawing::ChargeBinCotes,
          drawing::ChargeBinPointsCotes, drawing::ChargeBinHachures, drawing::ChargeBinPointsHachures})
        loader();
    drawing::TransfertPrimairesElevation();
    for (int k = 0; k < profileLayers; ++k)
        drawing::chargeCoucheProfil(QString::fromLatin1(drawing::ColonnesProfil[k]), layers[k]);
    if (messages > 1)
        std::abort();

    datalayer::RsDessinAssocie.reset();
    drawing::VideTablesBin();
    drawing::InitTablesDessin();
    drawing::des_ResetProfil();
    return 0;
}
