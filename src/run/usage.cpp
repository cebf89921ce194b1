/*
 * Answers a request for help or for the version with ready text and leaves the printing to the
 * caller. information_requested() looks at the first argument and picks usage_text(),
 * version_text() or nothing. The help is a constant in the program and the version line is built
 * on first use, so the views returned stay valid after the arguments are gone. Both texts end with
 * a line break and can be written out as they are.
 */
#include "run/usage.hpp"

#include "run/text.hpp"

namespace kestril {
namespace {

// Kept within 80 columns, so that it reads on any terminal.
constexpr std::string_view usage =
    R"(Usage: kestril [--lenient] [--format=WORD] MODE READ-FILE WRITE-FILE
               SELECT-COPYLIB FD-COPYLIB RECORD-COPYLIB [OUTPUT]
       kestril [--lenient] CHECK INDEXED-FILE SELECT-COPYLIB FD-COPYLIB
               RECORD-COPYLIB
       kestril --help | -h | --version

Writes a COBOL program, KESTRILX.COB, that copies records between a line
sequential text file and an indexed file described by three copylibs, then
has GnuCOBOL compile and run it.

Options, before MODE, in any order:
  --lenient       read the copylibs as the COBOL compiler reads them: fixed
                  format (sequence area, column-7 indicators, text in 8-72,
                  73-80 ignored), *> comments, >>SOURCE FORMAT FREE/FIXED,
                  tabs; SELECT and FD as words over any number of lines, key
                  clauses in every form the compiler takes, levels 1 or 01,
                  an elementary 01; COBCPY may be a list of directories (":"
                  on Linux, ";" elsewhere). What it cannot take stops the run
                  with the copylib, the line and the reason. Without it, a
                  note on stderr names each shape that only --lenient takes.
  --format=WORD   the text file's format: text (the default) a line
                  sequential file, one line per record; fixed a file of
                  records of the record layout's length without line ends,
                  every byte as the indexed file holds it (for binary and
                  packed fields). A text DUMP of a record holding a line
                  feed or carriage return, or a text LOAD or APPEND of a
                  line with a carriage return inside it, is refused unless
                  COB_LS_NULLS is on.

Arguments:
  MODE            LOAD    text file into indexed file (its records replaced)
                  APPEND  text file into an existing indexed file (records
                          added)
                  DUMP    indexed file into text file, in primary key order
                  CHECK   the indexed file against itself and its copylibs,
                          changing nothing (arguments: the indexed file and
                          the three copylibs)
                  in any letter case
  READ-FILE       the file read: the text file for LOAD and APPEND, the
                  indexed file for DUMP
  WRITE-FILE      the file written: the indexed file for LOAD and APPEND, the
                  text file for DUMP
  SELECT-COPYLIB  copylib holding the indexed file's SELECT statement
  FD-COPYLIB      copylib holding its FD entry, or NOFD when there is none
  RECORD-COPYLIB  copylib holding its record layout
  OUTPUT          optional: write the program under this name, run nothing
Each of arguments 2 to 7 may instead be the name of an environment variable
that holds it. Each is at most 80 characters.

A copylib is looked for under its own name, then in the directory $COBCPY,
then in $COB_COPY_DIR; in each place without an extension, then with .COB,
.CBL, .CPY and, on Linux, .cob, .cbl, .cpy.

Environment read:
  OS              blank or unset: Linux ("/" in paths, lower-case extensions)
  COBCPY          first directory searched for copylibs
  COB_COPY_DIR    second directory searched for copylibs
  COB_LS_NULLS    on (TRUE, 1, ...): line feeds, carriage returns and other
                  bytes below a space travel in the text file behind a NUL
Environment set for the generated program:
  SEQ_PATH_NAME   the text file
  ISAM_PATH_NAME  the indexed file

Files written in the current directory:
  KESTRILX.COB    the generated source (named OUTPUT when that is given)
  KESTRILX.LST    the compiler's listing
  KESTRILX        the compiled program, run at once; at its end it waits at
                  "Press any key to continue" for a line of standard input
The command run is "COBC -xj  KESTRILX.COB -T KESTRILX.LST" (-xjF for a
record layout that reaches past column 72); on Linux COBC becomes cobc when
no COBC is on the PATH.

A DUMP is checked against the number of records the indexed file holds. A
LOAD or APPEND keeps the indexed file as NAME.kestril-kept (NAME.1..., one
per alternate key) while it runs, and puts it back if the command fails or
kestril is interrupted. One run at a time works in a directory: another waits
for the lock on KESTRILX.COB (or OUTPUT) and says so on stderr.
Before a DUMP or APPEND, every alternate index must be there and hold an
entry for each record, and the layout's record and primary key lengths (as
the compiler makes them) must be the file's. After a LOAD or APPEND the file
is synced to disk and must hold its records before plus the text file's,
else it is put back. CHECK runs these checks and the database library's
verification of each file, one line each.

Exit status:
  0     done, or OUTPUT written and nothing run
  8     stopped with an error message of kestril's own
  12    the generated source could not be written (reported on stderr)
  40    DUMP ended with another number of records than the file holds
  41    DUMP stopped: it wrote more records than the file holds
  42    the indexed file could not be kept before the run (nothing run), a
        kept copy from an earlier run is in the way, or a kept copy could not
        be put back
  43    text DUMP not run: a record holds a line feed or carriage return,
        or is all spaces or all low-values (a LOAD would skip its line)
  44    LOAD or APPEND not run: a carriage return inside a line of the text
        file, a line longer than the record (not spaces past it), the
        files in DUMP's order, a text file that is a file of the indexed
        file, a pipe or a directory, or a --format=fixed file that is no
        whole number of records
  45    LOAD or APPEND: the command succeeded, but the indexed file did not
        hold its records after it (a full disk): the file was put back
  46    DUMP or APPEND refused before it ran: an alternate index missing or
        short of entries, the layout's record or key length is not the
        file's, a DUMP would cut records longer than the first record, or
        an APPEND's layout puts a key where the file's records and index
        do not hold it, or a DUMP's text file is a file of the indexed file
  47    CHECK: a check failed
  48    LOAD or APPEND: the command ended with status 0 on a full disk ("No
        space left on device"): the file was put back
  50    --format=csv or jsonl LOAD or APPEND: a bad value; nothing loaded
  51    --format=csv or jsonl DUMP: a record whose number bytes are no number,
        or not the bytes a LOAD of its value writes, longer than its counts
        give, or with other bytes than spaces where the layout has no field
  52    --format=csv or jsonl: the display file or the text file could not be
        read or written
  128+N kestril received signal N (SIGINT, SIGTERM, SIGHUP): the command was
        ended and a LOAD's or APPEND's indexed file put back
  other the status of the compile-and-run command: 1 when the source does
        not compile or the program fails on a file (a LOAD's or APPEND's
        indexed file is then put back), 8 when SEQ_PATH_NAME or
        ISAM_PATH_NAME is missing, 127 when the command or the shell is not
        found, 128+N when signal N ended it
)";

}  // namespace

