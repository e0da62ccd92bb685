/*
 * Finds existing paths whatever the case of their components, and cleans names taken from data.
 * The path search walks down one folder at a time and only reads the disk. The two cleaning
 * functions work on text alone: the stricter one runs the other first, then handles an empty name
 * and the first character.
 */
#include "platform/os/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString resolveNoCase(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith('/');
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    // current holds the part already matched: with /data/Base.MDB on disk, /data/BASE.mdb goes
    // from "/" to "/data/", then takes the entry Base.MDB.
    for (int i = 0; i < parts.size(); ++i) {
        const QString candidate = current + parts[i];
        QString next = candidate;
        if (!QFileInfo::exists(candidate)) {
            // An empty current means a relative path's first component, looked up in the working
            // directory.
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            next.clear();
            for (const QString &entry : entries) {
                if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                    next = current + entry;
                    break;
                }
            }
            if (next.isEmpty()) {
                // No match: keep the caller's spelling for this and the rest.
                QString rest = current + parts.mid(i).join('/');
                if (path.endsWith('/'))
                    rest += '/';
                return rest;
            }
        }
        current = next;
        if (i + 1 < parts.size())
            current += '/';
    }
    // The split dropped a trailing slash, so it is put back.
    if (path.endsWith('/') && !current.endsWith('/'))
        current += '/';
    return current;
}

QString safeNameAfterPrefix(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const ushort u = c.unicode();
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f)
            out += '_';
        else
            out += c;
    }
    return out;
}

// Only the first character needs the extra step: ".." becomes "_.", which no longer names the
// parent.
QString safeComponent(const QString &name)
{
    QString out = safeNameAfterPrefix(name);
    if (out.isEmpty())
        return QStringLiteral("_");
    // A leading "." would make "." / ".." or a hidden file; a leading "-" an option.
    if (out.front() == '.' || out.front() == '-')
        out[0] = '_';
    return out;
}

} // namespace platform
