// Fuzz target for the picture decoder: the input is a picture file's bytes
// (a metafile or an image). Decodes it and, when it is a picture, draws it
// stretched over a small image, as the dossier and the preview do.
#include "platform/print/Picture.h"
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
    QString error;
    const platform::Picture picture =
        platform::Picture::fromData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (picture.isNull())
        return 0;
    picture.naturalSize();
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.draw(painter, QRectF(0, 0, 64, 48));
    return 0;
}
