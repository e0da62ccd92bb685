// The schema texts embedded at build time (one per datalayer/schema/*.sql file,
// named after the file without ".sql"). Internal to nox_schema: callers go
// through Schema.h, which knows which text belongs to which database.
#pragma once

#include <vector>

namespace schema::detail {

struct SchemaText {
    const char *name; // file name without ".sql", e.g. "SaiNOX"
    const char *sql;  // the whole script
};

const std::vector<SchemaText> &schemaTexts();

} // namespace schema::detail
