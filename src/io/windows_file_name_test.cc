#include "io/windows_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumvane {

namespace {

TEST(WindowsFileName, ReservedDeviceNamesAreFoundInTheLastPartOfAName) {
  struct Case {
    const char* name;
    bool reserved;
  };
  const Case cases[] = {
      // As a program or listing name, each with and without the extension that lumvane adds.
      {"CON", true},
      {"con.prg", true},
      {"Con.txt", true},
      {"PRN.htm", true},
      {"aux.prg", true},
      {"NUL", true},
      {"nul.txt", true},
      {"COM1.prg", true},
      {"com9.htm", true},
      {"COM0.prg", true},
      {"LPT1", true},
      {"lpt9.txt", true},
      {"COM\xC2\xB9.prg", true},  // COM and a superscript one
      {"LPT\xC2\xB3.txt", true},
      {"CONIN$.prg", true},
      {"conout$", true},
      // The part before the first dot counts, less trailing blanks; the folders in front do not.
      {"nul.tar.gz", true},
      {"con .prg", true},
      {"CON  ", true},
      {"dir/nul.prg", true},
      {"dir\\sub\\PRN.txt", true},
      {"C:nul.prg", true},
      {"C:\\games\\aux.htm", true},
      // Names that only look like them.
      {"CONSOLE.prg", false},
      {"con1.prg", false},
      {"xcon.prg", false},
      {" con.prg", false},
      {"COM.prg", false},
      {"COM10.prg", false},
      {"LPT.txt", false},
      {"COMA.prg", false},
      {"COM\xC2\xB4.prg", false},  // an accent, not a superscript
      {"nul/game.prg", false},
      {"con/aux/game.prg", false},
      {".prg", false},
      {"", false},
      {"game.con", false},
      {"CLOCK.prg", false},
  };
  for (const Case& c : cases) EXPECT_EQ(namesReservedDevice(c.name), c.reserved) << c.name;
}

TEST(WindowsFileName, NamesBecomeUtf16OrAreRefused) {
  struct Case {
    std::string name;
    std::optional<std::u16string> wide;
  };
  const Case cases[] = {
      {"game.prg", u"game.prg"},
      {"examples/hello.prg", u"examples/hello.prg"},
      {"..\\up\\game.txt", u"..\\up\\game.txt"},
      {"C:\\games\\Gr\xC3\xBC\xC3\x9F"
       "e.prg",
       u"C:\\games\\Gr\u00FC\u00DFe.prg"},
      {"z:game.htm", u"z:game.htm"},  // a drive's own folder
      {"\xE6\x97\xA5\xE6\x9C\xAC.prg", u"\u65E5\u672C.prg"},
      {"\xF0\x9F\x98\x80.txt", u"\U0001F600.txt"},
      {"a b,c.prg", u"a b,c.prg"},
      {".prg", u".prg"},
      // The name ends at a NUL byte, as the C library's calls see it on POSIX hosts.
      {std::string("game.prg\0.txt", 13), u"game.prg"},
      // Not UTF-8.
      {"game\xE9.prg", std::nullopt},
      {"\xC0\xAF.prg", std::nullopt},
      {"\xED\xA0\x80.prg", std::nullopt},
      // A colon other than a drive's would name a stream of another file.
      {"game.prg:hidden", std::nullopt},
      {"game:1.prg", std::nullopt},
      {"C:\\games\\a:b.prg", std::nullopt},
      {"1:game.prg", std::nullopt},
      {":game.prg", std::nullopt},
      // A device, not a file.
      {"nul.txt", std::nullopt},
      {"dir/COM1.prg", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::u16string> wide = windowsFileName(c.name);
    EXPECT_EQ(wide.has_value(), c.wide.has_value()) << c.name;
    if (wide && c.wide) {
      EXPECT_TRUE(*wide == *c.wide) << c.name;
    }
  }
}

}  // namespace

}  // namespace lumvane
