#include "tables/char_tables.h"

#include <gtest/gtest.h>

TEST(CharTables, PlaceholderLoads) {
  CharTables tables;
  loadCharTables(tables);
  EXPECT_EQ(tables.textOutside[0x99], "PRINT");
}
