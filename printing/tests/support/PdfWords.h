// The words of a PDF's text layer with their boxes, as `pdftotext -bbox`
// gives them: the end-to-end tests look at where things print, not only at
// the order of lines.
#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pdfwords {

struct Word {
    QRectF box; // points, y downwards
    QString text;
};

// The words of each page of a PDF, in the order the text layer holds them.
inline QList<QList<Word>> wordsOf(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    QList<QList<Word>> pages;
    const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QString &page : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        QList<Word> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                          m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
        }
        pages.append(words);
    }
    return pages;
}

} // namespace pdfwords
