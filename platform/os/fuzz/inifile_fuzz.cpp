// Fuzz target for the settings-file engine: the input is a settings file.
// Reads a few keys, writes one and checks that it reads back, adds a
// section and removes it: a write must never lose its own value, whatever
// the file held before (line ends, encodings, stray brackets, quotes).
#include "platform/os/IniFile.h"
#include "platform/os/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("fuzz.ini"), data, size);
    for (const char *section : {"Interfaces", "Foliopress", ""})
        for (const char *key : {"Path", "IdDossier", ""})
            platform::readIniValue(path, QString::fromLatin1(section), QString::fromLatin1(key));

    const QString value = QStringLiteral("C:\\Trf\\é \"x\"");
    if (platform::writeIniValue(path, QStringLiteral("Interfaces"), QStringLiteral("Path"), value) != 0)
        std::abort();
    const auto back = platform::readIniValue(path, QStringLiteral("Interfaces"), QStringLiteral("Path"));
    if (!back || *back != value)
        std::abort();

    if (platform::writeIniValue(path, QStringLiteral("FuzzNew"), QStringLiteral("K"), QStringLiteral("1")) != 0 ||
        platform::readIniValue(path, QStringLiteral("FuzzNew"), QStringLiteral("K")) != QStringLiteral("1"))
        std::abort();
    if (platform::removeIniSection(path, QStringLiteral("FuzzNew")) != 0 ||
        platform::readIniValue(path, QStringLiteral("FuzzNew"), QStringLiteral("K")))
        std::abort();
    return 0;
}
