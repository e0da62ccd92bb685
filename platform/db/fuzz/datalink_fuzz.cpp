// Fuzz target for the data-link parser: the input is a .UDL file (UTF-16 with
// a byte-order mark or 8-bit text). Reads it and checks that its safe text,
// the form messages show, never holds the password.
#include "platform/db/DataLink.h"
#include "platform/os/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::writeInput(QStringLiteral("fuzz.udl"), data, size);
    platform::DbError error;
    const auto link = platform::DataLink::read(path, &error);
    if (!link)
        return 0;
    // The password shows once in the connection string, as the PWD value; a
    // safe text that still holds it leaks it (a password with a brace is
    // written escaped, so it cannot be searched for as it is).
    const QString &password = link->password;
    if (password.size() >= 4 && !password.contains(QLatin1Char('}')) && link->connectionString.count(password) == 1 &&
        link->safeText().contains(password))
        std::abort();
    return 0;
}
