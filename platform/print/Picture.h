// A picture to be drawn into a rectangle: a Windows metafile (played by our
// own bounded player) or any raster image Qt reads. Pictures are shared
// values, cheap to copy into the pages of a print document.
//
// Natural sizes are in twips: a placeable metafile from its bounding box and
// units per inch, a standard metafile from its window at 15 twips a unit (the
// screen's pixels), an image from its resolution (96 dpi when it has none).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace platform {

class WmfPlayer;

class Picture
{
public:
    Picture() = default;

    // A metafile or an image from its bytes; a null picture when the bytes are
    // neither (a malformed metafile included; `error` then says why).
    static Picture fromData(const QByteArray &data, QString *error = nullptr);
    static Picture fromFile(const QString &path, QString *error = nullptr);
    static Picture fromImage(const QImage &image);

    bool isNull() const { return !d; }
    bool isMetafile() const;
    QSizeF naturalSize() const; // twips

    // Stretches the picture over `target` (painter units).
    void draw(QPainter &painter, const QRectF &target) const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

} // namespace platform
