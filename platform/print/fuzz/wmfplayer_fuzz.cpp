// Fuzz target for the metafile player: the input is a metafile. Loads it and,
// when it is accepted, plays it onto a small image, as a logo or an item
// picture is drawn at every repaint.
#include "platform/print/WmfPlayer.h"
#include "platform/os/fuzz/FuzzSupport.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::startGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::WmfPlayer player;
    if (!player.load(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    player.naturalSize();
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    player.play(painter, QRectF(2, 2, 60, 44));
    return 0;
}
