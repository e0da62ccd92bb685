// Finished pages kept in a temporary file; see PageSpool.h.
#include "platform/print/PageSpool.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <type_traits>
#include <unistd.h>

namespace platform {
namespace {

// Operation kinds as written: the alternatives of DrawOp in their order.
static_assert(std::variant_size_v<DrawOp> == 7 && std::is_same_v<std::variant_alternative_t<0, DrawOp>, TextOp> &&
                  std::is_same_v<std::variant_alternative_t<6, DrawOp>, PictureOp>,
              "the spool numbers the operations as DrawOp does");

template <typename T> void put(QByteArray &out, const T &value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void putRect(QByteArray &out, const QRectF &r)
{
    put(out, r.x());
    put(out, r.y());
    put(out, r.width());
    put(out, r.height());
}

void putPen(QByteArray &out, const PenSpec &pen)
{
    put(out, pen.color);
    put(out, pen.width);
    put(out, qint32(pen.style));
}

void putBrush(QByteArray &out, const BrushSpec &brush)
{
    put(out, brush.color);
    put(out, qint32(brush.style));
}

// Reads from a part, never past its end: `ok` turns false at the first value
// that is not all there.
struct Reader {
    const char *at;
    const char *end;
    bool ok = true;

    template <typename T> T get()
    {
        T value{};
        if (!ok || end - at < qsizetype(sizeof value)) {
            ok = false;
            return value;
        }
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    QRectF rect()
    {
        const double x = get<double>(), y = get<double>(), w = get<double>(), h = get<double>();
        return QRectF(x, y, w, h);
    }
    PenSpec pen()
    {
        PenSpec p;
        p.color = get<qint32>();
        p.width = get<double>();
        p.style = get<qint32>();
        return p;
    }
    BrushSpec brush()
    {
        BrushSpec b;
        b.color = get<qint32>();
        b.style = get<qint32>();
        return b;
    }
    QString text()
    {
        const quint32 n = get<quint32>();
        if (!ok || quint64(end - at) < quint64(n) * 2) {
            ok = false;
            return {};
        }
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), at, size_t(n) * 2);
        at += qsizetype(n) * 2;
        return s;
    }
};

// Moves `size` bytes between `data` and the file at `offset` with pread or
// pwrite, over as many calls as the system needs; false on an error or an
// end of file.
template <typename Call, typename Buffer>
bool transferAll(Call call, int fd, Buffer *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = call(fd, data, size_t(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool writeAll(int fd, const char *data, qint64 size, qint64 offset)
{
    return transferAll(::pwrite, fd, data, size, offset);
}

bool readAll(int fd, char *data, qint64 size, qint64 offset)
{
    return transferAll(::pread, fd, data, size, offset);
}

} // namespace

PageSpool::~PageSpool()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int PageSpool::fontIndex(const FontSpec &font)
{
    if (lastFont_ >= 0 && fonts_[lastFont_] == font)
        return lastFont_;
    lastFont_ = int(fonts_.indexOf(font));
    if (lastFont_ < 0) {
        fonts_ << font;
        lastFont_ = int(fonts_.size() - 1);
    }
    return lastFont_;
}

void PageSpool::encode(QByteArray &out, const DrawOp &op)
{
    put(out, quint8(op.index()));
    if (const auto *t = std::get_if<TextOp>(&op)) {
        put(out, t->origin.x());
        put(out, t->origin.y());
        put(out, quint32(t->text.size()));
        out.append(reinterpret_cast<const char *>(t->text.constData()), t->text.size() * 2);
        put(out, qint32(fontIndex(t->font)));
        put(out, t->color);
        putRect(out, t->clip);
    } else if (const auto *l = std::get_if<LineOp>(&op)) {
        put(out, l->line.x1());
        put(out, l->line.y1());
        put(out, l->line.x2());
        put(out, l->line.y2());
        putPen(out, l->pen);
    } else if (const auto *r = std::get_if<RectOp>(&op)) {
        putRect(out, r->rect);
        putPen(out, r->pen);
        putBrush(out, r->brush);
    } else if (const auto *e = std::get_if<EllipseOp>(&op)) {
        putRect(out, e->rect);
        putPen(out, e->pen);
        putBrush(out, e->brush);
        put(out, quint8(e->arc));
        put(out, e->start);
        put(out, e->end);
    } else if (const auto *p = std::get_if<PolyOp>(&op)) {
        put(out, quint32(p->points.size()));
        for (const QPointF &point : p->points) {
            put(out, point.x());
            put(out, point.y());
        }
        put(out, quint8(p->closed));
        putPen(out, p->pen);
        putBrush(out, p->brush);
    } else if (const auto *f = std::get_if<FillOp>(&op)) {
        putRect(out, f->rect);
        put(out, f->color);
    } else if (const auto *pic = std::get_if<PictureOp>(&op)) {
        put(out, quint32(pictures_.size()));
        pictures_ << pic->picture;
        putRect(out, pic->rect);
        put(out, qint32(pic->align));
    }
}

bool PageSpool::decode(const char *&at, const char *end, QList<DrawOp> &ops) const
{
    Reader in{at, end};
    const quint8 kind = in.get<quint8>();
    switch (kind) {
    case 0: {
        TextOp t;
        const double x = in.get<double>(), y = in.get<double>();
        t.origin = QPointF(x, y);
        t.text = in.text();
        const qint32 font = in.get<qint32>();
        if (font < 0 || font >= fonts_.size())
            return false;
        t.font = fonts_[font];
        t.color = in.get<qint32>();
        t.clip = in.rect();
        ops << std::move(t);
        break;
    }
    case 1: {
        LineOp l;
        const double x1 = in.get<double>(), y1 = in.get<double>(), x2 = in.get<double>(), y2 = in.get<double>();
        l.line = QLineF(x1, y1, x2, y2);
        l.pen = in.pen();
        ops << l;
        break;
    }
    case 2: {
        RectOp r;
        r.rect = in.rect();
        r.pen = in.pen();
        r.brush = in.brush();
        ops << r;
        break;
    }
    case 3: {
        EllipseOp e;
        e.rect = in.rect();
        e.pen = in.pen();
        e.brush = in.brush();
        e.arc = in.get<quint8>() != 0;
        e.start = in.get<double>();
        e.end = in.get<double>();
        ops << e;
        break;
    }
    case 4: {
        PolyOp p;
        const quint32 n = in.get<quint32>();
        if (!in.ok || quint64(end - in.at) < quint64(n) * 16)
            return false;
        p.points.reserve(n);
        for (quint32 k = 0; k < n; ++k) {
            const double x = in.get<double>(), y = in.get<double>();
            p.points << QPointF(x, y);
        }
        p.closed = in.get<quint8>() != 0;
        p.pen = in.pen();
        p.brush = in.brush();
        ops << std::move(p);
        break;
    }
    case 5: {
        FillOp f;
        f.rect = in.rect();
        f.color = in.get<qint32>();
        ops << f;
        break;
    }
    case 6: {
        const quint32 picture = in.get<quint32>();
        if (picture >= quint32(pictures_.size()))
            return false;
        PictureOp p;
        p.picture = pictures_[picture];
        p.rect = in.rect();
        p.align = in.get<qint32>();
        ops << std::move(p);
        break;
    }
    default:
        return false;
    }
    at = in.at;
    return in.ok;
}

bool PageSpool::store(int index, const QList<DrawOp> &ops)
{
    if (index < 0)
        return false;
    if (fd_ < 0) {
        QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/nox-pages-XXXXXX"));
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0)
            return false;
        ::unlink(name.constData());
        end_ = 0;
    }
    const qsizetype pictures = pictures_.size();
    buffer_.clear();
    for (const DrawOp &op : ops)
        encode(buffer_, op);
    if (!writeAll(fd_, buffer_.constData(), buffer_.size(), end_)) {
        pictures_.resize(pictures);
        return false;
    }
    if (parts_.size() <= index)
        parts_.resize(index + 1);
    parts_[index] << Part{end_, buffer_.size()};
    end_ += buffer_.size();
    return true;
}

bool PageSpool::load(int index, QList<DrawOp> &ops) const
{
    if (!holds(index))
        return true;
    for (const Part &part : parts_[index]) {
        QByteArray bytes(part.size, Qt::Uninitialized);
        if (!readAll(fd_, bytes.data(), part.size, part.offset))
            return false;
        const char *at = bytes.constData();
        const char *end = at + bytes.size();
        while (at < end)
            if (!decode(at, end, ops))
                return false;
    }
    return true;
}

void PageSpool::clear()
{
    parts_.clear();
    fonts_.clear();
    lastFont_ = -1;
    pictures_.clear();
    end_ = 0;
    if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace platform
