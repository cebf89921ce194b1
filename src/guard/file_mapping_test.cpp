#include "guard/file_mapping.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/fake_platform.hpp"

namespace kestril {
namespace {

using testing::FakePlatform;

// Each name as GnuCOBOL 3.1.2's runtime opens it, in the environment given.
TEST(FileMapping, NamesAreMappedAsTheRuntimeMapsThem) {
  struct Case {
    const char* name;
    std::string given;
    std::map<std::string, std::string> environment;
    std::string opened;
  };
  const Case cases[] = {
      {"Unmapped", "cust.dat", {}, "cust.dat"},
      // DD_ before dd_ before the bare name; a period in the name is an
      // underscore in the variable's.
      {"DdPrefix",
       "cust.dat",
       {{"DD_cust_dat", "/data/a.dat"}, {"dd_cust_dat", "b"}, {"cust_dat", "c"}},
       "/data/a.dat"},
      {"LowerDdPrefix", "cust.dat", {{"dd_cust_dat", "b.dat"}, {"cust_dat", "c"}}, "b.dat"},
      {"BareName", "CUSTFILE", {{"CUSTFILE", "c.dat"}}, "c.dat"},
      {"EmptyValueIsNoMapping", "CUSTFILE", {{"DD_CUSTFILE", ""}, {"CUSTFILE", "c"}}, "c"},
      {"LeadingDollarIsIgnored", "$CUSTFILE", {{"CUSTFILE", "c.dat"}}, "c.dat"},
      {"UnmappedDollarStays", "$CUSTFILE", {}, "$CUSTFILE"},
      // No mapping for a name that begins with a period, a hyphen or a digit.
      {"Period", ".cust", {{"_cust", "x"}}, ".cust"},
      {"Digit", "1cust", {{"1cust", "x"}}, "1cust"},
      {"AcuHyphen", "-F  cust.dat", {{"COB_FILE_PATH", "/p"}}, "cust.dat"},
      // The file path goes before a name that is not absolute, mapped or not.
      {"FilePath", "cust.dat", {{"COB_FILE_PATH", "/p"}}, "/p/cust.dat"},
      {"FilePathAfterMapping",
       "cust.dat",
       {{"COB_FILE_PATH", "/p"}, {"DD_cust_dat", "m.dat"}},
       "/p/m.dat"},
      {"AbsoluteMappingTakesNoFilePath",
       "cust.dat",
       {{"COB_FILE_PATH", "/p"}, {"DD_cust_dat", "/m.dat"}},
       "/m.dat"},
      {"FilePathExpanded",
       "cust.dat",
       {{"COB_FILE_PATH", "${BASE}/${SUB:-x}\tz"}, {"BASE", "/b"}},
       "/b/x z/cust.dat"},
      // A path: its first directory is mapped; later ones only after $.
      {"FirstDirectory", "data/cust.dat", {{"DD_data", "/srv/d"}}, "/srv/d/cust.dat"},
      {"LaterDirectoryNeedsDollar",
       "a/b/cust.dat",
       {{"b", "/x"}, {"DD_a", "A"}, {"COB_FILE_PATH", "/p"}},
       "/p/A/b/cust.dat"},
      // After a mapped $ element the runtime puts no separator.
      {"DollarDirectory", "a/$B/c.dat", {{"B", "bee"}}, "a/beec.dat"},
      {"UnmappedDollarDirectoryIsLeftOut", "a/$B/c.dat", {}, "a/c.dat"},
      {"UnmappedDollarAtTheEndStays", "a/$B", {}, "a/$B"},
      {"AbsolutePathTakesNoFilePath",
       "/a//b/c.dat",
       {{"COB_FILE_PATH", "/p"}, {"a", "x"}},
       "/a/b/c.dat"},
      {"DotDirectory", "./cust.dat", {{"COB_FILE_PATH", "/p"}}, "/p/./cust.dat"},
      {"Mangling", "cust-1.dat", {{"COB_ENV_MANGLE", "yes"}, {"cust_1_dat", "m"}}, "m"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.environment = c.environment;
    const MappedName mapped = runtime_file_name(fake, c.given);
    EXPECT_EQ(mapped.path, c.opened) << c.name;
    EXPECT_EQ(mapped.refusal, "") << c.name;
  }
}

// What only the running program could tell is refused, not guessed.
TEST(FileMapping, WhatCannotBeToldIsRefused) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::map<std::string, std::string> files;
    std::string refusal;
  };
  const Case cases[] = {
      {"ProcessIdInFilePath",
       {{"COB_FILE_PATH", "/tmp/$$"}},
       {},
       "COB_FILE_PATH holds $$, the process id of a program not yet started"},
      {"ConfigurationSetsTheFilePath",
       {{"COB_RUNTIME_CONFIG", "my.cfg"}},
       {{"my.cfg", "# site settings\n  COB_SET_TRACE false\n\tfile_path /srv\n"}},
       "the runtime configuration my.cfg sets file_path, which changes the names files are "
       "opened under"},
      {"ConfigurationSetsAVariable",
       {{"COB_CONFIG_DIR", "/etc/site"}},
       {{"/etc/site/runtime.cfg", "setenv DD_cust_dat /x\n"}},
       "the runtime configuration /etc/site/runtime.cfg sets setenv, which changes the names "
       "files are opened under"},
      {"ConfigurationSetsTheDatabaseHome",
       {{"COB_RUNTIME_CONFIG", "my.cfg"}},
       {{"my.cfg", "DB_HOME: /srv/env\n"}},
       "the runtime configuration my.cfg sets db_home, which changes the names files are "
       "opened under"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.environment = c.environment;
    fake.files = c.files;
    const MappedName mapped = runtime_file_name(fake, "cust.dat");
    EXPECT_EQ(mapped.path, "") << c.name;
    EXPECT_EQ(mapped.refusal, c.refusal) << c.name;
  }
  // A configuration of other settings changes no name.
  FakePlatform fake;
  fake.environment = {{"COB_RUNTIME_CONFIG", "my.cfg"}};
  fake.files = {{"my.cfg", "COB_SET_TRACE false\n# file_path /srv\n"}};
  EXPECT_EQ(runtime_file_name(fake, "cust.dat").path, "cust.dat");
}

}  // namespace
}  // namespace kestril
