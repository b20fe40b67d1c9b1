// A small program for the browser's save test: every frame it saves a counter into three files of
// the data folder with the game's atomic write, one save spanning several files as a placed tower
// does (progress, city map). With "?check" in the address it only reports what it found.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/App.h"
#include "platform/Files.h"

namespace {

const char* const kFiles[] = {"counter.txt", "a.txt", "b.txt"};
long g_counter = 0;

long Read(const char* name) {
  auto text = ostrel::Files::ReadText(ostrel::Files::DataPath(name));
  return text ? std::strtol(text->c_str(), nullptr, 10) : -1;
}

void SaveOnce() {
  ++g_counter;
  // Long enough that a kill can land inside a write of the browser's storage.
  const std::string content = std::to_string(g_counter) + "\n" + std::string(200000, 'x');
  for (const char* name : kFiles) ostrel::Files::WriteAtomic(ostrel::Files::DataPath(name), content);
  EM_ASM({ window.probe.written = $0; }, static_cast<double>(g_counter));
}

}  // namespace

int main(int argc, char** argv) {
  ostrel::Files::SetDataDir(argc > 2 ? argv[2] : "/data");  // "--data-dir DIR" from the page
  const long found[] = {Read(kFiles[0]), Read(kFiles[1]), Read(kFiles[2])};
  EM_ASM({ window.probe.found = []; });
  for (long value : found) EM_ASM({ window.probe.found.push($0); }, static_cast<double>(value));
  g_counter = found[0] < 0 ? 0 : found[0];
  if (EM_ASM_INT({ return location.search.indexOf("check") >= 0 ? 1 : 0; })) return 0;
  emscripten_set_main_loop(SaveOnce, 0, 1);
}
