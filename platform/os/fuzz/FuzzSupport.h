// What the fuzz targets share: a private scratch folder for targets that read
// files, and the Qt application that painting and fonts need. Header-only so
// every target stays one source file plus this header.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

// A folder of our own, created once per process (mode 0700, removed by the
// system's temporary-folder cleaning; a fuzz run makes one).
inline QString scratchFolder()
{
    static const QString folder = [] {
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/noxfuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return QString::fromLocal8Bit(pattern) + QLatin1Char('/');
    }();
    return folder;
}

// Writes the input to `name` in the scratch folder and returns its path.
inline QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = scratchFolder() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

// A headless application for targets that paint text.
inline void startGuiApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

} // namespace fuzzsupport
