// Settings over SQLite: one table of (key, int_value, str_value), exactly one value column set per
// row. Every Set is its own autocommit transaction in WAL mode with synchronous=FULL, so a write
// that returned survives a kill. Statements are prepared once with bound parameters.
#include "platform/Settings.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/store/SqliteMemory.h"
#include "platform/App.h"
#include "platform/Files.h"

namespace ostrel {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, str_value TEXT)";

struct Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* setInt = nullptr;
  sqlite3_stmt* setString = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
};

struct State {
  sqlite3* db = nullptr;
  Statements st;
  std::string path;
  bool readOnly = false;    // opened for reading only: writes are dropped
  bool openFailed = false;  // Open was called and could not keep settings

  void Release() {
    for (sqlite3_stmt* s : {st.get, st.setInt, st.setString, st.has, st.remove, st.removeAll})
      sqlite3_finalize(s);
    st = {};
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    readOnly = openFailed = false;
  }
  ~State() { Release(); }
};

State& S() {
  static State state;
  return state;
}

// Resets a statement after use so no read transaction stays open between calls.
struct Use {
  sqlite3_stmt* s;
  explicit Use(sqlite3_stmt* stmt) : s(stmt) {}
  ~Use() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// Static: the caller's text outlives the statement's use, which ends with its reset (Use), so
// SQLite need not copy it.
void BindText(sqlite3_stmt* s, int slot, std::string_view text) {
  // An empty view may have a null data pointer, which would bind SQL NULL.
  sqlite3_bind_text(s, slot, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
void BindKey(sqlite3_stmt* s, std::string_view key) {
  BindText(s, 1, key);
}

struct OpenError {
  int code = SQLITE_OK;
  std::string message;
  bool damage = false;  // the file's own bytes are proven wrong
};

// Proven damage. Anything else (a full disk, an I/O error, no permission, a lock held) says
// nothing about the file itself.
bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

OpenError ErrorOf(sqlite3* db, int code) {
  return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code), IsDamage(code)};
}

bool MayWrite(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return ::access(path.c_str(), W_OK) == 0 && ::access(dir.c_str(), W_OK) == 0;
}

enum class Mode { ReadWrite, ReadOnly, Immutable };

// A URI, so read-only opens can say so; the few characters a URI gives meaning are escaped.
std::string UriOf(const std::string& path, Mode mode) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  if (mode == Mode::ReadOnly) uri += "?mode=ro";
  if (mode == Mode::Immutable) uri += "?mode=ro&immutable=1";
  return uri;
}

