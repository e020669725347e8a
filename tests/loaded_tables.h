/// The character tables, loaded once for all the tests that render bytes.
#pragma once

#include "tables/char_tables.h"

inline const CharTables& tables() {
  static CharTables loadedTables;
  static const bool loaded = (loadCharTables(loadedTables), true);
  (void)loaded;
  return loadedTables;
}
