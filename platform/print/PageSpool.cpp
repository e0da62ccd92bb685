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

// Writes values one after the other into room made at the end of a buffer
// beforehand: a page holds hundreds of operations of a dozen values each, and
// appending each value on its own cost more than everything else the spool
// does.
struct Writer {
    // Not checked against the buffer's end: encode() makes the room before the first value.
    char *at;

    // Copies the value's bytes as they lie in memory, with no alignment needed. As many bytes go
    // out as the type has, so Reader must fetch the same types in the same order.
    template <typename T> void put(const T &value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    }
    void bytes(const void *data, size_t size)
    {
        std::memcpy(at, data, size);
        at += size;
    }
    void rect(const QRectF &r)
    {
        put(r.x());
        put(r.y());
        put(r.width());
        put(r.height());
    }
    void pen(const PenSpec &pen)
    {
        put(pen.color);
        put(pen.width);
        // Cast to a fixed width, since Reader::pen() fetches 4 bytes for it.
        put(qint32(pen.style));
    }
    void brush(const BrushSpec &brush)
    {
        put(brush.color);
        put(qint32(brush.style));
    }
};

// The most an operation takes besides its text or points: kind, rectangle,
// pen, brush and the few values of the largest kind.
constexpr qsizetype FixedPartMax = 128;

// Reads from a part, never past its end: `ok` turns false at the first value
// that is not all there.
struct Reader {
    const char *at;
    const char *end;
    // Stays false once it is, so a caller can fetch several values and test it once at the end.
    bool ok = true;

    // After a failure it returns zero values and no longer moves `at`.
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
        // Fetched in separate declarators, which run left to right; as arguments of one call their
        // order would be unspecified.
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
        // The length is compared before the string is allocated, and in 64 bits, where doubling a
        // damaged count cannot wrap round to a small one.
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
        // A signal interrupted the call before anything moved, so the same piece is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            // Nothing moved and no error: the room ran out (a write) or the
            // file ended (a read).
            errno = std::is_const_v<Buffer> ? ENOSPC : EIO;
            return false;
        }
        // A call may move less than asked: after 60 of 100 bytes, the next one asks for 40 at an
        // offset 60 further on.
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// The const buffer is what makes transferAll() report a stalled transfer as a full disk; readAll()
// passes a writable one and gets an input error.
bool writeAll(int fd, const char *data, qint64 size, qint64 offset)
{
    return transferAll(::pwrite, fd, data, size, offset);
}

bool readAll(int fd, char *data, qint64 size, qint64 offset)
{
    return transferAll(::pread, fd, data, size, offset);
}

} // namespace

// Keeps the reason behind the temporary folder's name and returns false, so that a caller can
// record a failure and leave in one statement.
bool PageSpool::fail(const QString &reason) const
{
    error_ = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QDir::tempPath()), reason);
    return false;
}

PageSpool::~PageSpool()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Gives equal fonts one number, which the file holds in place of the font. Numbers are positions
// in `fonts_`, so entries must not be moved or removed while stored pages refer to them.
int PageSpool::fontIndex(const FontSpec &font)
{
    // Spares the hash lookup when an operation uses the same font as the one before.
    if (lastFont_ >= 0 && fonts_[lastFont_] == font)
        return lastFont_;
    const auto known = fontNumbers_.constFind(font);
    if (known != fontNumbers_.cend()) {
        lastFont_ = known.value();
    } else {
        fonts_ << font;
        lastFont_ = int(fonts_.size() - 1);
        fontNumbers_.insert(font, lastFont_);
    }
    return lastFont_;
}

