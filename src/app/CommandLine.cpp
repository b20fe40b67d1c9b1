/*
 * Reads the arguments once from left to right, filling the options and stopping at the first
 * mistake. A flag with a value pulls it through small helpers built on one another: the base one
 * takes the next argument and moves the loop past it, the others add number parsing, a lower limit
 * or a copy into a string. The helper or branch that refuses something writes the error text
 * itself, and the loop then returns at once. Options set before the mistake stay in the result, so
 * a caller has to look at the error first.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace ostrel {

// The text starts right behind the opening parenthesis, so it has no blank first line, and it ends
// with a line break. The flags are matched separately in ParseCommandLine, so a new one has to be
// added in both places.
const char* UsageText() {
  return R"(usage: ostrel [flags]
  --headless             no window and no audio device, fixed frame time of 1/60 s
  --frames N             stop after N frames
  --seconds S            stop after S game seconds
  --seed N               seed of the random stream (reproducible runs)
  --data-dir DIR         persistent data folder (default $XDG_DATA_HOME/ostrel)
  --ads MODE             desktop ad library mode: fill, nofill, watched, closed, close-then-reward
  --script FILE          run the actions of FILE, one per line
  --dump FILE            write the whole scene state as JSON at exit
  --record FILE          write this session's frame times and inputs as a script
  --screenshot FILE      write the last frame as PNG
  --play-tower N         start straight in a stacking game of tower type N (developer flag)
  --autoplay             let the bot play the game through input
  --bot-skill P          the bot's accuracy, 0..1 (default 0.8)
  --games N              stop the bot after N stacking games
  --towers N             stop the bot after N placed towers
  --skip-loading         skip the loading screen's own animation (developer flag)
  --promo-demo           serve the promotion pictures, video and list from a loopback server
  --msaa MODE            edge smoothing: auto (on graphics hardware only), on, off
  --verbose              also show info lines and the development trace on the terminal
  --version              print the version and the commit it was built from
  --help                 print this text
)";
}

namespace {
// True only when the whole text is a number: "12x" stops after two characters and is refused.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      out = static_cast<T>(std::stod(std::string(s), &used));
      return used == s.size();
    } catch (...) {
      // stod throws both for text that is no number and for one too large for a double; either
      // becomes a plain false.
      return false;
    }
  } else {
    // from_chars takes no leading space or plus sign, and reports a number too large for the type
    // as an error, leaving `out` as it was.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
  }
}
}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  ParseResult r;
  Options& o = r.options;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // Takes the next argument as it stands, even one that begins with a dash, so "-5" reaches the
    // number checks and gets their message.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        r.error = std::string(flag) + " needs a value";
        return false;
      }
      // Moving the loop's own index keeps the value from being read as a flag on the next round.
      out = argv[++i];
      return true;
    };
    auto number = [&](auto& out) {
      std::string_view v;
      if (!value(v)) return false;
      if (!ParseNumber(v, out)) {
        r.error = std::string(flag) + ": not a number: " + std::string(v);
        return false;
      }
      return true;
    };
    // A number at least `least`: counts and times are never negative, and nan or inf are no
    // limit at all.
    auto atLeast = [&](auto& out, auto least) {
      if (!number(out)) return false;
      // Written as a negated >= because every comparison with nan is false; a plain < would let
      // nan past this half of the test.
      if (!(out >= least) || !std::isfinite(static_cast<double>(out))) {
        r.error = std::string(flag) + " must be a number >= " + std::to_string(least);
        return false;
      }
      return true;
    };
    auto text = [&](std::string& out) {
      std::string_view v;
      if (!value(v)) return false;
      out = std::string(v);
      return true;
    };
    bool ok = true;
    if (flag == "--headless")
      o.headless = true;
    else if (flag == "--frames")
      ok = atLeast(o.frames, 0L);
    else if (flag == "--seconds")
      ok = atLeast(o.seconds, 0);
    else if (flag == "--seed") {
      // from_chars accepts a minus sign only for signed types, so "--seed -1" is an error and does
      // not wrap round to a huge seed.
      unsigned long long s = 0;
      ok = number(s);
      o.seed = s;
    } else if (flag == "--data-dir")
      ok = text(o.dataDir);
    else if (flag == "--ads")
      ok = text(o.adsMode);
    else if (flag == "--script")
      ok = text(o.scriptFile);
    else if (flag == "--dump")
      ok = text(o.dumpFile);
    else if (flag == "--record")
      ok = text(o.recordFile);
    else if (flag == "--screenshot")
      ok = text(o.screenshotFile);
    else if (flag == "--play-tower") {
      ok = number(o.playTower);
      // The range is tested only after a good parse, so the message from `number` is not
      // overwritten. 0 is refused here, although the bot's settings use it for any type.
      if (ok && (o.playTower < 1 || o.playTower > 5)) {
        r.error = "--play-tower takes a tower type from 1 to 5, not " + std::to_string(o.playTower);
        ok = false;
      }
    } else if (flag == "--autoplay")
      o.autoplay = true;
    else if (flag == "--bot-skill") {
      ok = number(o.botSkill);
      // The negated form refuses nan as well, which stod reads as a number.
      if (ok && !(o.botSkill >= 0 && o.botSkill <= 1)) {
        r.error = "--bot-skill must be between 0 and 1";
        ok = false;
      }
    } else if (flag == "--games")
      ok = atLeast(o.games, 0);
    else if (flag == "--towers")
      ok = atLeast(o.towers, 0);
    else if (flag == "--skip-loading")
      o.skipLoadingAnimation = true;
    else if (flag == "--promo-demo")
      o.promoDemo = true;
    else if (flag == "--msaa") {
      ok = text(o.multisampling);
      // The text is already stored when it is checked; a wrong mode still ends the parse through
      // `ok`.
      if (ok && o.multisampling != "auto" && o.multisampling != "on" && o.multisampling != "off") {
        r.error = "--msaa must be auto, on or off";
        ok = false;
      }
    } else if (flag == "--help" || flag == "-h")
      o.help = true;
    else if (flag == "--version")
      o.version = true;
    else if (flag == "--verbose")
      o.verbose = true;
    else {
      r.error = "unknown flag: " + std::string(flag);
      ok = false;
    }
    // Later arguments are not looked at: in "--bogus --help" the help flag stays unset and the
    // unknown flag is reported.
    if (!ok) return r;
  }
  // A flag given twice is no error, and the later value wins: "--games 2 --games 5" stops after 5.
  return r;
}

}  // namespace ostrel
