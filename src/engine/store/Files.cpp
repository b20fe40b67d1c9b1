// Files: the data folder, package resources and assets, and the atomic write.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/store/AtomicWrite.h"
#include "platform/App.h"

namespace ostrel {
namespace fs = std::filesystem;

namespace {

// Guards both folder slots below. It is not recursive, so nothing that runs under it may call
// DataDir, AssetsDir or their setters.
std::mutex& DirsMutex() {
  static std::mutex m;
  return m;
}

// Empty means no folder has been chosen yet. DataDir fills it on first use, while InDataDir and
// ReportCannotSave only look.
std::string& DataDirSlot() {
  static std::string dir;
  return dir;
}

std::string& AssetsDirSlot() {
  static std::string dir;
  return dir;
}

std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}

detail::AtomicWriteHook& HookSlot() {
  static detail::AtomicWriteHook hook;
  return hook;
}

// The size test keeps the root folder as "/", while "/data//" becomes "/data". InDataDir relies on
// this form, since it expects the slash right after the folder's name.
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// An XDG_DATA_HOME of "/srv/data/" gives "/srv/data/ostrel". An unset, empty or relative one falls
// back to the home folder, which comes from HOME, then the password database, then the current
// folder.
std::string DefaultDataDir() {
  // XDG says relative values are to be ignored.
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return WithoutTrailingSlash(xdg) + "/ostrel";
  return WithoutTrailingSlash(HomeDir()) + "/.local/share/ostrel";
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// An installed game started without the launcher: the assets next to the executable's prefix,
// for a binary in bin/ and for one in libexec/ostrel/ (where the install puts it).
std::string InstalledAssetsDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  const fs::path dir = exe.parent_path();
  // For /opt/g/bin/x the first prefix is /opt/g. For /opt/g/libexec/ostrel/x the first is
  // /opt/g/libexec, which normally has no such folder, and the second is /opt/g.
  for (const fs::path& prefix : {dir.parent_path(), dir.parent_path().parent_path()}) {
    const std::string candidate = (prefix / "share/ostrel/assets").lexically_normal().string();
    if (IsDirectory(candidate)) return WithoutTrailingSlash(candidate);
  }
  return {};
}

// The first source that answers wins: the environment, an installed copy, the build's assets, then
// the last fallback. The environment's value and the last fallback are taken without a look at the
// disk, so a wrong one shows up only when a read fails.
std::string DefaultAssetsDir() {
  std::string env = Env("OSTREL_ASSETS");
  if (!env.empty()) return WithoutTrailingSlash(env);
  if (std::string installed = InstalledAssetsDir(); !installed.empty()) return installed;
#ifdef OSTREL_BUILD_ASSETS
  if (IsDirectory(OSTREL_BUILD_ASSETS)) return WithoutTrailingSlash(OSTREL_BUILD_ASSETS);
#endif
#ifdef OSTREL_SOURCE_ASSETS
  return WithoutTrailingSlash(OSTREL_SOURCE_ASSETS);
#else
  return "assets";
#endif
}

// A resource path stays inside its folder: relative, no ".." component, no NUL or backslash.
bool IsSafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  // Checks one component at a time, so "a/../b" is refused while "a..b" passes. After a trailing
  // slash the loop runs once more on an empty component, which is harmless.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

template <class Container>
std::optional<Container> ReadWhole(std::string_view path, size_t maxBytes, Files::ReadError* error) {
  using ReadError = Files::ReadError;
  auto result = [error](ReadError e) {
    if (error) *error = e;
    return std::nullopt;
  };
  std::string p(path);
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  // ENOTDIR means a parent in the path is a plain file, so the file cannot exist and counts as
  // missing, not unreadable.
  if (fd < 0) return result(errno == ENOENT || errno == ENOTDIR ? ReadError::Missing : ReadError::Unreadable);
  struct stat st {};
  // Only regular files are read; a folder can be opened read-only too, and is turned away here.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return result(ReadError::Unreadable);
  }
  // Checked before reserve, so a huge file is refused without asking for its memory.
  if (st.st_size < 0 || static_cast<uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return result(ReadError::TooLarge);
  }
  Container out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return result(ReadError::Unreadable);
    }
    if (n == 0) break;
    // The size never passes maxBytes, so the subtraction cannot wrap. The file's size at the start
    // is only a hint, and the loop reads until the end whatever it said.
    if (static_cast<size_t>(n) > maxBytes - out.size()) {  // grew while being read
      ::close(fd);
      return result(ReadError::TooLarge);
    }
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  if (error) *error = ReadError::None;
  return out;
}

