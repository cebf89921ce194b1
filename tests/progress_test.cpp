// The progress line of a long LOAD, seen as a user sees it: on a terminal
// (a pseudo-terminal made by script(1)) it shows how far the text file has
// been read and is gone before the program's closing lines; with standard
// error not a terminal nothing is shown.
#include <gtest/gtest.h>

#include <string>

#include "support/binary.hpp"

namespace kestril::testing {
namespace {

// 40,000 records of the example's 80-character layout whose 25 names each
// stand 1,600 times: the runtime numbers each duplicate of the alternate key
// by reading the earlier ones, so this LOAD takes seconds from a small file
// and slows as it goes, so that its end is seen coming.
void write_long_load(const TempDir& dir) {
  const std::string examples = std::string(KESTRIL_SOURCE_DIR) + "/examples/";
  for (const char* copylib : {"CUSTSEL.cpy", "CUSTFD.cpy", "CUSTREC.cpy"}) {
    dir.write(copylib, TempDir::read_file(examples + copylib));
  }
  std::string records;
  char record[96];
  for (int i = 0; i < 40'000; ++i) {
    std::snprintf(record, sizeof record, "%06d NAME-%06d%19s CITY%16s GB 20200101 %09d\n", i,
                  i % 25, "", "", i);
    records += record;
  }
  dir.write("big.txt", records);
}

const std::string load = "LOAD big.txt big.dat CUSTSEL CUSTFD CUSTREC";
constexpr std::string_view clear = "\r\x1b[K";

// A compiler of the test's own, in front of the real one: it compiles the
// program as the real one does (any other call is the real one's), then
// runs it held (stopped) once it has read 1 MB of big.txt, until the
// progress line is on the screen (the typescript in `screen`; 30 s at most),
// and lets it go on. However fast or loaded the machine, the copy is then
// under way long enough for the line to be seen; the rest of it, the slower
// part of this LOAD, runs as it runs.
constexpr std::string_view holding_compiler = R"sh(#!/bin/sh
[ "$1" = -xj ] || exec "$REAL_COBC" "$@"
shift
"$REAL_COBC" -x "$@" || exit
exec 3<&0
./KESTRILX 0<&3 3<&- &
program=$!
exec 3<&-
text_file="$(pwd -P)/big.txt"
position() {
  for descriptor in /proc/$program/fd/*; do
    if [ "$(readlink "$descriptor")" = "$text_file" ]; then
      sed -n 's/^pos:[[:space:]]*//p' "/proc/$program/fdinfo/${descriptor##*/}"
      return
    fi
  done
  echo 0
}
while kill -0 $program 2>/dev/null && [ "$(position)" -lt 1000000 ]; do sleep 0.01; done
kill -STOP $program
tries=0
until grep -q 'kestril: read' screen || [ $tries -ge 3000 ]; do
  sleep 0.01
  tries=$((tries + 1))
done
kill -CONT $program
wait $program
)sh";

TEST(ProgressLine, LongLoadOnATerminalShowsItAndClearsItFirst) {
  const TempDir dir;
  write_long_load(dir);
  dir.write("bin/cobc", std::string(holding_compiler));
  ASSERT_EQ(run_shell(dir.path(), "chmod +x bin/cobc").exit_status, 0);
  // script gives kestril a terminal for its standard output and error.
  const Outcome outcome =
      run_shell(dir.path(),
                "ulimit -f 400000; REAL_COBC=\"$(command -v cobc)\" PATH=\"$PWD/bin:$PATH\" "
                "timeout 120 script -qfec " +
                    shell_quote(shell_quote(KESTRIL_BINARY) + " " + load) + " screen",
                "\n");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  const std::string& screen = outcome.out;
  const std::size_t first = screen.find("\rkestril: read ");
  const std::size_t last = screen.rfind("\rkestril: read ");
  const std::size_t count_line = screen.find("0040000 records loaded to big.dat");
  ASSERT_NE(first, std::string::npos) << screen.substr(0, 2000);
  ASSERT_NE(count_line, std::string::npos) << screen;
  EXPECT_NE(screen.find(" MB of 3.2 MB (", first), std::string::npos) << screen.substr(first, 400);
  // Cleared after its last showing and before the program's count line,
  // which begins a line of its own.
  const std::size_t cleared = screen.find(clear, last + 1);
  EXPECT_LT(cleared, count_line) << screen.substr(last, 400);
  EXPECT_EQ(screen.substr(count_line - clear.size(), clear.size()), clear);
  EXPECT_EQ(screen.find("kestril: read", count_line), std::string::npos);
}

TEST(ProgressLine, NothingWhenStandardErrorIsNoTerminal) {
  const TempDir dir;
  write_long_load(dir);
  const Outcome outcome =
      run_shell(dir.path(),
                "ulimit -f 400000; timeout 120 " + shell_quote(KESTRIL_BINARY) + " " + load, "\n");
  ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out.find("kestril: read"), std::string::npos);
}

}  // namespace
}  // namespace kestril::testing
