// A program that loads the renderer library and nothing else of this project, for a test that
// looks at what the library's entry point leaves of its host's process: it probes the C library's
// heap, calls the snapshot, probes again and prints both.
//
//   library_host LIBRARY MISSION GAME_FOLDER OUTPUT

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "map_shot_api/map_shot_api.h"

namespace {

// How far the heap grows when it next grows: small blocks are taken until its end moves. The C
// library grows it by what was asked and its top pad, 128 KiB unless a program set another.
long HeapStep() {
  const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
  for (int i = 0; i < 1 << 16; ++i) {
    void* block = std::malloc(16 << 10);  // kept: the heap's end must move
    if (block == nullptr) return -1;
    std::memset(block, 1, 16);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    if (end != start) return static_cast<long>(end - start);
  }
  return -1;
}

// Whether the heap is advised for huge pages (the "hg" flag of its mapping).
bool HeapAdvised() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool in_heap = false;
  while (std::getline(smaps, line)) {
    if (line.find(" [heap]") != std::string::npos) in_heap = true;
    if (in_heap && line.rfind("VmFlags:", 0) == 0) return line.find(" hg") != std::string::npos;
  }
  return false;
}

void PascalString(unsigned char (&out)[VESK_MAP_SHOT_STRING_BYTES], const char* text) {
  const size_t length = std::strlen(text);
  out[0] = static_cast<unsigned char>(length);
  std::memcpy(out + 1, text, length);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  auto create =
      reinterpret_cast<VeskCreateMapShotReported>(dlsym(library, VESK_CREATE_MAP_SHOT_REPORTED));
  if (create == nullptr) return 1;
  // The probes before the call: the library's own loading is over by then.
  const long step_before = HeapStep();
  const bool advised_before = HeapAdvised();
  unsigned char mission[VESK_MAP_SHOT_STRING_BYTES], game[VESK_MAP_SHOT_STRING_BYTES],
      output[VESK_MAP_SHOT_STRING_BYTES];
  PascalString(mission, argv[2]);
  PascalString(game, argv[3]);
  PascalString(output, argv[4]);
  const VeskMapShotReport report{nullptr, nullptr, nullptr, nullptr};
  const int32_t result = create(mission, game, output, 0, &report);
  const long step_after = HeapStep();
  const bool advised_after = HeapAdvised();
  std::printf("result %d\nstep %ld %ld\nadvised %d %d\n", result, step_before, step_after,
              advised_before ? 1 : 0, advised_after ? 1 : 0);
  return 0;
}
