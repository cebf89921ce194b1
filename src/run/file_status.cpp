/*
 * Maps a system error number to its status by one switch, where the open mode matters only for a
 * path not found.
 */
#include "run/file_status.hpp"

#include <cerrno>

namespace kestril {

Text<2> file_status_for(int error, OpenMode mode) {
  switch (error) {
    case 0:
      return Text<2>("00");
    case ENOENT:
    case ENOTDIR:
      return Text<2>(mode == OpenMode::input ? "35" : "30");
    case EACCES:
    case EPERM:
    case EROFS:
      return Text<2>("37");
    case ENOSPC:
      return Text<2>("34");
    default:
      return Text<2>("30");
  }
}

}  // namespace kestril
