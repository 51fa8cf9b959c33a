// fight_host: the game server's host for fights, on the command line. See kHelp below
// and README.md ("The fight host").
#include <charconv>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "FightHost.h"
#include "core/Services.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"
#include "trans/Record.h"
#include "utils/Json.h"

namespace {

// The caps quoted in this text repeat FightFileCaps, and the exit codes repeat the kExit
// constants; they are plain text, so a change there must be made here too.
constexpr const char* kHelp = R"help(usage: fight_host --data DIR --fight FILE [--log] [--client]
       fight_host --data DIR --batch FOLDER|- [--jobs N] [--log]

The game server's host: replays the client's report of a fight and says whether the
host agrees with it.

  --data DIR       the data folder: the design tables as DIR/xls/*.json (required)
  --fight FILE     replay one fight file: prints the verdict (check_result 0 accepted,
                   else refused), the replay's winner, every fighter's end hp and the
                   result record
  --client         with --fight: play the fight as the client would (left camp
                   automatic) and print the complete fight file, report included
  --batch FOLDER   replay every *.json fight file of FOLDER (in name order); "-" reads
                   the fight file paths from standard input, one a line
  --jobs N         with --batch: replay on N threads (default: one per core)
  --log            print the battle's "fight" log lines (on standard error)
  -h, --help       show this help

Log: standard error carries only the "error" lines (a missing table, a bad row) and,
with --log, the battle's "fight" lines. The script host's SvrConfig prints every line
whatever its channel; this command keeps the others (debug, info, system) back so an
operator sees only what needs acting on.

Batch output: one line per file, in input order whatever the threads ("PATH: accepted
(win_camp W, is_roundout R)", "PATH: refused (...)" or "PATH: bad input: WHY"), then a
summary line on standard error ("fights N: accepted A, refused R, bad input B; F
fights/s on T threads"). The verdict lines are the same on any number of threads.

A fight file is one JSON object {"fight": <SFightRecord>, "report":
<PQCommonFightClientEnd>}; fight.fight_randomseed is required. Caps: 1 MiB a file,
nesting 64 levels, 16 sides, 64 fighters a side, 4096 orders a list, 1024 bytes a text.

Exit status:
  0  accepted (--batch: every fight accepted; --client: the file was written)
  1  refused (--batch: some fight refused, none bad input)
  2  bad input: a bad option, a data folder that is missing, not a folder or holds no
     tables, a fight file that cannot be read or is not a fight file (--batch: any)
)help";

// Returns the exit code so that a caller can report and leave in one statement.
int badInput(const std::string& why) {
  std::fprintf(stderr, "fight_host: %s\n", why.c_str());
  return fight_host::kExitBadInput;
}

// Same exit code as badInput, with a pointer to --help, for mistakes on the command line itself.
int badOption(const std::string& why) {
  std::fprintf(stderr, "fight_host: %s\n(fight_host --help lists the options)\n", why.c_str());
  return fight_host::kExitBadInput;
}

// An empty string means the option was not given; parse keeps that true by refusing empty values.
// jobs is optional so that parse can tell an absent --jobs from a given one.
struct Options {
  std::string data;
  std::string fight;
  std::string batch;
  std::optional<unsigned> jobs;
  bool log = false;
  bool client = false;
  bool help = false;
};

// The options, or nothing after printing why they are wrong.
std::optional<Options> parse(int argc, char** argv, int* status) {
  Options o;
  // status is written only on this path; on success main's value stays as it was.
  auto fail = [status](const std::string& why) -> std::optional<Options> {
    *status = badOption(why);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as it stands and moves i past it, so the loop does not read the
    // value as an option. False when the command line ends first.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--log") {
      o.log = true;
    } else if (a == "--client") {
      o.client = true;
    } else if (a == "--data" || a == "--fight" || a == "--batch" || a == "--jobs") {
      std::string v;
      if (!value(v) || v.empty()) return fail(a + " needs a value");
      if (a == "--data") {
        o.data = v;
      } else if (a == "--fight") {
        o.fight = v;
      } else if (a == "--batch") {
        o.batch = v;
      } else {
        unsigned n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // from_chars stops at the first character it cannot use, so the end must be checked as
        // well: "4x" parses as 4 but leaves the x and is refused. "-1" and a number too large for
        // unsigned fail through ec.
        if (ec != std::errc() || end != v.data() + v.size() || n == 0 || n > 1024)
          return fail("--jobs needs a whole number from 1 to 1024, not '" + v + "'");
        o.jobs = n;
      }
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  // Tested after the loop but before the required options: --help alone is enough, while an
  // unknown option beside it is still an error.
  if (o.help) return o;
  if (o.data.empty()) return fail("--data is required");
  // Equal emptiness means both were given or neither was; exactly one must be.
  if (o.fight.empty() == o.batch.empty()) return fail("give one of --fight and --batch");
  if (o.client && o.fight.empty()) return fail("--client goes with --fight");
  if (o.jobs && o.batch.empty()) return fail("--jobs goes with --batch");
  return o;
}

// The log joins its values each with a blank after it; an operator's line ends at the text.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// The print sink for both modes; it ends each line itself, so the text's own closing blanks are
// cut first.
void toStderr(std::string_view text) {
  std::cerr << trimmed(text) << "\n";
}

int runOne(const Options& o) {
  // The fight file is read before any table is loaded, so a bad file is reported without waiting
  // for the load.
  fight_host::FightFile file = fight_host::readFightFile(o.fight);
  if (!file.fight) return badInput(o.fight + ": " + file.error);
  if (std::string w = file.warning(); !w.empty())
    std::fprintf(stderr, "fight_host: warning: %s: %s\n", o.fight.c_str(), w.c_str());
  server::HostFight& fight = *file.fight;

  // The battle calls below are handed no root, so this one must be set up before them and live
  // until the output is written.
  core::Services root;
  server::SvrConfig(root, {o.data, toStderr, o.log, false});

  // Plays the fight from its id and seed, in the order init, build, play, report. The report made
  // here replaces whatever the input file carried, and the output is again a fight file that
  // --fight can read. No verdict is given, so the exit code is kExitAccepted.
  if (o.client) {
    server::CFightData& f = server::theFightList().initFight(
        fight.fight.fight_id, trans::SInteger{fight.fight.fight_randomseed});
    server::buildFight(f, fight.fight);
    server::playFight(f, true);
    fight.report = server::clientReport(f);
    std::cout << server::writeHostFight(fight) << "\n";
    return fight_host::kExitAccepted;
  }

  server::HostVerdict v = server::replayFight(fight);
  // The verdict and the lines after it go to standard output, apart from the log on standard
  // error, so the two can be redirected separately.
  std::cout << "check_result " << v.result.check_result
            << (v.result.check_result == 0 ? " accepted" : " refused (kErrFightCheck)") << "\n";
  std::cout << "win_camp " << v.result.win_camp << "\n";
  std::cout << "is_roundout " << v.result.is_roundout << "\n";
  // Prints every side's fighters as the replay left them; the side's guid is on each line, so a
  // line can be read alone.
  for (const auto& side : v.sides)
    for (const auto& f : side.soldier_list)
      std::cout << "fighter " << f.guid << " side " << side.guid << " hp " << f.hp << "\n";
  std::cout << "result " << core::table2json(trans::toValue(v.result)) << "\n";
  return v.result.check_result == 0 ? fight_host::kExitAccepted : fight_host::kExitRefused;
}

int runBatch(const Options& o) {
  std::string error;
  // The list is settled before the tables load, so an empty or missing folder fails quickly.
  std::optional<std::vector<std::string>> files = fight_host::batchFiles(o.batch, &error);
  if (!files) return badInput(error);
  fight_host::Tables tables(o.data, toStderr);
  // Without --jobs the count passed is 0, which the host turns into one thread per core. parse
  // refuses a typed 0.
  fight_host::BatchSummary summary = fight_host::runBatch(
      tables, *files, o.jobs.value_or(0), o.log, [](const fight_host::FightResult& r) {
        // The log already ends its lines, so none is added. It is written just before its verdict,
        // and since emit runs on one thread the lines of two files do not mix.
        if (!r.log.empty()) std::cerr << r.log;
        std::cout << r.line << "\n";
      });
  // Pushes the buffered verdicts out before the summary, which goes to the other stream.
  std::cout.flush();
  std::cerr << summary.line() << "\n";
  return summary.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  std::optional<Options> o = parse(argc, argv, &status);
  // parse has already printed the reason and set status.
  if (!o) return status;
  if (o->help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // Checked once for both modes, before any fight file is opened.
  if (auto why = fight_host::checkDataFolder(o->data)) return badInput(*why);
  // A batch turns an exception from a fight into that file's own line inside Worker::replay. What
  // arrives here comes from outside that, such as a single fight's replay or the tables' load, and
  // ends the program with exit code 2.
  try {
    return o->batch.empty() ? runOne(*o) : runBatch(*o);
  } catch (const std::exception& e) {
    // The battle's own checks stopped on the fight's data.
    return badInput(std::string("the replay stopped: ") + e.what());
  }
}
