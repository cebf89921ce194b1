// The customer copylibs the tests run on, typed once. The whole set is that
// of examples/ (CUSTSEL.cpy, CUSTFD.cpy, CUSTREC.cpy); the shorter forms are
// the same file with less said, for tests that need one key or one clause.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.hpp"

namespace kestril::testing {

// The SELECT of examples/CUSTSEL.cpy, without its comment line: a primary
// key, an alternate key that takes duplicates, and a file status.
inline const std::string customer_select =
    "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "               ORGANIZATION IS INDEXED\n"
    "               ACCESS MODE IS DYNAMIC\n"
    "               RECORD KEY IS CUST-ID\n"
    "               ALTERNATE RECORD KEY IS CUST-NAME\n"
    "                   WITH DUPLICATES\n"
    "               FILE STATUS IS CUST-STATUS.\n";

// The same file with its two keys and no file status.
inline const std::string customer_select_two_keys =
    "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "               ORGANIZATION IS INDEXED\n"
    "               ACCESS MODE IS DYNAMIC\n"
    "               RECORD KEY IS CUST-ID\n"
    "               ALTERNATE RECORD KEY IS CUST-NAME\n"
    "                   WITH DUPLICATES.\n";

// The same file with its primary key only.
inline const std::string customer_select_one_key =
    "           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE\n"
    "               ORGANIZATION IS INDEXED\n"
    "               ACCESS MODE IS DYNAMIC\n"
    "               RECORD KEY IS CUST-ID.\n";

// examples/CUSTFD.cpy.
inline const std::string customer_fd =
    "       FD  CUSTOMER-FILE\n"
    "           LABEL RECORDS ARE STANDARD\n"
    "           RECORD CONTAINS 80 CHARACTERS.\n";

// The FD with its label clause only.
inline const std::string customer_fd_label_only =
    "       FD  CUSTOMER-FILE\n"
    "           LABEL RECORDS ARE STANDARD.\n";

// The FD with no clause.
inline const std::string customer_fd_bare = "       FD  CUSTOMER-FILE.\n";

// examples/CUSTREC.cpy: 80 characters, the fields apart by FILLERs.
inline const std::string customer_layout =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID             PIC X(6).\n"
    "           05  FILLER              PIC X.\n"
    "           05  CUST-NAME           PIC X(30).\n"
    "           05  FILLER              PIC X.\n"
    "           05  CUST-CITY           PIC X(20).\n"
    "           05  FILLER              PIC X.\n"
    "           05  CUST-COUNTRY        PIC XX.\n"
    "           05  FILLER              PIC X.\n"
    "           05  CUST-OPENED         PIC 9(8).\n"
    "           05  FILLER              PIC X.\n"
    "           05  CUST-BALANCE        PIC 9(7)V99.\n";

// 80 characters too, the fields side by side and the rest one FILLER.
inline const std::string customer_layout_packed =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID             PIC X(6).\n"
    "           05  CUST-NAME           PIC X(30).\n"
    "           05  CUST-CITY           PIC X(20).\n"
    "           05  CUST-BALANCE        PIC 9(7)V99.\n"
    "           05  FILLER              PIC X(15).\n";

// The record's key and name only: 36 characters.
inline const std::string customer_layout_id_and_name =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID             PIC X(6).\n"
    "           05  CUST-NAME           PIC X(30).\n";

// The record's key only: 6 characters.
inline const std::string customer_layout_id =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID             PIC X(6).\n";

// The SELECT of another indexed file in the same form as the customer's with
// its primary key only: `file` ASSIGN TO its name without hyphens, RECORD
// KEY IS `key`.
inline std::string indexed_select(const std::string& file, const std::string& key) {
  std::string assigned = file;
  std::erase(assigned, '-');
  return "           SELECT " + file + " ASSIGN TO " + assigned +
         "\n"
         "               ORGANIZATION IS INDEXED\n"
         "               ACCESS MODE IS DYNAMIC\n"
         "               RECORD KEY IS " +
         key + ".\n";
}

// The three copylibs as files named CUSTSEL.cpy, CUSTFD.cpy and CUSTREC.cpy,
// as a user keeps them.
inline std::map<std::string, std::string> customer_copylibs(
    const std::string& select = customer_select, const std::string& fd = customer_fd,
    const std::string& layout = customer_layout) {
  return {{"CUSTSEL.cpy", select}, {"CUSTFD.cpy", fd}, {"CUSTREC.cpy", layout}};
}

// The worked example of examples/ in `dir`: its three copylibs,
// customers.txt (32 customers) and more-customers.txt.
inline void write_customer_example(const TempDir& dir) {
  for (const char* name :
       {"CUSTSEL.cpy", "CUSTFD.cpy", "CUSTREC.cpy", "customers.txt", "more-customers.txt"}) {
    dir.write(name,
              TempDir::read_file(std::filesystem::path(KESTRIL_SOURCE_DIR) / "examples" / name));
  }
}

// `files` written into `dir`.
inline void write_files(const TempDir& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, content] : files) dir.write(name, content);
}

}  // namespace kestril::testing
