// The data folder in the browser's persistent storage. Before the program starts, the folder's
// stored copy (IndexedDB, in IDBFS's layout) is loaded into the in-memory file system; after every
// turn of the page that changed a file in it (a frame, or the start-up), the folder as it stands
// at that moment is written back in one IndexedDB transaction. A turn runs the C++ code to the end
// before the page takes its snapshot, so every save in it is whole (an atomic write has renamed
// its temporary file, a settings transaction has committed), and IndexedDB commits a transaction
// entirely or not at all: a tab closed at any moment keeps the folder as it was after one of the
// turns that saved, and can lose only what was saved after the last commit, in practice the last
// change. Linked with --pre-js; needs IDBFS (-lidbfs.js).
(function () {
  var DIR = "/data";

  function inFolder(path) {
    return typeof path === "string" && (path === DIR || path.indexOf(DIR + "/") === 0);
  }

  var store = {
    dir: DIR,
    known: {}, // path -> "mtime size" as last committed
    touched: {}, // paths written, renamed to or removed since the last snapshot
    scheduled: false,
    committing: false,
    again: false,
    commits: 0,
    failures: 0,
    idleWaiters: [],
  };
  Module["ostrelDataFolder"] = store;

  function stamp(stat) {
    return stat.mtime.getTime() + " " + stat.size;
  }

  // Every path under the folder with its stamp, folders first.
  function walk() {
    var found = {};
    var pending = [DIR];
    while (pending.length) {
      var dir = pending.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var stat = FS.stat(path);
        found[path] = stamp(stat);
        if (FS.isDir(stat.mode)) pending.push(path);
      });
    }
    return found;
  }

  function settle() {
    if (store.scheduled || store.committing) return;
    var waiters = store.idleWaiters;
    store.idleWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }

  // Resolves once everything saved so far is committed.
  store.whenSaved = function () {
    return new Promise(function (resolve) {
      store.idleWaiters.push(resolve);
      settle();
    });
  };

  function changed(path) {
    if (!inFolder(path)) return;
    store.touched[path] = true;
    if (store.scheduled) return;
    store.scheduled = true;
    // After the running C++ code has returned to the page, so the snapshot sees whole saves.
    Promise.resolve().then(commit);
  }

  function commit() {
    store.scheduled = false;
    if (store.committing) {
      store.again = true;
      return;
    }
    var now = walk();
    var puts = [];
    var removes = [];
    Object.keys(now).forEach(function (path) {
      if (store.touched[path] || store.known[path] !== now[path]) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) return;
          // A copy: the file system may write into its buffer again before the put clones it.
          if (entry.contents) entry.contents = entry.contents.slice();
          puts.push([path, entry]);
        });
      }
    });
    Object.keys(store.known).forEach(function (path) {
      if (!(path in now)) removes.push(path);
    });
    var touched = store.touched;
    store.touched = {};
    if (!puts.length && !removes.length) return settle();
    store.committing = true;
    var finish = function (ok) {
      store.committing = false;
      if (ok) {
        store.known = now;
        store.commits++;
      } else {
        store.failures++;
        Object.keys(touched).forEach(function (path) { store.touched[path] = true; });
        store.again = true;
      }
      if (store.again) {
        store.again = false;
        store.scheduled = true;
        setTimeout(commit, ok ? 0 : 1000);
      }
      settle();
    };
    IDBFS.getDB(DIR, function (err, db) {
      if (err) {
        console.error("data folder: cannot open the browser's storage: " + err);
        return finish(false);
      }
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (e) {
        console.error("data folder: cannot save: " + e);
        return finish(false);
      }
      var files = tx.objectStore(IDBFS.DB_STORE_NAME);
      puts.forEach(function (item) { files.put(item[1], item[0]); });
      removes.forEach(function (path) { files.delete(path); });
      tx.oncomplete = function () { finish(true); };
      tx.onabort = function () {
        console.error("data folder: saving was refused: " + (tx.error || "aborted"));
        finish(false);
      };
    });
  }

  function watch() {
    var wrap = function (name, paths) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(FS, arguments);
        paths(arguments).forEach(changed);
        return result;
      };
    };
    wrap("write", function (a) { return [a[0] && a[0].path]; });
    wrap("rename", function (a) { return [a[0], a[1]]; });
    wrap("unlink", function (a) { return [a[0]]; });
    wrap("rmdir", function (a) { return [a[0]]; });
    wrap("mkdir", function (a) { return [a[0]]; });
    wrap("truncate", function (a) { return [a[0]]; });
    wrap("ftruncate", function (a) {
      var stream = FS.getStream(a[0]);
      return [stream && stream.path];
    });
  }

  Module["arguments"] = Module["arguments"] || [];
  if (Module["arguments"].indexOf("--data-dir") < 0) Module["arguments"].unshift("--data-dir", DIR);

  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(function () {
    FS.mkdir(DIR);
    FS.mount(IDBFS, {}, DIR);
    addRunDependency("ostrel-data-folder");
    FS.syncfs(true, function (err) {
      if (err) console.error("data folder: cannot read the stored data, starting without it: " + err);
      store.known = walk();
      watch();
      removeRunDependency("ostrel-data-folder");
    });
  });
})();
