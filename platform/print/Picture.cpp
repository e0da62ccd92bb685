// Pictures: metafiles through the bounded player, other bytes through Qt's
// image readers.
#include "platform/print/Picture.h"

#include "platform/print/WmfPlayer.h"

#include <QFile>
#include <QPainter>

namespace platform {

// Loads a picture from bytes, a file or a ready QImage, then measures and draws it through
// whichever member of Data is set: the metafile player or the image. A fresh Data is filled first
// and handed to the Picture only on success, so a failed load leaves the picture null. Copies
// share that Data and cannot change it.
struct Picture::Data {
    std::unique_ptr<WmfPlayer> metafile;
    QImage image;
};

Picture Picture::fromData(const QByteArray &data, QString *error)
{
    Picture picture;
    auto d = std::make_shared<Data>();
    if (WmfPlayer::looksLikeMetafile(data)) {
        d->metafile = std::make_unique<WmfPlayer>();
        // Bytes that look like a metafile but fail to load are not tried as an image.
        if (!d->metafile->load(data)) {
            if (error)
                *error = d->metafile->error();
            return picture;
        }
    } else if (!d->image.loadFromData(data)) {
        if (error)
            *error = QStringLiteral("not a picture");
        return picture;
    }
    picture.d = d;
    return picture;
}

Picture Picture::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return fromData(file.readAll(), error);
}

Picture Picture::fromImage(const QImage &image)
{
    Picture picture;
    if (image.isNull())
        return picture;
    auto d = std::make_shared<Data>();
    d->image = image;
    picture.d = d;
    return picture;
}

bool Picture::isMetafile() const
{
    return d && d->metafile;
}

QSizeF Picture::naturalSize() const
{
    if (!d)
        return {};
    if (d->metafile)
        return d->metafile->naturalSize();
    // An image without a resolution counts as 96 dots per inch, which is 96 / 0.0254 or about 3780
    // dots per metre. At that value 96 pixels come to 0.0254 m, one inch, so 1440 twips.
    const double dpmX = d->image.dotsPerMeterX() > 0 ? d->image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = d->image.dotsPerMeterY() > 0 ? d->image.dotsPerMeterY() : 96 / 0.0254;
    return QSizeF(d->image.width() / dpmX / 0.0254 * 1440, d->image.height() / dpmY / 0.0254 * 1440);
}

void Picture::draw(QPainter &painter, const QRectF &target) const
{
    if (!d)
        return;
    if (d->metafile)
        d->metafile->play(painter, target);
    else
        painter.drawImage(target, d->image);
}

} // namespace platform
