/// What the host tells a run from the command line: its arguments and its standard streams.
#pragma once

#include <string>
#include <vector>

namespace lumvane {

/// The arguments after the program's name, in UTF-8. On Windows they are read from the wide command
/// line, and an argument with "*" or "?" in its last part becomes the names that match it, sorted
/// (as the shells there leave that to the program); one that matches nothing stays as it is.
std::vector<std::string> programArguments(int argc, char** argv);

/// True when the C library's descriptor `fd` (0, 1 or 2) is a terminal or a console.
bool isTerminal(int fd);

/// The width of the terminal on `fd` in columns; 0 when it is none or does not tell.
int terminalColumns(int fd);

/// A reader of standard output that goes away (`lumvane *.prg | head`, a pager that is quit) ends the
/// run at once and without a word, as it ends the other programs of a pipe. Nothing to do where the
/// host has no such signal.
void endQuietlyWhenOutputCloses();

}  // namespace lumvane
