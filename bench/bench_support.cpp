/*
 * Prepares what the benchmarks run on and measures what they cost. Missions are generated by an
 * outside script on first use and then found again by their file on disk, while the command-line
 * tool runs as a child process whose memory and processor time come from the kernel's accounting.
 * Readings of this process come from /proc/self/status, with getrusage as the fallback. A memory
 * reading depends on order: reset the peak, note the resident size, run the loop, then finish.
 */
#include "bench_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vesk::bench {
namespace {

// A value in kB from a line of /proc/self/status ("VmHWM:   1234 kB"), or -1.
int64_t StatusKilobytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon test keeps a key from matching a longer name that starts with it; strtoll then
    // skips the blanks and stops before "kB".
    if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
      return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

// Makes one shell word of the text. A quote inside closes the word, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

QString BenchDataFolder(const char* name) {
  const std::string folder = std::string(VESK_BENCH_DATA) + "/" + name;
  std::filesystem::create_directories(folder);
  return QString::fromStdString(folder) + '/';
}

std::string MissionFolder(const MissionSize& size) {
  const std::string folder = std::string(VESK_BENCH_DATA) + "/" + std::string(size.name);
  // The mission file, not the folder, marks a finished generation, so a folder without it is
  // generated again.
  if (std::filesystem::exists(folder + "/mission.vol")) return folder;
  std::filesystem::create_directories(VESK_BENCH_DATA);
  // The script's output goes to standard error, which keeps it out of a benchmark report on
  // standard output.
  const std::string command = "python3 " + Quoted(VESK_GENMISSION) + " --tiles " +
                              std::to_string(size.tiles) + " --pictures " +
                              std::to_string(size.pictures) + " --map " + std::to_string(size.map) +
                              " --seed 1 --out " + Quoted(folder) + " >&2";
  std::fprintf(stderr, "Generating %s ...\n", folder.c_str());
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(folder + "/mission.vol")) {
    std::fprintf(stderr, "Could not generate %s\n", folder.c_str());
    std::exit(1);
  }
  return folder;
}

std::string MissionFile(const MissionSize& size) { return MissionFolder(size) + "/mission.vol"; }

namespace {

int64_t RunTool(const std::vector<std::string>& args, int allowed_exit_code, double& cpu_seconds) {
  std::vector<char*> argv = {const_cast<char*>(VESK_TOOL_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Only the child gets here. If execv fails, _exit ends it with 127 without running the exit
    // handlers copied from the parent.
    std::freopen("/dev/null", "w", stdout);
    execv(VESK_TOOL_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child; RUSAGE_CHILDREN would mix in earlier runs.
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) ||
      (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != allowed_exit_code)) {
    std::string line;
    for (const std::string& arg : args) line += " " + arg;
    std::fprintf(stderr, "veskvol-tool%s failed\n", line.c_str());
    std::exit(1);
  }
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace

int64_t RunToolProgram(const std::vector<std::string>& args, int allowed_exit_code) {
  double cpu_seconds = 0;
  return RunTool(args, allowed_exit_code, cpu_seconds);
}

// A double variable as second argument selects this overload, an integer literal the other one.
int64_t RunToolProgram(const std::vector<std::string>& args, double& cpu_seconds) {
  return RunTool(args, 0, cpu_seconds);
}

bool ResetPeakMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  // Writing 5 resets the resident-set high-water mark (VmHWM) to the current size.
  std::ofstream clear("/proc/self/clear_refs");
  if (!clear) return false;
  clear << "5";
  // Flushed here so that a refused write shows in the stream's state before it is tested.
  clear.flush();
  return static_cast<bool>(clear) && StatusKilobytes("VmHWM") >= 0;
}

int64_t PeakMemoryBytes() {
  const int64_t kb = StatusKilobytes("VmHWM");
  if (kb >= 0) return kb * 1024;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

int64_t CurrentMemoryBytes() {
  const int64_t kb = StatusKilobytes("VmRSS");
  return kb >= 0 ? kb * 1024 : PeakMemoryBytes();
}

// The reset comes first: the size before is then what stays resident after the allocator gave its
// free memory back, the same base the peak starts from.
MemoryReading::MemoryReading() : reset_(ResetPeakMemory()), before_(CurrentMemoryBytes()) {}

void MemoryReading::Finish(benchmark::State& state, int64_t items) const {
  // Read before the counters are filled, so that their own allocations stay out of the peak.
  const int64_t peak = PeakMemoryBytes();
  state.counters["rss_before_MB"] = Megabytes(before_);
  state.counters["peak_MB"] = Megabytes(peak);
  state.counters["pass_MB"] = Megabytes(peak - before_);
  if (!reset_) state.counters["peak_is_process_wide"] = 1;
  state.SetItemsProcessed(state.iterations() * items);
}

void RegisterForSizes(std::initializer_list<std::pair<const char*, MissionBenchmark>> benchmarks,
                      std::initializer_list<const MissionSize*> sizes) {
  for (const auto& [name, function] : benchmarks) {
    for (const MissionSize* size : sizes) {
      const std::string label = std::string(name) + "/" + std::string(size->name);
      // The pointer is kept until the benchmark runs, so the size must outlive the registration.
      benchmark::RegisterBenchmark(label.c_str(), function, size)->Unit(benchmark::kMillisecond);
    }
  }
}

int RunBenchmarks(int argc, char** argv, void (*register_benchmarks)()) {
  // Initialize removes the options it knows from argv; whatever is left counts as unrecognized.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (register_benchmarks != nullptr) register_benchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

std::string BmpBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file suffix to tell it.
  picture.save(&buffer, "BMP");
  return bytes.toStdString();
}

}  // namespace vesk::bench
