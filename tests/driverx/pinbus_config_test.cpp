/*
 * Tests how a PINBUS configuration is found and read: pinbus_config_candidates lists the files
 * searched, in order, and load_pinbus_config takes the first that applies, reads its section into
 * a PinbusConfig holding the file's path and lower-cased keys, or returns nothing and puts the
 * reason in why. The fixture unsets PINBUS_CONFIG and XDG_CONFIG_HOME and points HOME into a
 * temporary tree, so each test decides which files exist. A non-empty PINBUS_CONFIG replaces the
 * whole search; otherwise an absolute XDG_CONFIG_HOME comes first, else HOME's .config folder,
 * then the system file.
 */
#include "pinbus/driverx/pinbus_config.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/unprivileged.h"
#include "temp_tree.h"

namespace pinbus::driverx {
namespace {

using testing::ScopedEnv;
using testing::TempTree;

// Last candidate of every search without a named file; if it exists on the machine, the not-found
// test skips.
constexpr const char* kSystemConfig = "/etc/pinbus.conf";

// Every test starts from an environment it controls: no PINBUS_CONFIG, no
// XDG_CONFIG_HOME, and a HOME inside the temporary tree.
class PinbusConfigTest : public ::testing::Test {
 protected:
  // home() is called while home_ is being built, so it may rely only on tree_, which is declared
  // and constructed before the ScopedEnv members.
  std::string home() const { return (tree_.root() / "home").string(); }
  std::string user_config() const { return home() + "/.config/pinbus/pinbus.conf"; }

