// The schema checker of tools/gen_catalogue.py on small catalogues made for each case:
// every fault is reported with its file and line, and a sound catalogue passes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the schema checker as a separate process on small catalogues written to a temporary
// directory, and judges it by exit status and printed text. A test hands its module texts to
// check, which fills up the remaining modules, writes the schema files and calls runTool. The list
// of modules comes from the tool itself through loadOrder, so the tests need no copy of it. Cases
// that share one directory depend on what earlier calls left there, which is why the fault test
// clears it between cases.
struct ToolRun {
  // Stays -1 when the command could not be started or did not exit normally, a value that none of
  // the tests accept.
  int status = -1;
  std::string output;
};

// args goes to the shell as written, so several words become several arguments. Error output is
// merged into standard output, because the tests search one text for both errors and warnings.
ToolRun runTool(const std::string& args) {
  std::string cmd =
      "python3 " + std::string(GC_SOURCE_DIR) + "/tools/gen_catalogue.py " + args + " 2>&1";
  ToolRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // Called only after the loop has read to the end of the pipe, since closing earlier could cut
  // the tool off while it still writes. pclose waits for the command and returns its wait status.
  int st = ::pclose(p);
  // The wait status is an encoded value, so the exit code has to be extracted before a test can
  // compare it with 0 or 1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The module names, from the tool itself (Module_<name>.cpp among its outputs).
std::vector<std::string> loadOrder() {
  // If the tool fails, no names are found and the result is empty; the size check in check reports
  // that.
  std::string list = runTool("--list-outputs").output;
  std::vector<std::string> names;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ';')) {
    auto at = item.find("Module_");
    if (at == std::string::npos) continue;
    // Skips the 7 characters of "Module_": an item ending in "Module_user.cpp" first becomes
    // "user.cpp" and then "user". Cutting at ".cpp" also drops a line end after the last item.
    std::string name = item.substr(at + 7);
    name = name.substr(0, name.find(".cpp"));
    names.push_back(name);
  }
  return names;
}

class GeneratorTest : public ::testing::Test {
 protected:
  // Process id and test name together keep tests that run at the same time apart. Removing the
  // directory first clears what an aborted run with the same id may have left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("gen_catalogue_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "schema");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every module of the load order, empty unless given; `skip` leaves modules out.
  ToolRun check(const std::map<std::string, std::string>& modules,
                const std::vector<std::string>& skip = {}, const std::string& flags = "--check") {
    // Asks the tool once per process; later calls and other tests reuse the list.
    static const std::vector<std::string> order = loadOrder();
    EXPECT_GT(order.size(), 50u);
    // Messages extend SMsgHead, so a usable common module is supplied by default. A case that
    // gives its own "common" replaces it in the loop below, as the case of the head without
    // msg_cmd does.
    std::map<std::string, std::string> all = {
        {"common", "module common\nrecord SMsgHead\n  msg_cmd uint32\n  role_id uint32\n"}};
    for (const auto& [k, v] : modules) all[k] = v;
    for (const auto& name : order) {
      if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
      // The temporary stream is closed at the end of the statement, so the file is complete before
      // the tool reads it.
      std::ofstream(dir_ / "schema" / (name + ".schema"))
          << (all.count(name) ? all[name] : "module " + name + "\n");
    }
    for (const auto& [k, v] : all) {  // files outside the load order
      if (std::find(order.begin(), order.end(), k) == order.end()) {
        std::ofstream(dir_ / "schema" / (k + ".schema")) << v;
      }
    }
    return runTool(flags + " " + (dir_ / "schema").string());
  }

  fs::path dir_;
};

