#!/usr/bin/env python3
"""Prints the range tables of src/platform/char_width.cc from the Unicode character database.

    python3 tools/make_char_width_table.py /usr/share/unicode > table.inc

The folder holds UnicodeData.txt and EastAsianWidth.txt (Debian's unicode-data package). The ranges
follow what terminals do: combining and enclosing marks, and the vowels and finals of Hangul jamo,
take no cell; East Asian wide and full-width characters take two; control and format characters,
line and paragraph separators, surrogates and non-characters cannot be shown.
"""
import sys


def read_categories(folder):
    categories = {}
    first = None
    with open(f"{folder}/UnicodeData.txt", encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = code
                continue
            if name.endswith(", Last>"):
                for c in range(first, code + 1):
                    categories[c] = category
                continue
            categories[code] = category
    return categories


def read_wide(folder):
    wide = set()
    with open(f"{folder}/EastAsianWidth.txt", encoding="utf-8") as data:
        for line in data:
            line = line.split("#")[0].strip()
            if not line:
                continue
            span, width = (part.strip() for part in line.split(";"))
            if width not in ("W", "F"):
                continue
            low, _, high = span.partition("..")
            wide.update(range(int(low, 16), int(high or low, 16) + 1))
    return wide


def ranges(codes):
    result = []
    for c in sorted(codes):
        if result and result[-1][1] == c - 1:
            result[-1][1] = c
        else:
            result.append([c, c])
    return result


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    categories = read_categories(folder)
    unprintable = {c for c, cat in categories.items() if cat in ("Cc", "Cf", "Cs", "Zl", "Zp")}
    unprintable.update(range(0xFDD0, 0xFDF0))
    for plane in range(17):
        unprintable.update((plane << 16 | 0xFFFE, plane << 16 | 0xFFFF))
    zero = {c for c, cat in categories.items() if cat in ("Mn", "Me")}
    zero.update(range(0x1160, 0x1200))
    zero.update(range(0xD7B0, 0xD800))
    zero -= unprintable
    wide = read_wide(folder) - zero - unprintable
    for name, codes in (("kUnprintable", unprintable), ("kZeroWidth", zero), ("kWide", wide)):
        spans = ranges(codes)
        print(f"constexpr Range {name}Ranges[] = {{  // {len(spans)} ranges")
        line = "   "
        for low, high in spans:
            item = f" {{0x{low:04X}, 0x{high:04X}}},"
            if len(line) + len(item) > 110:
                print(line)
                line = "   "
            line += item
        print(line)
        print("};")


if __name__ == "__main__":
    main()
