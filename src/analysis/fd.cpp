/*
 * Turns the FD copylib into the clauses that follow its FD header: the table is cleared, filled by
 * read_statement_table, and only then loses its header, because the match needs the upper-cased
 * text.
 */
#include "analysis/fd.hpp"

#include "analysis/statement_table.hpp"
#include "copylib/search.hpp"

namespace kestril {

void blank_fd_header(LineTable& table) {
  for (int fd_position = 1; fd_position <= fd_table_length; ++fd_position) {
    if (fd_position + 2 > fd_table_length ||
        table.view(static_cast<std::size_t>(fd_position), 3) != "FD ") {
      continue;
    }
    auto at = [&table](int position) -> char& {
      return table.at(static_cast<std::size_t>(position));
    };
    // Positions run on from line to line: with FD in columns 8-9 and the name at column 12 of the
    // next line, this clears 8-10, skips to 132 and blanks the name there.
    for (int i = 0; i < 3; ++i) at(fd_position++) = space;
    while (fd_position <= fd_table_length && at(fd_position) == space) ++fd_position;
    while (fd_position <= fd_table_length && at(fd_position) != space) at(fd_position++) = space;
    return;
  }
}

void analyze_fd(const CopylibAccess& access, StatementTables& tables) {
  fill(tables.fd_table.span(), space);
  const std::string_view name = access.args.arg_fd_copylib.view();
  if (equals(name, "NOFD") || equals(name, "nofd")) return;
  access.copylib.copylib_name = access.args.arg_fd_copylib;
  locate_copylib(access);
  read_statement_table(access.copylib, access.console, tables.fd_table, "FD");
  blank_fd_header(tables.fd_table);
}

}  // namespace kestril