// Makes room for the largest case, writes, then cuts the buffer back to what was used. A text of
// 10 characters reserves 128 + 20 bytes and keeps 81 of them. The order of values in each branch
// must match the case of the same kind in decode().
void PageSpool::encode(QByteArray &out, const DrawOp &op)
{
    qsizetype variable = 0;
    if (const auto *t = std::get_if<TextOp>(&op))
        variable = t->text.size() * 2;
    else if (const auto *p = std::get_if<PolyOp>(&op))
        variable = p->points.size() * 2 * qsizetype(sizeof(double));
    const qsizetype start = out.size();
    out.resize(start + FixedPartMax + variable);
    Writer w{out.data() + start};
    // The position in the variant is the kind that decode() switches on, so reordering DrawOp's
    // alternatives changes the format.
    w.put(quint8(op.index()));
    if (const auto *t = std::get_if<TextOp>(&op)) {
        w.put(t->origin.x());
        w.put(t->origin.y());
        w.put(quint32(t->text.size()));
        w.bytes(t->text.constData(), size_t(t->text.size()) * 2);
        w.put(qint32(fontIndex(t->font)));
        w.put(t->color);
        w.rect(t->clip);
    } else if (const auto *l = std::get_if<LineOp>(&op)) {
        w.put(l->line.x1());
        w.put(l->line.y1());
        w.put(l->line.x2());
        w.put(l->line.y2());
        w.pen(l->pen);
    } else if (const auto *r = std::get_if<RectOp>(&op)) {
        w.rect(r->rect);
        w.pen(r->pen);
        w.brush(r->brush);
    } else if (const auto *e = std::get_if<EllipseOp>(&op)) {
        w.rect(e->rect);
        w.pen(e->pen);
        w.brush(e->brush);
        w.put(quint8(e->arc));
        w.put(e->start);
        w.put(e->end);
    } else if (const auto *p = std::get_if<PolyOp>(&op)) {
        w.put(quint32(p->points.size()));
        for (const QPointF &point : p->points) {
            w.put(point.x());
            w.put(point.y());
        }
        w.put(quint8(p->closed));
        w.pen(p->pen);
        w.brush(p->brush);
    } else if (const auto *f = std::get_if<FillOp>(&op)) {
        w.rect(f->rect);
        w.put(f->color);
    } else if (const auto *pic = std::get_if<PictureOp>(&op)) {
        // The picture stays in memory and its number alone goes to the file. The number is taken
        // before the append, so it is the new entry's position.
        w.put(quint32(pictures_.size()));
        pictures_ << pic->picture;
        w.rect(pic->rect);
        w.put(qint32(pic->align));
    }
    Q_ASSERT(w.at - (out.constData() + start) <= FixedPartMax + variable);
    // The unused room goes, so that the next operation starts right after this one.
    out.resize(w.at - out.constData());
}

// Reads one operation and moves `at` past it. On false the caller must not use `ops`: an operation
// cut short may have been added before the final test of `in.ok`.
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
        // A number outside the table means damaged bytes and is refused before it is used as an
        // index.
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
        // Each point takes 16 bytes, so a count the rest of the part cannot hold is refused before
        // memory is reserved for it.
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

// Adds the operations as one more part of page `index`, so a page may be stored in several goes.
// The part is recorded and `end_` moved once the write has succeeded; after a failure the next
// store writes over the same place.
bool PageSpool::store(int index, const QList<DrawOp> &ops)
{
    if (index < 0)
        return false;
    // The file is created at the first store, and again after clear() has had to close it.
    if (fd_ < 0) {
        QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/nox-pages-XXXXXX"));
        // mkstemp() writes the final name into the array, which must therefore be writable. The
        // name is removed at once: the file lives on through its descriptor, and its space is
        // released when that closes, even if the program crashes.
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(name.constData());
        end_ = 0;
    }
    // Remembered so that a failed write can drop the pictures encode() added. Fonts it added may
    // stay, as they keep valid numbers for later pages.
    const qsizetype pictures = pictures_.size();
    buffer_.resize(0); // keeps its room
    for (const DrawOp &op : ops)
        encode(buffer_, op);
    if (!writeAll(fd_, buffer_.constData(), buffer_.size(), end_)) {
        // Saved first, since the calls that follow may change errno.
        const int code = errno;
        pictures_.resize(pictures);
        return fail(QString::fromLocal8Bit(std::strerror(code)));
    }
    // Pages may arrive out of order: storing page 4 first makes five entries, the first four
    // empty.
    if (parts_.size() <= index)
        parts_.resize(index + 1);
    // Parts lie end to end: stores of 300 and then 200 bytes give offsets 0 and 300, and leave
    // `end_` at 500.
    parts_[index] << Part{end_, buffer_.size()};
    end_ += buffer_.size();
    return true;
}

// Appends the page's operations to `ops`, part by part in the order they were stored. A page that
// is not held counts as success and adds nothing. After a failure `ops` may already contain some
// of the page.
bool PageSpool::load(int index, QList<DrawOp> &ops) const
{
    if (!holds(index))
        return true;
    for (const Part &part : parts_[index]) {
        QByteArray bytes(part.size, Qt::Uninitialized);
        if (!readAll(fd_, bytes.data(), part.size, part.offset))
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        const char *at = bytes.constData();
        const char *end = at + bytes.size();
        // Ends because a successful decode() consumes at least the kind byte.
        while (at < end)
            if (!decode(at, end, ops))
                return fail(QStringLiteral("a page in the temporary file is damaged"));
    }
    return true;
}

// The tables go together with the parts, whose bytes refer to them by number. The file is emptied
// but kept open for the next store.
void PageSpool::clear()
{
    parts_.clear();
    fonts_.clear();
    fontNumbers_.clear();
    // Left as it was, it would make fontIndex() look into the emptied list.
    lastFont_ = -1;
    pictures_.clear();
    end_ = 0;
    // A file that cannot be emptied is given up, which releases its space; the next store() then
    // creates another.
    if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace platform