// The data folder as chosen so far, without picking the default as a side effect.
bool InDataDir(const std::string& path) {
  std::lock_guard lock(DirsMutex());
  const std::string& dir = DataDirSlot();
  // The slash test keeps siblings out: with the folder "/d/ostrel", "/d/ostrel2/a" shares the
  // prefix but has a "2" where the slash must be.
  return !dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
         path[dir.size()] == '/';
}

// An empty notice means no failed save has been reported. The text doubles as the flag that keeps
// ReportCannotSave from repeating itself.
struct SaveTrouble {
  std::mutex mutex;
  std::string notice;
};

SaveTrouble& Trouble() {
  static SaveTrouble trouble;
  return trouble;
}

// The folder part of a path, into `out`.
void ParentDir(std::string_view path, std::string& out) {
  // "a" gives ".", "/a" gives "/" and "/x/a" gives "/x". The result goes into the caller's string
  // so that its memory is used again.
  const size_t slash = path.rfind('/');
  out.clear();
  if (slash == std::string_view::npos)
    out += '.';
  else if (slash == 0)
    out += '/';
  else
    out.append(path.substr(0, slash));
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void AppendDecimal(std::string& out, uint64_t value) {
  // The largest 64-bit value has 20 digits, so to_chars always has room here.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

detail::AtomicWriteFault Inject(detail::AtomicWriteStep step, const std::string& temp) {
  std::lock_guard lock(HookMutex());
  if (!HookSlot()) return detail::AtomicWriteFault::None;
  // The hook runs with the lock held, so it must not set a hook or start an atomic write itself.
  return HookSlot()(step, temp);
}

bool WriteAll(int fd, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    // write may take only part of the data, so the loop goes on from where it stopped. A signal
    // that interrupts it before any byte is written just means another try.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Leftovers of writes of the same file that were killed before their rename.
void RemoveStaleTemps(const std::string& dir, std::string_view base) {
#ifdef __GLIBC__
  // Read with getdents64 into a buffer on the stack: every save looks, and opendir takes a heap
  // block for its buffer.
  const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  alignas(dirent64) char entries[8192];
  for (;;) {
    const ssize_t n = ::getdents64(folder, entries, sizeof entries);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      if (detail::IsAtomicWriteTemp(entry->d_name, base)) ::unlinkat(folder, entry->d_name, 0);
      // Entries vary in length, so the step to the next one comes from the entry itself.
      at += entry->d_reclen;
    }
  }
  ::close(folder);
#else
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return;
  while (const dirent* entry = ::readdir(folder))
    if (detail::IsAtomicWriteTemp(entry->d_name, base)) ::unlinkat(::dirfd(folder), entry->d_name, 0);
  ::closedir(folder);
#endif
}

}  // namespace

namespace detail {

void ForgetCannotSave() {
  std::lock_guard lock(Trouble().mutex);
  Trouble().notice.clear();
}

void SetAtomicWriteHook(AtomicWriteHook hook) {
  std::lock_guard lock(HookMutex());
  HookSlot() = std::move(hook);
}

// Temp names are ".<target>.tmp-<pid>-<counter>".
bool IsAtomicWriteTemp(std::string_view name, std::string_view target) {
  // In ".save.json.tmp-42-7" the mark is at 10, the target is "save.json" and the tail is "42-7".
  // The last mark is taken because a target's own name may contain ".tmp-". A mark below 2 would
  // leave no room for a target name after the dot.
  size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark < 2 || name.front() != '.') return false;
  if (!target.empty() && name.substr(1, mark - 1) != target) return false;
  std::string_view tail = name.substr(mark + 5);
  size_t dash = tail.find('-');
  // Both numbers must have at least one digit; all_of below would accept an empty one.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == tail.size()) return false;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

}  // namespace detail

void Files::SetDataDir(std::string dir) {
  dir = dir.empty() ? DefaultDataDir() : WithoutTrailingSlash(std::move(dir));
  // A folder that cannot be made is still set, so paths keep their meaning and each later write
  // reports its own failure. The folder is made before the lock is taken, so other threads do not
  // wait for the disk.
  if (!MakeDirs(dir)) Log::Error("Files: cannot create the data folder " + dir);
  std::lock_guard lock(DirsMutex());
  DataDirSlot() = std::move(dir);
}

const std::string& Files::DataDir() {
  {
    std::lock_guard lock(DirsMutex());
    if (!DataDirSlot().empty()) return DataDirSlot();
  }
  // The lock is released first because SetDataDir takes the same one.
  SetDataDir({});
  std::lock_guard lock(DirsMutex());
  return DataDirSlot();
}

std::string Files::DataPath(std::string_view name) {
  std::string path;
  DataPath(name, path);
  return path;
}

void Files::DataPath(std::string_view name, std::string& out) {
  // Only joins the two; the name is not checked, and assign keeps the memory the caller's string
  // already has.
  out.assign(DataDir()).append("/").append(name);
}

void Files::SetAssetsDir(std::string dir) {
  dir = dir.empty() ? DefaultAssetsDir() : WithoutTrailingSlash(std::move(dir));
  std::lock_guard lock(DirsMutex());
  AssetsDirSlot() = std::move(dir);
}

const std::string& Files::AssetsDir() {
  std::lock_guard lock(DirsMutex());
  // The default is found under the lock, which works because DefaultAssetsDir never asks for
  // either folder slot.
  if (AssetsDirSlot().empty()) AssetsDirSlot() = DefaultAssetsDir();
  return AssetsDirSlot();
}

std::optional<std::string> Files::LoadResourceText(std::string_view path) {
  if (!IsSafeRelative(path)) {
    Log::Warn("Files: refused resource path \"" + std::string(path) + "\" (outside the assets folder)");
    return std::nullopt;
  }
  // The path comes without an extension: "levels/one" tries one.json, then one.txt. A .json that
  // exists but cannot be read falls through to the .txt as well.
  std::string base = AssetsDir() + "/" + std::string(path);
  if (auto text = ReadText(base + ".json")) return text;
  return ReadText(base + ".txt");
}

std::optional<std::string> Files::ReadPackageAsset(std::string_view relative) {
  std::string path = PackageAssetPath(relative);
  if (path.empty()) return std::nullopt;
  return ReadText(path);
}

// An empty string means the path was refused. A path that is returned may still name a file that
// does not exist.
std::string Files::PackageAssetPath(std::string_view relative) {
  if (!IsSafeRelative(relative)) {
    Log::Warn("Files: refused package asset path \"" + std::string(relative) +
              "\" (outside the assets folder)");
    return {};
  }
  return AssetsDir() + "/StreamingAssets/" + std::string(relative);
}

std::optional<std::string> Files::ReadText(std::string_view path, size_t maxBytes, ReadError* error) {
  return ReadWhole<std::string>(path, maxBytes, error);
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(std::string_view path, size_t maxBytes,
                                                     ReadError* error) {
  return ReadWhole<std::vector<uint8_t>>(path, maxBytes, error);
}

namespace {
// Kept by each thread between writes, so a save builds no strings once they have grown to the
// longest path so far.
struct KeptPaths {
  std::string path, dir, temp, probe;
};
KeptPaths& ThisThreadsPaths() {
  thread_local KeptPaths kept;
  return kept;
}
// The main thread's are made at program start: a thread_local's first use registers its
// destructor under the dynamic loader's lock, which a library opened in the background (FFmpeg, at
// the first video) holds for tens of milliseconds, and no frame may wait on that.
[[maybe_unused]] const bool g_mainThreadPathsMade = (ThisThreadsPaths(), true);
}  // namespace

bool Files::Exists(std::string_view path) {
  // Has a string of its own, so a check never disturbs the three that WriteAtomic keeps.
  std::string& probe = ThisThreadsPaths().probe;  // stat wants the terminating NUL
  probe.assign(path);
  struct stat st {};
  // True for folders too, and false when the path cannot be looked up for any reason.
  return ::stat(probe.c_str(), &st) == 0;
}

bool Files::WriteAtomic(std::string_view pathView, std::string_view content) {
  using detail::AtomicWriteFault;
  using detail::AtomicWriteStep;
  // Shared by all threads, so together with the process id it gives each write of this process its
  // own temp name.
  static std::atomic<uint64_t> counter{0};

  KeptPaths& kept = ThisThreadsPaths();
  std::string &path = kept.path, &dir = kept.dir, &temp = kept.temp;
  path.assign(pathView);
  // This is a view into path, so path must stay unchanged until the function returns.
  const std::string_view base = BaseName(path);
  if (base.empty() || base == "." || base == "..") {
    Log::Error("Files: cannot write \"" + path + "\": not a file path");
    return false;
  }
  ParentDir(path, dir);
  RemoveStaleTemps(dir, base);

  // The temp file sits beside its target because rename cannot cross file systems. For
  // "/d/save.json" it may be "/d/.save.json.tmp-42-0".
  temp.assign(dir).append("/.").append(base).append(".tmp-");
  AppendDecimal(temp, static_cast<uint64_t>(getpid()));
  temp += '-';
  AppendDecimal(temp, counter.fetch_add(1));
  int fd = -1;
  // Cleans up and always returns false, so each step can return its result directly. The error
  // comes in as a value because close and unlink may overwrite errno before the message is built.
  auto fail = [&](const char* what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    const std::string problem = "writing " + path + " failed at " + what + ": " + std::strerror(err);
    // A save that fails (a full disk, a folder the game may not write) is said once, not per try.
    if (InDataDir(path))
      ReportCannotSave(problem);
    else
      Log::Error("Files: " + problem);
    return false;
  };
  auto step = [&](AtomicWriteStep s) { return Inject(s, temp); };

  // Each step asks the hook first. Crash returns without going through fail, which is what leaves
  // the temp file behind.
  AtomicWriteFault f = step(AtomicWriteStep::Open);
  if (f == AtomicWriteFault::Crash) return false;
  if (f == AtomicWriteFault::Fail) return fail("open", EIO);
  fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail("open", errno);

  f = step(AtomicWriteStep::Write);
  if (f == AtomicWriteFault::Crash) return ::close(fd), false;
  if (f == AtomicWriteFault::Fail) return fail("write", EIO);
  if (!WriteAll(fd, content)) return fail("write", errno);

  f = step(AtomicWriteStep::Sync);
  if (f == AtomicWriteFault::Crash) return ::close(fd), false;
  if (f == AtomicWriteFault::Fail) return fail("sync", EIO);
  // The data must reach the disk before the rename, or a power cut could leave the target's name
  // on a file with missing content.
  if (::fsync(fd) != 0) return fail("sync", errno);
  int closeResult = ::close(fd);
  // Cleared even when close failed, so that fail does not close the same number again.
  fd = -1;
  if (closeResult != 0) return fail("close", errno);

  f = step(AtomicWriteStep::Rename);
  if (f == AtomicWriteFault::Crash) return false;
  if (f == AtomicWriteFault::Fail) return fail("rename", EIO);
  // Replaces the target in one step: a reader finds either the whole old file or the whole new
  // one.
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);

  // Make the rename itself durable. The new file is in place either way, so a failure here is
  // only a warning.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0)
    Log::Warn("Files: could not sync the folder of " + path + ": " + std::strerror(errno));
  if (dirFd >= 0) ::close(dirFd);
  return true;
}

bool Files::Remove(std::string_view path) {
  std::error_code ec;
  // Also false when there was nothing to remove, so false does not by itself mean an error.
  return fs::remove(fs::path(std::string(path)), ec) && !ec;
}

bool Files::Rename(std::string_view from, std::string_view to) {
  return ::rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}

bool Files::ReportCannotSave(std::string_view reason) {
  std::string folder;
  {
    // Reads the slot directly, since DataDir could create a folder as a side effect. The two locks
    // are taken one after the other, never together, so they cannot block each other.
    std::lock_guard lock(DirsMutex());
    folder = DataDirSlot();
  }
  {
    std::lock_guard lock(Trouble().mutex);
    // Only the first failure gets past this; later ones return false until ForgetCannotSave clears
    // the notice.
    if (!Trouble().notice.empty()) return false;
    Trouble().notice = "Progress cannot be saved in\n" + folder;
  }
  Log::Error("Files: progress cannot be saved in " + folder + " (" + std::string(reason) +
             "); the game goes on and tries again at the next save");
  return true;
}

std::string Files::CannotSaveNotice() {
  std::lock_guard lock(Trouble().mutex);
  return Trouble().notice;
}

bool Files::MakeDirs(std::string_view path) {
  std::string p(path);
  std::error_code ec;
  fs::create_directories(p, ec);
  // Asks for the folder itself, because create_directories also returns false when the folder was
  // already there.
  return IsDirectory(p);
}

std::vector<std::string> Files::ListDir(std::string_view path) {
  std::vector<std::string> names;
  std::error_code ec;
  // Errors end the loop without an exception, so a missing folder gives an empty list. A failed
  // type check has its own error code and skips just that entry.
  for (fs::directory_iterator it(fs::path(std::string(path)), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (detail::IsAtomicWriteTemp(name)) continue;  // a write in progress or killed mid-way
    names.push_back(std::move(name));
  }
  // The system lists entries in no set order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ostrel
