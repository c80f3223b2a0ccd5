/*
 * Exercises the naming rules by themselves, without reading a directory: which names pass as 8.3,
 * which upper-case name or ~n alias a host name gets, how an entry is found again and how
 * wildcards match. Directories are vectors of DosDirEntry that start with an empty DOS name;
 * dos_assign_names sorts the vector in place and fills in the names, which depend on the other
 * entries present. The largest test runs that assignment twice, over a whole directory and over
 * the few entries dos_alias_rival picks, and expects the same alias from both.
 */
#include "nib/platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nib {
namespace {

// The limits are tested from both sides: "12345678.123" fills base and extension exactly,
// "123456789" and "A.1234" are one character over. A dot needs something on each side of it, so
// "NAME." and ".bashrc" fail while "README" without a dot passes.
TEST(DosNames, Valid83) {
  struct Case { const char* name; bool valid; };
  const Case cases[] = {
      {"MAIN.C", true},       {"main.cpp", true},    {"README", true},     {"A", true},
      {"12345678.123", true}, {"$$$.!!!", true},     {"~X_(1).{}", true},  {"123456789", false},
      {"A.1234", false},      {"A.B.C", false},      {"NAME.", false},     {".bashrc", false},
      {"", false},            {"with space", false}, {"a+b", false},       {"caf\xc3\xa9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_valid_83(c.name), c.valid) << c.name;
}

// The result follows the order dos_assign_names leaves in the vector, not the order of `hosts`, so
// comparing it also checks the sorting.
std::vector<std::string> dos_names_of(std::vector<std::string> hosts) {
  std::vector<DosDirEntry> entries;
  for (const std::string& h : hosts) entries.push_back({h, "", false});
  dos_assign_names(&entries);
  std::vector<std::string> out;
  for (const DosDirEntry& e : entries) out.push_back(e.host + "=" + e.dos);
  return out;
}

TEST(DosNames, AliasesInHostOrder) {
  // Listed in host (byte) order, whatever order the directory gave.
  EXPECT_EQ(dos_names_of({"verylongname.text", "Main.CPP", "verylongname.txt", "veryLONGer.tex", "notes"}),
            (std::vector<std::string>{"Main.CPP=MAIN.CPP", "notes=NOTES", "veryLONGer.tex=VERYLO~1.TEX",
                                      "verylongname.text=VERYLO~2.TEX", "verylongname.txt=VERYLO~1.TXT"}));
  // Names equal ignoring case both get aliases; an alias never takes a real name.
  EXPECT_EQ(dos_names_of({"main.c", "MAIN.C", "MAIN~1.C"}),
            (std::vector<std::string>{"MAIN.C=MAIN~2.C", "MAIN~1.C=MAIN~1.C", "main.c=MAIN~3.C"}));
  // Invalid characters are dropped, leading dots too; long counts shorten the base.
  EXPECT_EQ(dos_names_of({".bashrc", "a b+c.tar.gz", "..."}),
            (std::vector<std::string>{"...=_~1", ".bashrc=BASHRC~1", "a b+c.tar.gz=ABCTAR~1.GZ"}));
  // Eleven nine-letter bases compete for one alias. Up to ~9 six characters of the base fit
  // (LONGNA~1); the eleventh needs three characters for ~11, which leaves five: LONGN~11.
  std::vector<std::string> many;
  for (int i = 0; i < 11; ++i) many.push_back("longname" + std::string(1, static_cast<char>('a' + i)) + ".c");
  EXPECT_EQ(dos_names_of(many).back(), "longnamek.c=LONGN~11.C");
}

// Each alias the whole directory gives, given again when only the entries
// dos_alias_rival picks for it are named.
void expect_rivals_name_alike(const std::vector<std::string>& hosts) {
  std::vector<DosDirEntry> all;
  for (const std::string& h : hosts) all.push_back({h, "", false});
  dos_assign_names(&all);
  for (const DosDirEntry& e : all) {
    // A host name that holds a '~' itself, such as MAIN~1.C, gets past this test too and is
    // checked like an alias.
    if (e.dos.find('~') == std::string::npos) continue;
    const std::size_t dot = e.dos.find('.');
    const std::string ext = dot == std::string::npos ? "" : e.dos.substr(dot + 1);
    std::vector<DosDirEntry> rivals;
    for (const std::string& h : hosts)
      if (dos_alias_rival(h, e.dos[0], ext)) rivals.push_back({h, "", false});
    dos_assign_names(&rivals);
    // Stays in place if dos_alias_rival does not pick the entry itself, and then fails the
    // comparison with a readable reason.
    std::string alone = "(not a rival)";
    for (const DosDirEntry& r : rivals)
      if (r.host == e.host) alone = r.dos;
    EXPECT_EQ(alone, e.dos) << e.host;
    char first;
    std::string alias_ext;
    dos_alias_class(e.host, &first, &alias_ext);
    // A valid name that merely looks like an alias was not derived, so it has no class to compare.
    // For a derived one, verylongname.text must give 'V' and "TEX", as in VERYLO~2.TEX.
    if (e.dos != dos_upper(e.host)) {
      EXPECT_EQ(std::string(1, first) + "." + alias_ext, e.dos.substr(0, 1) + "." + ext) << e.host;
    }
  }
}

TEST(DosNames, AnAliasIsSettledAmongItsRivalsAlone) {
  expect_rivals_name_alike({"verylongname.text", "Main.CPP", "verylongname.txt", "veryLONGer.tex", "notes",
                            "main.c", "MAIN.C", "MAIN~1.C", "main~2.c", "Main~2.C", ".bashrc", "a b+c.tar.gz",
                            "...", ".+.x", "_~1", "+", "V~1.TEX", "vx.tex.tex"});
  // From ~10 on the base is cut to five characters: aliases of other bases
  // meet there.
  std::vector<std::string> many;
  // The third name is a valid 8.3 name for i up to 9 (longn~10.c to longn~19.c) and occupies the
  // very numbers the 24 LONGNA names reach after ~9. For 10 and 11 its base has nine characters
  // and needs an alias itself.
  for (int i = 0; i < 12; ++i) {
    many.push_back("longnamea" + std::to_string(i) + ".c");
    many.push_back("longnamex" + std::to_string(i) + ".c");
    many.push_back("longn~1" + std::to_string(i) + ".c");
  }
  many.push_back("LONGN~10.C");
  expect_rivals_name_alike(many);
  // Names of a few letters, dots, blanks and '~', many of them alike.
  std::vector<std::string> random;
  // A fixed seed gives the same names on every run. The unsigned product wraps by definition, and
  // the upper bits are used because the low ones of such a generator repeat quickly.
  unsigned seed = 12345;
  const char letters[] = "aAb~. 1";
  for (int i = 0; i < 600; ++i) {
    std::string name;
    seed = seed * 1103515245 + 12345;
    const int length = 1 + static_cast<int>((seed >> 16) % 11);
    for (int k = 0; k < length; ++k) {
      seed = seed * 1103515245 + 12345;
      name += letters[(seed >> 16) % (sizeof letters - 1)];
    }
    // A host directory cannot hold the same spelling twice, so exact repeats are dropped; names
    // that differ in case stay, as they are what forces aliases.
    if (name != "." && name != ".." && std::find(random.begin(), random.end(), name) == random.end()) random.push_back(name);
  }
  expect_rivals_name_alike(random);
}

TEST(DosNames, FindEntryByDosNameThenHostName) {
  std::vector<DosDirEntry> entries = {{"Main.CPP", "", false}, {"verylongname.text", "", false}};
  dos_assign_names(&entries);
  ASSERT_NE(dos_find_entry(entries, "main.cpp"), nullptr);
  EXPECT_EQ(dos_find_entry(entries, "main.cpp")->host, "Main.CPP");
  EXPECT_EQ(dos_find_entry(entries, "verylo~1.tex")->host, "verylongname.text");
  EXPECT_EQ(dos_find_entry(entries, "verylongname.text")->host, "verylongname.text");
  // DOS names match in any case, but a host name that is not also the DOS name must be spelled
  // exactly.
  EXPECT_EQ(dos_find_entry(entries, "VERYLONGNAME.TEXT"), nullptr);
  EXPECT_EQ(dos_find_entry(entries, "main"), nullptr);
}

// A '*' takes the rest of its part and what follows it there is ignored, so "MA*N.C" matches
// MAKE.C. A '?' may also stand for no character at the end of a part, as in "MAIN?.C" for MAIN.C,
// but never for two.
TEST(DosNames, Wildcards) {
  struct Case { const char* pattern; const char* name; bool match; };
  const Case cases[] = {
      {"*.C", "MAIN.C", true},     {"*.c", "MAIN.C", true},      {"*.C", "MAIN.CPP", false},
      {"*.C", "MAKEFILE", false},  {"*.*", "MAKEFILE", true},    {"*.*", "A.B", true},
      {"*", "MAKEFILE", true},     {"*", "MAIN.C", false},       {"M*.C*", "MAIN.CPP", true},
      {"?AIN.C", "MAIN.C", true},  {"MAIN?.C", "MAIN.C", true},  {"MAIN.?", "MAIN", true},
      {"MA*N.C", "MAKE.C", true},  {"MAIN.C", "main.c", true},   {"MAIN.C", "MAIN.H", false},
      {"*.*", ".", true},          {"*.*", "..", true},          {"?.C", "AB.C", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace nib
