// Builds small Windows metafiles byte by byte for tests: a header, records
// given as 16-bit words, and helpers for the records tests use most.
#pragma once

#include "platform/print/WmfRecords.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <initializer_list>

class WmfBuilder
{
public:
    explicit WmfBuilder(int objects = 8) : objects_(objects) {}

    // One record: function and parameter words (a record's size counts its
    // 3 header words).
    WmfBuilder &record(quint16 function, const QList<quint16> &words)
    {
        put32(records_, quint32(3 + words.size()));
        put16(records_, function);
        for (quint16 w : words)
            put16(records_, w);
        return *this;
    }
    // Raw bytes appended as they are (malformed records).
    WmfBuilder &raw(const QByteArray &bytes)
    {
        records_ += bytes;
        return *this;
    }

    static QList<quint16> colorRef(int r, int g, int b) { return {quint16(r | (g << 8)), quint16(b)}; }
    WmfBuilder &window(int x, int y, int w, int h)
    {
        record(platform::wmfrecord::SetWindowOrg, {quint16(y), quint16(x)});
        return record(platform::wmfrecord::SetWindowExt, {quint16(h), quint16(w)});
    }
    WmfBuilder &pen(int style, int width, int r, int g, int b)
    {
        return record(platform::wmfrecord::CreatePenIndirect, QList<quint16>{quint16(style), quint16(width), 0} + colorRef(r, g, b));
    }
    WmfBuilder &brush(int style, int r, int g, int b, int hatch = 0)
    {
        return record(platform::wmfrecord::CreateBrushIndirect, QList<quint16>{quint16(style)} + colorRef(r, g, b) + QList<quint16>{quint16(hatch)});
    }
    WmfBuilder &select(int index) { return record(platform::wmfrecord::SelectObject, {quint16(index)}); }
    WmfBuilder &remove(int index) { return record(platform::wmfrecord::DeleteObject, {quint16(index)}); }
    // Rectangle, ellipse and the like: parameters bottom, right, top, left.
    WmfBuilder &box(quint16 function, int left, int top, int right, int bottom)
    {
        return record(function, {quint16(bottom), quint16(right), quint16(top), quint16(left)});
    }
    WmfBuilder &points(quint16 function, std::initializer_list<int> xy)
    {
        QList<quint16> words{quint16(xy.size() / 2)};
        for (int v : xy)
            words << quint16(v);
        return record(function, words);
    }
    // A font of `height` logical units (negative: character height).
    WmfBuilder &font(int height, int weight = 400, const QByteArray &face = "Arial", int escapement = 0)
    {
        QByteArray b(18, '\0');
        qToLittleEndian<qint16>(qint16(height), b.data());
        qToLittleEndian<qint16>(qint16(escapement), b.data() + 4);
        qToLittleEndian<qint16>(qint16(weight), b.data() + 8);
        b += face;
        b += QByteArray(32 - face.size(), '\0');
        return record(platform::wmfrecord::CreateFontIndirect, words(b));
    }
    WmfBuilder &textOut(int x, int y, const QByteArray &text)
    {
        QByteArray b = text;
        if (b.size() % 2)
            b += '\0';
        return record(platform::wmfrecord::TextOut, QList<quint16>{quint16(text.size())} + words(b) + QList<quint16>{quint16(y), quint16(x)});
    }

    static QList<quint16> words(const QByteArray &bytes)
    {
        QByteArray b = bytes;
        if (b.size() % 2)
            b += '\0';
        QList<quint16> out;
        for (qsizetype i = 0; i < b.size(); i += 2)
            out << qFromLittleEndian<quint16>(b.constData() + i);
        return out;
    }

    // A standard metafile (header, records, end record).
    QByteArray standard(bool endRecord = true) const
    {
        QByteArray out;
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        put32(out, 0); // size: not trusted by readers
        put16(out, quint16(objects_));
        put32(out, 0);
        put16(out, 0);
        out += records_;
        if (endRecord) {
            put32(out, 3);
            put16(out, 0);
        }
        return out;
    }
    // A placeable metafile with the bounding box and units per inch.
    QByteArray placeable(int left, int top, int right, int bottom, int inch) const
    {
        QByteArray out;
        put32(out, 0x9AC6CDD7);
        put16(out, 0);
        put16(out, quint16(left));
        put16(out, quint16(top));
        put16(out, quint16(right));
        put16(out, quint16(bottom));
        put16(out, quint16(inch));
        put32(out, 0);
        put16(out, 0);
        return out + standard();
    }

    static void put16(QByteArray &b, quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    }
    static void put32(QByteArray &b, quint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    }

private:
    int objects_;
    QByteArray records_;
};
