// The two readings of the copylibs, each as the steps a run takes with it:
// the default reading's and the lenient reading's (--lenient), chosen in one
// place. The driver and the generation call the chosen reading's steps; no
// other code asks which reading the run has.
#pragma once

#include <string_view>

#include "run/run.hpp"

namespace kestril {

// Each step takes the run: the two readings' steps read and write different
// parts of it, and pass each function they call only its own.
struct ReadingSteps {
  // Sets up the places a copylib search looks in.
  void (*take_search_places)(Run& run);
  // Reads the SELECT copylib: the key clauses the generated SELECT takes.
  void (*analyze_select)(Run& run);
  // Reads the FD copylib (or NOFD): the clauses both generated FDs take.
  void (*analyze_fd)(Run& run);
  // Locates the record layout copylib and reads what the key and FD lines
  // need of it; ends the run where the generation would refuse the layout,
  // the key lines or the FD lines, before the generated source is begun.
  void (*locate_layout)(Run& run);
  // Checks the layout before its fields are read for --format=csv and
  // --format=jsonl.
  void (*check_layout_for_fields)(Run& run);
  // Writes the key lines of the generated SELECT.
  void (*write_key_lines)(Run& run);
  // Writes the FD lines of the generated file `file_name` (SEQ-FILE or
  // ISAM-FILE).
  void (*write_fd_lines)(Run& run, std::string_view file_name);
  // Copies the record layout under the generated record `record`
  // (SEQ-RECORD or ISAM-RECORD).
  void (*copy_layout)(Run& run, std::string_view record);
};

// The steps of `reading`.
const ReadingSteps& reading_steps(Reading reading);

}  // namespace kestril