// Passes --out in place of --check, so the tool writes its files and the generated header can be
// examined.
TEST_F(GeneratorTest, ASoundCatalogueWithForwardReferencesPasses) {
  // A base and an element record defined in modules loaded later.
  ToolRun r = check({{"access",
                      "module access\nrecord SLate : SLater\n  list array SLater\n"
                      "record PQAccessThing\n  list indices indices array SLate\n"},
                     {"user",
                      "module user\nrecord SLater\n  x uint8\nconst kUserThing = -7\n"
                      "path kPathUserLoad\nerr kErrUser\n"},
                     {"equip", "module equip\npath kPathEquipSelect = 1  # fixed\n"}},
                    {}, "--out " + (dir_ / "out").string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::ifstream in(dir_ / "out/trans/gen/Records.h");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto base = text.find("struct SLater {");
  auto derived = text.find("struct SLate : SLater {");
  // Both searches must succeed before the positions are compared: npos is the largest value, so a
  // missing derived record would otherwise pass as coming later.
  ASSERT_NE(base, std::string::npos);
  ASSERT_NE(derived, std::string::npos);
  EXPECT_LT(base, derived);  // complete before it is derived from
  // The schema type is read from the outside in: each "indices" becomes a map with 32-bit keys and
  // "array" the vector innermost.
  EXPECT_NE(text.find("std::map<std::uint32_t, std::map<std::uint32_t, std::vector<SLate>>> list;"),
            std::string::npos);
}

TEST_F(GeneratorTest, ReportsEachFaultWithItsFileAndLine) {
  // what only labels a failure. expect is searched for anywhere in the output, so the tool may
  // print other lines too.
  struct Case {
    const char* what;
    std::map<std::string, std::string> modules;
    const char* expect;
  };
  std::vector<Case> cases = {
      {"module name", {{"access", "module acces\n"}}, "access.schema:1: error: module 'acces'"},
      {"no module line",
       {{"access", "record SA\n"}},
       "access.schema:1: error: the first entry must be"},
      {"unknown entry",
       {{"access", "module access\nrecord SA\nfield x\n"}},
       "access.schema:3: error: unknown entry"},
      {"record twice",
       {{"access", "module access\nrecord SA\n"}, {"bias", "module bias\n\nrecord SA\n"}},
       "bias.schema:3: error: record 'SA' already defined at"},
      {"unknown type",
       {{"access", "module access\nrecord SA\n  x SNowhere\n"}},
       "access.schema:3: error: type 'SNowhere' is not defined anywhere"},
      {"unknown base",
       {{"access", "module access\nrecord SA : SNowhere\n"}},
       "access.schema:2: error: base 'SNowhere' is not defined"},
      {"container without element",
       {{"access", "module access\nrecord SA\n  x array\n"}},
       "access.schema:3: error: field 'x': container without an element type"},
      {"two element types",
       {{"access", "module access\nrecord SA\n  x array uint8 uint8\n"}},
       "access.schema:3: error: field 'x': exactly one element type"},
      {"too deep",
       {{"access", "module access\nrecord SA\n  x array array array array array uint8\n"}},
       "more than 4 nested containers"},
      {"field twice",
       {{"access", "module access\nrecord SA\n  x uint8\n  x uint16\n"}},
       "access.schema:4: error: field 'x' repeated"},
      {"field from base",
       {{"access", "module access\nrecord SA\n  x uint8\nrecord SB : SA\n  x uint8\n"}},
       "access.schema:5: error: field 'x' already comes from the base 'SA'"},
      {"indent",
       {{"access", "module access\nrecord SA\n    x uint8\n"}},
       "access.schema:3: error: a field is indented by exactly two blanks"},
      {"tab",
       {{"access", "module access\nrecord SA\n\tx uint8\n"}},
       "access.schema:3: error: tab character"},
      {"field outside",
       {{"access", "module access\n  x uint8\n"}},
       "access.schema:2: error: indented line outside"},
      {"value on a digest code",
       {{"access", "module access\nerr kErrAccess = 3\n"}},
       "access.schema:2: error: 'kErrAccess' takes its value from the digest rule"},
      {"fixed code without value",
       {{"tree", "module tree\nerr kErrTreeMaxVictimTimes\n"}},
       "tree.schema:2: error: 'kErrTreeMaxVictimTimes' is a fixed code"},
      {"constant without value",
       {{"access", "module access\nconst kAccess\n"}},
       "access.schema:2: error: constant 'kAccess' needs a value"},
      {"bad value",
       {{"access", "module access\nconst kAccess = 1.5\n"}},
       "access.schema:2: error: bad value '1.5'"},
      {"const twice",
       {{"access", "module access\nconst kA = 1\n"}, {"bias", "module bias\npath kA\n"}},
       "bias.schema:2: error: path 'kA' must begin with 'kPath'"},
      {"reason twice",
       {{"access", "module access\npath kPathA\n"}, {"bias", "module bias\npath kPathA\n"}},
       "bias.schema:2: error: 'kPathA' already defined at"},
      {"wrong prefix",
       {{"access", "module access\nrecord XFoo\n"}},
       "access.schema:2: error: record name 'XFoo'"},
      {"by value cycle",
       {{"access", "module access\nrecord SA\n  b SB\nrecord SB\n  a SA\n"}},
       "record holds itself by value"},
      {"base cycle", {{"access", "module access\nrecord SA : SB\nrecord SB : SA\n"}}, "base cycle"},
      {"message on a record",
       {{"access", "module access\nrecord SA\nrecord PQAccessA : SA\n"}},
       "access.schema:3: error: message 'PQAccessA' must extend SMsgHead"},
      {"record on a message",
       {{"access", "module access\nrecord PQAccessA\nrecord SA : PQAccessA\n"}},
       "cannot extend the message"},
      {"head without msg_cmd",
       {{"common", "module common\nrecord SMsgHead\n  role_id uint32\n"}},
       "common.schema:2: error: the first field of SMsgHead must be 'msg_cmd uint32'"},
      {"file outside the load order",
       {{"extra", "module extra\n"}},
       "error: 'extra' is not a module of the load order"},
  };
  for (const Case& c : cases) {
    ToolRun r = check(c.modules);
    // Failures here do not end the loop, so one run shows all the cases that went wrong.
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.output.find(c.expect), std::string::npos) << c.what << ":\n" << r.output;
    // check only writes files and never deletes any, so a file outside the load order would
    // otherwise remain and spoil the cases after it.
    fs::remove_all(dir_ / "schema");
    fs::create_directories(dir_ / "schema");
  }
}

TEST_F(GeneratorTest, MissingModulesWarnUnlessStrict) {
  // The same undefined type is an error when all modules are present, as the fault cases show;
  // with modules left out it is only a warning, and the exit status stays 0.
  ToolRun loose =
      check({{"access", "module access\nrecord SA\n  x SUserThing\n"}}, {"user", "vip"});
  EXPECT_EQ(loose.status, 0) << loose.output;
  EXPECT_NE(loose.output.find("warning: missing module file(s), taken as empty: user, vip"),
            std::string::npos);
  EXPECT_NE(loose.output.find("access.schema:3: warning: type 'SUserThing' is not defined"),
            std::string::npos);

  // Works in the directory of the first run. user.schema is still absent because that run skipped
  // it too, while vip.schema is now written and access.schema becomes an empty module, leaving one
  // missing module as the cause of the failure.
  ToolRun strict = check({}, {"user"}, "--check --strict");
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.output.find("error: missing module file(s)"), std::string::npos);
}

}  // namespace
