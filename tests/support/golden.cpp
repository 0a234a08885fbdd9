#include "support/golden.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

#include "settings/setup.h"

namespace kos::testing {

namespace fs = std::filesystem;

std::string SourceDir() {
  return KOSMORA_SOURCE_DIR;
}

std::string MakeWorkDir(bool with_data) {
  std::string pattern = (fs::temp_directory_path() / "kosmora-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  std::string dir(buf.data());
  if (with_data) {
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/data")) {
      std::string name = entry.path().filename().string();
      if (name.rfind("README", 0) == 0 || !entry.is_regular_file()) continue;
      fs::copy_file(entry.path(), fs::path(dir) / name, fs::copy_options::overwrite_existing);
    }
  }
  return dir;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << data;
}

void PutSetupFile(const std::string& dir, char colour_mode, char printer_type) {
  SetupRecord record;
  record.ColorMode = colour_mode;
  record.PrinterType = printer_type;
  SetupBytes bytes = EncodeSetup(record);
  WriteFile(dir + "/kosetup4.1", std::string(bytes.begin(), bytes.end()));
}

RunResult RunKosmora(const std::vector<std::string>& args, const std::string& workdir) {
  // The output goes beside the folder, which may be read-only for a test.
  static int run_count = 0;
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++run_count);
  std::string out_path = (fs::temp_directory_path() / ("kosmora-out-" + tag)).string();
  std::string err_path = (fs::temp_directory_path() / ("kosmora-err-" + tag)).string();
  std::vector<std::string> argv_s = {KOSMORA_BINARY};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The child starts in workdir: the program reads and writes its files in
  // its current folder.
  std::string old_cwd = fs::current_path().string();
  fs::current_path(workdir);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  fs::current_path(old_cwd);
  posix_spawn_file_actions_destroy(&actions);
  RunResult result;
  if (rc != 0) return result;
  // A run that hangs is killed after a minute and reported as status 124
  // (as timeout(1) does), so that a hang fails its test instead of the suite.
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool timed_out = false;
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      timed_out = true;
      break;
    }
    usleep(2000);
  }
  result.status = timed_out            ? 124
                  : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus)
                                       : 128 + WTERMSIG(wstatus);
  result.std_out = ReadFile(out_path);
  result.std_err = ReadFile(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return result;
}

RunResult RunHeadless(const std::string& keys, const std::string& workdir,
                      const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--headless", "--date", "1992-01-05", "--snap-dir",
                                   workdir + "/snap"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("--keys");
  args.push_back(keys);
  return RunKosmora(args, workdir);
}

bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb);

namespace {

bool UpdateRequested() {
  const char* v = std::getenv("KOSMORA_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string DiffText(const std::string& want, const std::string& got) {
  std::vector<std::string> a = Lines(want);
  std::vector<std::string> b = Lines(got);
  std::ostringstream out;
  int shown = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()) && shown < 12; ++i) {
    std::string wa = i < a.size() ? a[i] : "<none>";
    std::string gb = i < b.size() ? b[i] : "<none>";
    if (wa == gb) continue;
    out << "line " << i + 1 << ":\n  want |" << wa << "|\n  got  |" << gb << "|\n";
    ++shown;
  }
  if (shown == 0 && want != got) out << "files differ in line ends or trailing bytes\n";
  return out.str();
}


std::string DiffPng(const std::string& want_path, const std::string& got_path) {
  int wa = 0, ha = 0, wb = 0, hb = 0;
  std::vector<uint8_t> a, b;
  if (!ReadPng(want_path, wa, ha, a)) return "cannot read golden picture " + want_path;
  if (!ReadPng(got_path, wb, hb, b)) return "cannot read picture " + got_path;
  std::ostringstream out;
  if (wa != wb || ha != hb) {
    out << "picture size " << wb << "x" << hb << ", want " << wa << "x" << ha;
    return out.str();
  }
  long differing = 0;
  int x1 = wa, y1 = ha, x2 = -1, y2 = -1;
  for (int y = 0; y < ha; ++y)
    for (int x = 0; x < wa; ++x) {
      size_t i = (static_cast<size_t>(y) * wa + x) * 3;
      if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
        ++differing;
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
    }
  if (differing == 0) return "";
  out << differing << " pixels differ, within (" << x1 << "," << y1 << ")-(" << x2 << "," << y2
      << "); see " << got_path;
  return out.str();
}

// Printer streams are bytes, not lines: the first difference, with the
// bytes around it in hexadecimal.
std::string DiffBytes(const std::string& want, const std::string& got) {
  size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  auto hex = [at](const std::string& s) {
    std::ostringstream out;
    const size_t from = at < 16 ? 0 : at - 16;
    for (size_t i = from; i < std::min(s.size(), at + 16); ++i) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(s[i]));
      out << (i == at ? "[" : " ") << buf << (i == at ? "]" : "");
    }
    return out.str();
  };
  std::ostringstream out;
  out << "streams of " << got.size() << " bytes (want " << want.size() << ") differ first at byte "
      << at << "\n  want" << hex(want) << "\n  got " << hex(got) << "\n";
  return out.str();
}

}  // namespace

bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return true;
}

std::string CompareWithGolden(const std::string& name, const std::string& actual) {
  std::string golden = SourceDir() + "/tests/golden/" + name;
  if (!fs::exists(actual)) return "no output file " + actual;
  if (UpdateRequested()) {
    fs::create_directories(fs::path(golden).parent_path());
    fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
    return "";
  }
  if (!fs::exists(golden))
    return "no golden file " + golden + " (run with KOSMORA_UPDATE_GOLDEN=1)";
  if (fs::path(name).extension() == ".png") return DiffPng(golden, actual);
  std::string want = ReadFile(golden);
  std::string got = ReadFile(actual);
  if (want == got) return "";
  if (fs::path(name).extension() == ".prn") return DiffBytes(want, got);
  return DiffText(want, got);
}

}  // namespace kos::testing
