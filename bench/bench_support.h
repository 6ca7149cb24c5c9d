#pragma once

// What every benchmark executable shares: the generated missions, the peak-memory readings, the
// registration of one benchmark per mission size and the main() body.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::bench {

// One of the generated missions: a tile count, a picture count and a map side, all from seed 1.
struct MissionSize {
  std::string_view name;  // "n10k": the data folder's name and the benchmarks' argument label
  int tiles;
  int pictures;
  int map;
};

inline constexpr MissionSize kSize1k{"n1k", 1000, 100, 2048};
inline constexpr MissionSize kSize10k{"n10k", 10000, 300, 6400};
inline constexpr MissionSize kSize100k{"n100k", 100000, 1000, 20480};
// Generated on demand only (a benchmark that names it), never in CI: 95 MB of mission text.
inline constexpr MissionSize kSize1M{"n1M", 1000000, 1000, 65536};

// The folder of a generated mission (mission.vol and the game folder "game" inside). The generator
// runs the first time a size is asked for and the result stays in the build folder's bench-data;
// a failed generation ends the program with a message.
std::string MissionFolder(const MissionSize& size);

// A folder of the build folder's bench-data for one benchmark's own files (made when missing), with
// a trailing separator.
QString BenchDataFolder(const char* name);
std::string MissionFile(const MissionSize& size);

// Peak memory of this process. ResetPeakMemory first gives the allocator's free memory back to the
// system (glibc keeps freed blocks resident, which would hide a benchmark's own needs), then starts
// a new peak from the current resident size where the system allows it (Linux:
// /proc/self/clear_refs). It returns false where it cannot; the peak is then the process's peak
// since it started (getrusage ru_maxrss).
bool ResetPeakMemory();
int64_t PeakMemoryBytes();
int64_t CurrentMemoryBytes();

// The bytes of a picture saved as a BMP file.
std::string BmpBytes(const QImage& picture);

inline double Megabytes(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// One benchmark's memory reading: made just before its loop, it resets the peak (ResetPeakMemory)
// and then notes the resident size.
class MemoryReading {
 public:
  MemoryReading();
  // Reports, as counters, the resident size at the start (rss_before_MB), the peak since then
  // (peak_MB), the part of the peak above the start (pass_MB) and, where the peak could not be
  // reset, peak_is_process_wide = 1; and `items` items processed in each iteration.
  void Finish(benchmark::State& state, int64_t items) const;

 private:
  bool reset_;
  int64_t before_;
};

// Runs veskvol-tool with these arguments, its standard output thrown away, and waits for it; a
// run that fails ends the program with a message (or, with `allowed_exit_code`, that code is a
// success too). Returns the tool's maximum resident size in bytes.
int64_t RunToolProgram(const std::vector<std::string>& args, int allowed_exit_code = 0);

// The same, also giving the tool's user and system time, every thread of it included, in seconds.
int64_t RunToolProgram(const std::vector<std::string>& args, double& cpu_seconds);

// A benchmark that runs on one generated mission.
using MissionBenchmark = void (*)(benchmark::State&, const MissionSize*);

// Registers each benchmark once for each size, in that order, as "<name>/<size name>" in
// milliseconds.
void RegisterForSizes(std::initializer_list<std::pair<const char*, MissionBenchmark>> benchmarks,
                      std::initializer_list<const MissionSize*> sizes);

// The main() body of a benchmark executable: reads the benchmark options from the command line
// (unknown options end it with 1), calls `register_benchmarks` where given, runs the benchmarks the
// options select and returns 0.
int RunBenchmarks(int argc, char** argv, void (*register_benchmarks)() = nullptr);

}  // namespace vesk::bench
