// COPY statements inside a copylib, read through as the compiler reads them:
// the copylib a statement names (COPY name [OF|IN library], the name a word
// or a literal) is found by the lenient reading's search, its words take the
// statement's place with REPLACING applied (pseudo-text, literal and word
// operands, LEADING and TRAILING), and COPY statements inside it are read
// through in turn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "copylib/access.hpp"
#include "run/run.hpp"

namespace kestril {

// Takes the words of one copylib in order and passes them on, each COPY
// statement replaced by the words of the copylib it names. Those words are
// marked `nested` and carry the line and column of the COPY statement.
// A copylib may stay open while a COPY statement in it is read through: the
// nested copylib is read on COPYLIB-FILE in its place, and the open copylib
// is put back as it was.
class CopyReader {
 public:
  using Sink = std::function<void(const SourceWord&)>;
  // `path` names the copylib the words come from, in messages.
  CopyReader(const CopylibAccess& access, std::string path, Sink sink, int depth = 0);
  void take(const SourceWord& word);
  // Refuses a COPY statement left without its period at the copylib's end.
  void finish();

 private:
  void read_through();

  CopylibAccess access_;
  std::string path_;
  Sink sink_;
  int depth_;
  std::vector<SourceWord> statement_;
};

// Reads the rest of the open copylib into `words`, with its COPY statements
// read through, and closes it. True when a line of the copylib itself has
// sequence numbers (digits in columns 1-5).
bool read_all_words_expanded(const CopylibAccess& access, std::vector<SourceWord>& words,
                             int depth = 0);

// The words of the copylib `name`, found by the search, with its COPY
// statements read through: the data description a record layout copylib
// gives, for a field list. Ends the run when it is not found. The search is
// the lenient reading's where `reading` is lenient (COBCPY as the list
// take_copylib_directories() made).
std::vector<SourceWord> expanded_words_of(const CopylibAccess& access, const Field80& name);

}  // namespace kestril