  TempTree tree_;
  // A ScopedEnv given nullopt leaves the variable unset while the object lives.
  ScopedEnv named_{"PINBUS_CONFIG", std::nullopt};
  ScopedEnv xdg_{"XDG_CONFIG_HOME", std::nullopt};
  ScopedEnv home_{"HOME", home()};
};

// Environment for one search case; nullopt unsets the variable, while an empty string is set but,
// as the cases show, counts as unset.
struct SearchCase {
  const char* name;
  std::optional<std::string> pinbus_config;
  std::optional<std::string> xdg_config_home;
  std::optional<std::string> home;
  std::vector<std::string> expected;
};

TEST_F(PinbusConfigTest, CandidatesFollowTheSearchOrder) {
  // An empty PINBUS_CONFIG or an empty or relative XDG_CONFIG_HOME falls back to the next place;
  // with no HOME either, only the system file is left.
  const SearchCase cases[] = {
      {"named file only", "/x/a.conf", "/xdg", "/home/u", {"/x/a.conf"}},
      {"empty name is unset", "", "/xdg", "/home/u", {"/xdg/pinbus/pinbus.conf", kSystemConfig}},
      {"xdg unset",
       std::nullopt,
       std::nullopt,
       "/home/u",
       {"/home/u/.config/pinbus/pinbus.conf", kSystemConfig}},
      {"xdg empty",
       std::nullopt,
       "",
       "/home/u",
       {"/home/u/.config/pinbus/pinbus.conf", kSystemConfig}},
      {"relative xdg ignored",
       std::nullopt,
       "rel/dir",
       "/home/u",
       {"/home/u/.config/pinbus/pinbus.conf", kSystemConfig}},
      {"no home", std::nullopt, std::nullopt, std::nullopt, {kSystemConfig}},
  };
  // These ScopedEnv objects override the fixture's values for one case and are destroyed at the
  // end of each iteration.
  for (const SearchCase& c : cases) {
    ScopedEnv named("PINBUS_CONFIG", c.pinbus_config);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg_config_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(pinbus_config_candidates(), c.expected) << c.name;
  }
}

// Both files exist; config->path shows which one was read, and backend tells their contents apart.
TEST_F(PinbusConfigTest, NamedFileIsReadAndWinsOverTheUserFile) {
  tree_.write(user_config(), "[PINBUS]\nbackend = sim\n");
  const std::string named = tree_.write("named.conf", "[PINBUS]\nbackend = null\n");
  ScopedEnv env("PINBUS_CONFIG", named);

  std::string why;
  const auto config = load_pinbus_config("PINBUS", why);
  ASSERT_TRUE(config) << why;
  EXPECT_EQ(config->path, named);
  EXPECT_EQ(config->get("backend"), "null");
}

// Once PINBUS_CONFIG names a file, its absence is an error and the search does not fall through to
// the user file that exists.
TEST_F(PinbusConfigTest, MissingNamedFileIsAnErrorEvenWhenAnotherExists) {
  tree_.write(user_config(), "[PINBUS]\nbackend = sim\n");
  const std::string named = (tree_.root() / "absent.conf").string();
  ScopedEnv env("PINBUS_CONFIG", named);

  std::string why;
  EXPECT_FALSE(load_pinbus_config("PINBUS", why));
  EXPECT_EQ(why, "configuration file " + named + " named by PINBUS_CONFIG does not exist");
}

// With XDG_CONFIG_HOME set to an absolute folder, its pinbus/pinbus.conf is read even though the
// HOME file also exists.
TEST_F(PinbusConfigTest, XdgConfigHomeComesBeforeHome) {
  tree_.write(user_config(), "[PINBUS]\nbackend = sim\n");
  const std::string xdg_file = tree_.write("xdg/pinbus/pinbus.conf", "[PINBUS]\nbackend = null\n");
  ScopedEnv xdg("XDG_CONFIG_HOME", (tree_.root() / "xdg").string());

  std::string why;
  const auto config = load_pinbus_config("PINBUS", why);
  ASSERT_TRUE(config) << why;
  EXPECT_EQ(config->path, xdg_file);
}

TEST_F(PinbusConfigTest, HomeConfigFolderIsTheUserDefault) {
  tree_.write(user_config(), "[PINBUS]\nbackend = ppdev\n");

  std::string why;
  const auto config = load_pinbus_config("PINBUS", why);
  ASSERT_TRUE(config) << why;
  EXPECT_EQ(config->path, user_config());
  EXPECT_EQ(config->get("backend"), "ppdev");
}

// The message names only the places searched: with XDG unset, the HOME file and the system file.
TEST_F(PinbusConfigTest, NothingFoundNamesEveryPlaceLookedAt) {
  if (std::filesystem::exists(kSystemConfig))
    GTEST_SKIP() << kSystemConfig << " exists on this machine, so a configuration is found";

  std::string why;
  EXPECT_FALSE(load_pinbus_config("PINBUS", why));
  EXPECT_EQ(why, "no PINBUS configuration found; looked for " + user_config() + ", " +
                     kSystemConfig + " (PINBUS_CONFIG can name a file)");
}

// A folder at the user path counts as found but is refused, not skipped.
TEST_F(PinbusConfigTest, FolderInPlaceOfTheFileIsAnError) {
  std::filesystem::create_directories(user_config());

  std::string why;
  EXPECT_FALSE(load_pinbus_config("PINBUS", why));
  EXPECT_EQ(why, "configuration file " + user_config() + " is not a regular file");
}

TEST_F(PinbusConfigTest, UnreadableFileIsAnError) {
  const std::string path = tree_.write("locked.conf", "[PINBUS]\nbackend = null\n");
  ::chmod(path.c_str(), 0);
  tree_.open_to_all();
  ScopedEnv env("PINBUS_CONFIG", path);

  // Root reads any file, so the load runs in a child that has given up root.
  const std::string why = testing::run_unprivileged([] {
    std::string reason;
    // Returns the reason, or "loaded" if the read succeeded, so success shows as a mismatch in the
    // check below.
    return load_pinbus_config("PINBUS", reason) ? std::string("loaded") : reason;
  });
  // The tail is the system's text for the failed open.
  EXPECT_EQ(why, "cannot read configuration file " + path + ": Permission denied");
}

struct ParseCase {
  const char* name;
  const char* text;
  std::map<std::string, std::string> keys;  // expected on success
  const char* error;                        // expected message, <path> standing for the file
};

TEST_F(PinbusConfigTest, ReadsTheSectionWithPrivateProfileRules) {
  const ParseCase cases[] = {
      {"plain", "[PINBUS]\nbackend=null\n", {{"backend", "null"}}, nullptr},
      {"case, blanks and comments",
       "; leading comment\n# another\n\n  [ pinbus ]  \n  BackEnd  =  PPdev  \n"
       "Device = /dev/parport1\n; backend = sim\n",
       {{"backend", "PPdev"}, {"device", "/dev/parport1"}},
       nullptr},
      {"CR LF lines and no final newline",
       "[PINBUS]\r\nbackend = sim\r\nrack = /r s\r\nx=",
       {{"backend", "sim"}, {"rack", "/r s"}, {"x", ""}},
       nullptr},
      {"byte order mark", "\xEF\xBB\xBF[PINBUS]\nbackend = null\n", {{"backend", "null"}}, nullptr},
      {"other sections ignored, even malformed lines",
       "[other]\nbackend = sim\nnot a pair\n[PINBUS]\nbackend = null\n[more]\ndevice = x\n",
       {{"backend", "null"}},
       nullptr},
      {"first occurrence wins",
       "[PINBUS]\nbackend = null\nbackend = sim\n[pinbus]\nbackend=ppdev\n",
       {{"backend", "null"}},
       nullptr},
      {"value keeps inner '='",
       "[PINBUS]\nbackend = sim\nrack = a=b\n",
       {{"backend", "sim"}, {"rack", "a=b"}},
       nullptr},
      {"no section",
       "[OTHER]\nbackend = sim\n",
       {},
       "configuration file <path> has no [PINBUS] section"},
      {"empty file", "", {}, "configuration file <path> has no [PINBUS] section"},
      {"missing backend",
       "[PINBUS]\ndevice = /dev/parport0\n",
       {},
       "configuration file <path>: section [PINBUS] names no backend (add a line 'backend = "
       "<name>')"},
      {"empty backend",
       "[PINBUS]\nbackend =   \n",
       {},
       "configuration file <path>: section [PINBUS] names no backend (add a line 'backend = "
       "<name>')"},
      {"line without '='",
       "[PINBUS]\nbackend = sim\nrack\n",
       {},
       "<path> line 3: expected 'key = value' in section [PINBUS]"},
      {"empty key",
       "[PINBUS]\n = sim\n",
       {},
       "<path> line 2: expected 'key = value' in section [PINBUS]"},
      {"unclosed header",
       "[PINBUS\nbackend = sim\n",
       {},
       "<path> line 1: section header without a closing ']'"},
      // A comment after a value, as the documents show it: a blank, then ';' or '#'.
      {"comments after values",
       "[PINBUS]\nbackend = inpout   ; the real port\ndevice = /dev/parport0 ; optional\n"
       "rack = /racks/bench\t# the bench rack\ndll = C:\\Program Files\\inpoutx64.dll ;x\n"
       "via = ppdev ;a ;b\r\n",
       {{"backend", "inpout"},
        {"device", "/dev/parport0"},
        {"rack", "/racks/bench"},
        {"dll", "C:\\Program Files\\inpoutx64.dll"},
        {"via", "ppdev"}},
       nullptr},
      {"';' and '#' inside a value stay",
       "[PINBUS]\nbackend = sim\nrack = /racks/a;b#1\ndevice=/dev/x;y ; z\n",
       {{"backend", "sim"}, {"rack", "/racks/a;b#1"}, {"device", "/dev/x;y"}},
       nullptr},
      {"backend that is only a comment",
       "[PINBUS]\nbackend = ; inpout or ppdev\n",
       {},
       "configuration file <path>: section [PINBUS] names no backend (add a line 'backend = "
       "<name>')"},
  };
  for (const ParseCase& c : cases) {
    // Every case rewrites the same parse.conf, so one path serves both the lookup and the <path>
    // placeholder.
    const std::string path = tree_.write("parse.conf", c.text);
    ScopedEnv env("PINBUS_CONFIG", path);
    std::string why;
    const auto config = load_pinbus_config("PINBUS", why);
    if (c.error) {
      EXPECT_FALSE(config) << c.name;
      std::string expected = c.error;
      // Replaces the first "<path>", six characters long; each error template holds it exactly
      // once.
      expected.replace(expected.find("<path>"), 6, path);
      EXPECT_EQ(why, expected) << c.name;
    } else {
      ASSERT_TRUE(config) << c.name << ": " << why;
      // The whole map is compared, so a key the case does not list must not appear.
      EXPECT_EQ(config->keys, c.keys) << c.name;
      EXPECT_EQ(config->path, path) << c.name;
    }
  }
}

// get matches the key in any case; for an absent key it returns the fallback, or an empty string
// when none is given.
TEST(PinbusConfigGet, LooksUpAnyCaseAndFallsBack) {
  // Built directly from a path and a key map, with no file read.
  const PinbusConfig config{"/p", {{"backend", "sim"}, {"rack", "/r"}}};
  EXPECT_EQ(config.get("BACKEND"), "sim");
  EXPECT_EQ(config.get("Rack", "/other"), "/r");
  EXPECT_EQ(config.get("device", "/dev/parport0"), "/dev/parport0");
  EXPECT_EQ(config.get("device"), "");
}

}  // namespace
}  // namespace pinbus::driverx