// Opens, checks and prepares the database into `state`; on failure `state` is left released.
OpenError TryOpen(const std::string& path, State& state, Mode mode = Mode::ReadWrite) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_URI | (mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                               : SQLITE_OPEN_READONLY);
  int rc = sqlite3_open_v2(UriOf(path, mode).c_str(), &db, flags, nullptr);
  state.db = db;
  auto fail = [&](int code) {
    OpenError e = ErrorOf(state.db, code);
    state.Release();
    return e;
  };
  // Preparing a statement reads only the schema and needs no space or write: a plain error there
  // is the file's own (a schema format no reader knows, a table of another shape), not the disk's.
  auto schemaFail = [&](int code) {
    OpenError e = fail(code);
    if ((code & 0xff) == SQLITE_ERROR) e.damage = true;
    return e;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db, 2000);

  // A file that is not a database fails here already (SQLITE_NOTADB); a damaged one reports.
  sqlite3_stmt* check = nullptr;
  // integrity_check, not quick_check: a file can pass the quick one and still fail every write.
  rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return schemaFail(rc);
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
  if (verdict != "ok") {
    OpenError e{SQLITE_CORRUPT, "integrity_check: " + verdict, true};
    state.Release();
    return e;
  }
  // A sound file can still refuse every write. When the process may write it, the header claims
  // a newer write format: reads would work and every setting would be lost, so it counts as
  // damage. When it may not (permissions, a read-only folder), the file is fine and is kept.
  if (mode == Mode::ReadWrite && sqlite3_db_readonly(db, "main") == 1) {
    OpenError e{SQLITE_READONLY, "the file can be read but not written", MayWrite(path)};
    state.Release();
    return e;
  }

  if (mode == Mode::ReadWrite) {
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
      rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc);
    }
  }

  struct {
    sqlite3_stmt** slot;
    const char* sql;
  } const prepared[] = {
      {&state.st.get, "SELECT int_value, str_value FROM settings WHERE key = ?1"},
      {&state.st.setInt, "INSERT OR REPLACE INTO settings (key, int_value, str_value) VALUES (?1, ?2, NULL)"},
      {&state.st.setString,
       "INSERT OR REPLACE INTO settings (key, int_value, str_value) VALUES (?1, NULL, ?2)"},
      {&state.st.has, "SELECT 1 FROM settings WHERE key = ?1"},
      {&state.st.remove, "DELETE FROM settings WHERE key = ?1"},
      {&state.st.removeAll, "DELETE FROM settings"},
  };
  for (const auto& p : prepared) {
    rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.slot, nullptr);
    if (rc != SQLITE_OK) return schemaFail(rc);
  }
  state.path = path;
  state.readOnly = mode != Mode::ReadWrite;
  return {};
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Failures of a write that are the disk's or the folder's, not the store's.
bool IsCannotSave(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
         primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::string Timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the database and its WAL aside as "<path>.corrupt-<timestamp>" (plus "-wal"), so the
// pair can still be opened for a look later. Returns the new name, or empty on failure.
std::string MoveAside(const std::string& path) {
  std::string aside = path + ".corrupt-" + Timestamp();
  for (int n = 1; FileExists(aside); ++n) aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
  for (const char* suffix : {"-wal", "-journal"}) {
    std::string from = path + suffix;
    if (FileExists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
  }
  std::remove((path + "-shm").c_str());  // shared-memory index, rebuilt from the WAL
  return aside;
}

bool Writable(const char* op, std::string_view key) {
  const State& state = S();
  if (state.db && !state.readOnly) return true;
  // Said once when the store opened; a dropped write is the same news again.
  if (state.openFailed || state.readOnly) return false;
  Log::Warn("Settings: not open; " + std::string(op) + "(\"" + std::string(key) + "\") dropped");
  return false;
}

void Run(sqlite3_stmt* s, const char* op, std::string_view key) {
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return;
  const std::string problem = std::string(op) + "(\"" + std::string(key) + "\") on " + S().path +
                              " failed: " + sqlite3_errmsg(S().db);
  if (IsCannotSave(rc))
    Files::ReportCannotSave(problem);
  else
    Log::Error("Settings: " + problem);
}

}  // namespace

void Settings::Open(std::string path) {
  store::UseRecycledMemoryForSqlite();
  State& state = S();
  state.Release();
  OpenError e = TryOpen(path, state);
  if (e.code == SQLITE_OK) return;

  if (!e.damage || !FileExists(path)) {
    // Not damage (a full disk, no permission, a lock): the file is kept as it is, read if it can
    // be, and nothing is written this session.
    OpenError ro = FileExists(path) ? TryOpen(path, state, Mode::ReadOnly) : e;
    if (ro.code != SQLITE_OK && !ro.damage && FileExists(path)) ro = TryOpen(path, state, Mode::Immutable);
    if (ro.code == SQLITE_OK) {
      Files::ReportCannotSave(path + " cannot be written (" + e.message +
                              "); its settings are read, changes are not kept");
      return;
    }
    if (!ro.damage) {
      Files::ReportCannotSave(path + " cannot be opened (" + e.message + "); settings are not kept");
      state.openFailed = true;
      return;
    }
    e = ro;  // reading it proved the damage
  }
  std::string aside = MoveAside(path);
  if (aside.empty()) {
    Log::Error("Settings: " + path + " is unreadable (" + e.message +
               ") and cannot be moved aside; settings will not be kept");
    state.openFailed = true;
    return;
  }
  Log::Warn("Settings: " + path + " was unreadable or corrupt (" + e.message + "); moved it to " + aside +
            " and started a fresh database");
  e = TryOpen(path, state);
  if (e.code != SQLITE_OK) {
    Files::ReportCannotSave("cannot create " + path + " (" + e.message + "); settings are not kept");
    state.openFailed = true;
  }
}

void Settings::Close() {
  S().Release();
}

int Settings::GetInt(std::string_view key, int def) {
  State& state = S();
  if (!state.db) return def;
  Use use(state.st.get);
  BindKey(use.s, key);
  if (sqlite3_step(use.s) != SQLITE_ROW || sqlite3_column_type(use.s, 0) != SQLITE_INTEGER) return def;
  return sqlite3_column_int(use.s, 0);
}

std::string Settings::GetString(std::string_view key, std::string_view def) {
  State& state = S();
  if (!state.db) return std::string(def);
  Use use(state.st.get);
  BindKey(use.s, key);
  if (sqlite3_step(use.s) != SQLITE_ROW || sqlite3_column_type(use.s, 1) != SQLITE_TEXT)
    return std::string(def);
  const unsigned char* text = sqlite3_column_text(use.s, 1);
  int bytes = sqlite3_column_bytes(use.s, 1);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

void Settings::SetInt(std::string_view key, int value) {
  if (!Writable("SetInt", key)) return;
  Use use(S().st.setInt);
  BindKey(use.s, key);
  sqlite3_bind_int(use.s, 2, value);
  Run(use.s, "SetInt", key);
}

void Settings::SetString(std::string_view key, std::string_view value) {
  if (!Writable("SetString", key)) return;
  Use use(S().st.setString);
  BindKey(use.s, key);
  BindText(use.s, 2, value);
  Run(use.s, "SetString", key);
}

bool Settings::HasKey(std::string_view key) {
  State& state = S();
  if (!state.db) return false;
  Use use(state.st.has);
  BindKey(use.s, key);
  return sqlite3_step(use.s) == SQLITE_ROW;
}

void Settings::DeleteKey(std::string_view key) {
  if (!Writable("DeleteKey", key)) return;
  Use use(S().st.remove);
  BindKey(use.s, key);
  Run(use.s, "DeleteKey", key);
}

void Settings::DeleteAll() {
  if (!Writable("DeleteAll", "")) return;
  Use use(S().st.removeAll);
  Run(use.s, "DeleteAll", "");
}

}  // namespace ostrel