// Hands out the raw string above without copying it. In a raw string, line breaks, quotes and
// backslashes stand for themselves, so an edit shows up in the help exactly as typed, indentation
// included. The one sequence that cannot occur in the text is a closing parenthesis directly
// followed by a double quote, which would end the literal.
std::string_view usage_text() { return usage; }

// Takes its wording from the first banner line, so a change to that line also changes what
// --version shows.
std::string_view version_text() {
  // Static because the function returns a view: a plain local string would be destroyed on return
  // and leave the view pointing at freed memory. It is built once, on the first call, and C++
  // makes that initialization happen once even when threads call together. The trimming removes
  // the spaces that fill out the banner line, so that the line break follows the last visible
  // character. The conversion to std::string is there to give `+` an owning string to append to.
  static const std::string line = std::string(without_trailing_spaces(banner_line_1)) + "\n";
  // Later calls return a view of the same bytes, so callers may keep it until static objects are
  // destroyed at exit.
  return line;
}

// Takes the arguments without the program's name, since the first element is compared with the
// options. No value means that neither help nor version was asked for, and the caller goes on with
// the arguments as they are.
std::optional<std::string_view> information_requested(const std::vector<std::string>& arguments) {
  // Must come before front(), which is undefined on an empty vector. A call without arguments is
  // thus not treated as a request for help.
  if (arguments.empty()) return std::nullopt;
  // Arguments after the first are not looked at: "--help LOAD" gives the help, while "LOAD --help"
  // and "--lenient --help" give no value.
  const std::string& first = arguments.front();
  // The comparison is exact, so "--HELP" or "--help=all" is not recognized, although the help text
  // allows MODE in any letter case.
  if (first == "--help" || first == "-h") return usage_text();
  if (first == "--version") return version_text();
  // Reached for a mode, another option or a misspelled one alike; nothing here tells them apart or
  // reports an error.
  return std::nullopt;
}

}  // namespace kestril
