// The drawing surface: operations kept in one list, rendered on demand.
#include "platform/print/DrawingSurface.h"

#include "platform/print/MetafileWriter.h"
#include "platform/os/SaveFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

namespace platform {

// Drops the operations only; size, coordinate space and units per inch stay for the next picture.
void DrawingSurface::clear()
{
    ops_.clear();
}

void DrawingSurface::setSize(int width, int height)
{
    size_ = QSize(qMax(1, width), qMax(1, height));
}

// A space without width or height is ignored and the former one kept, because toImage() divides by
// both.
void DrawingSurface::setCoordinateSpace(const QRectF &space)
{
    if (space.width() != 0 && space.height() != 0)
        space_ = space;
}

void DrawingSurface::addOp(DrawOp op)
{
    ops_.append(std::move(op));
}

// Drawing multiplies the size by TwipsPerPoint again, so 10 becomes 0.5 here and comes out 10
// units high.
FontSpec DrawingSurface::deviceFont(const FontSpec &font) const
{
    // Fonts are sized in twips (points x 20); here a point is one unit.
    FontSpec scaled = font;
    scaled.size = font.size / TwipsPerPoint;
    return scaled;
}

QImage DrawingSurface::toImage() const
{
    QImage image(size_, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter applies the later call first: a point is moved by the space's origin, then
    // scaled. With a space 100 wide starting at 50 and a picture of 200 pixels, x = 75 lands on
    // pixel 50.
    painter.scale(size_.width() / space_.width(), size_.height() / space_.height());
    painter.translate(-space_.topLeft());
    renderOps(painter, ops_);
    return image;
}

bool DrawingSurface::savePicture(const QString &path, QString *error) const
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "wmf")
        return saveMetafile(path, error);
    // An unknown extension changes the contents to PNG but not the file's name.
    const QByteArray format = QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray("png");
    // Through a SaveFile: an image a full disk cut short never takes the name.
    SaveFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.errorText();
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(toImage())) {
        // When the file itself failed, its own message gives the cause, so it goes before the
        // image writer's.
        if (error)
            *error = file.failed() ? file.errorText() : writer.errorString();
        return false;
    }
    if (file.commit())
        return true;
    if (error)
        *error = file.errorText();
    return false;
}

bool DrawingSurface::saveMetafile(const QString &path, QString *error) const
{
    SaveFile file(path);
    const QByteArray bytes = writeMetafile(ops_, space_.toAlignedRect(), unitsPerInch_);
    // The chain stops at the first failure, so a short write is not committed.
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorText();
    return false;
}

} // namespace platform
