/*
 * Builds the character tables at compile time and hands out one shared read-only instance.
 */
#include "tables/char_tables.h"

#include "tables/char_tables_data.h"

namespace lumvane {

namespace {

constexpr CharTables kTables = compileCharTables();

}  // namespace

const CharTables& charTables() { return kTables; }

}  // namespace lumvane
