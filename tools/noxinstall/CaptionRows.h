// Rows of the captions database: for each French key that the programs
// translate, its wording in the 18 language tables (French tables hold the key
// itself; English, German and Dutch have translations; the other languages fall
// back to French at run time).
#pragma once

#include <QList>

namespace schema {
class DatabaseWriter;
}

namespace noxinstall {

struct Caption {
    const char *key; // French text as the code writes it (at most 64 characters)
    const char *en;
    const char *de; // empty: no German wording
    const char *nl; // empty: no Dutch wording
};

const QList<Caption> &captions();

// Writes the language tables' rows into an open captions database.
bool writeCaptionRows(schema::DatabaseWriter &writer);

} // namespace noxinstall
