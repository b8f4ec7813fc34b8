#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dbftool {

// The tool's commands. Each takes the arguments after its name (the table's file first),
// writes what it has to say to `out` and returns the exit status. Faults are thrown:
// UsageError for a wrong command line, ToolError and dbase::DbfError for the rest.
using Arguments = std::vector<std::string>;

// Level, version byte, code page, update date, record count and fields, from the raw header.
int infoCommand(const Arguments& args, std::ostream& out);
// Every live record as CSV in UTF-8, after a row of field names.
int dumpCommand(const Arguments& args, std::ostream& out);
// "OK" and 0 for a sound table; 1 and the faults (on `err`) otherwise.
int checkCommand(const Arguments& args, std::ostream& out, std::ostream& err);
// Sets the header count to the whole records present, after keeping a copy of the file.
int repairCommand(const Arguments& args, std::ostream& out);
int appendCommand(const Arguments& args, std::ostream& out);
int setCommand(const Arguments& args, std::ostream& out);
int deleteCommand(const Arguments& args, std::ostream& out);
int emptyCommand(const Arguments& args, std::ostream& out);
// Appends the rows of a UTF-8 CSV whose first row names fields of the table (any case), after
// checking every row; a bad one is named by its line and nothing is written.
int importCommand(const Arguments& args, std::ostream& out);
// Rewrites the table without its deleted records and its memo file without the blocks no
// record points at, keeping the original beside it.
int packCommand(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace dbftool
