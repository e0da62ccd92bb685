// The finished pages of a print document, kept in a temporary file instead of
// memory, so that a document of thousands of pages holds only the page being
// composed: a dossier's page is about 400 operations, and its pages must all
// be kept until the page total can be written on each of them.
//
// The print document stores each page once it is finished, and what an
// overlay wrote on it afterwards as a further part; the PDF writer, the
// printer and the preview load one page at a time, in any order, through the
// index of parts kept in memory. The file is created on the first store in
// the system's temporary folder, readable by its owner only, and removed from
// the folder at once: nothing stays behind, even when the process is killed.
//
// Operations are written in a compact binary form of their own: positions and
// sizes as the doubles they are (a page reads back exactly as composed),
// fonts as indexes into a table of the fonts met so far, texts as their
// UTF-16 code units. Pictures are shared values: they stay in memory, the
// file holding their index.
#pragma once

#include "platform/print/PrintTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace platform {

class PageSpool
{
public:
    PageSpool() = default;
    ~PageSpool();
    PageSpool(const PageSpool &) = delete;
    PageSpool &operator=(const PageSpool &) = delete;

    // Appends `ops` to what is stored of page `index` (0-based). False when
    // the file cannot be created or written: nothing is then stored and the
    // caller keeps the operations.
    bool store(int index, const QList<DrawOp> &ops);
    // Appends the stored operations of page `index`, parts in order, to `ops`;
    // false when the file cannot be read back.
    bool load(int index, QList<DrawOp> &ops) const;
    // Why the last store or load failed: the temporary folder and the
    // system's reason.
    QString errorText() const { return error_; }
    // Whether anything of page `index` is stored.
    bool holds(int index) const { return index >= 0 && index < parts_.size() && !parts_[index].isEmpty(); }
    // Forgets every page; the file is reused.
    void clear();

private:
    struct Part {
        qint64 offset = 0;
        qint64 size = 0;
    };
    void encode(QByteArray &out, const DrawOp &op);
    bool decode(const char *&at, const char *end, QList<DrawOp> &ops) const;
    int fontIndex(const FontSpec &font);
    bool fail(const QString &reason) const;

    int fd_ = -1;
    qint64 end_ = 0;
    QList<QList<Part>> parts_; // by page
    QList<FontSpec> fonts_;
    QHash<FontSpec, int> fontNumbers_; // index of fonts_; drawings bring a font for each scale
    int lastFont_ = -1;
    QList<Picture> pictures_;
    QByteArray buffer_; // reused for every page written
    mutable QString error_;
};

} // namespace platform
