// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CFileSelector.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

CFileSelector::Dialog& injectedDialog() {
  static CFileSelector::Dialog dialog;
  return dialog;
}

// More than any path the caller's buffer could take; the rest of the output is read and dropped.
constexpr size_t kMaxAnswer = 64 * 1024;

// Runs `args` with its output on a pipe, no shell involved. The printed text when the program
// ran and exited with 0, nothing when it could not be started (`missing` then tells whether it
// is not installed), failed, or was cancelled.
std::optional<std::string> runForOutput(const std::vector<std::string>& args, bool& missing) {
  missing = false;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    missing = spawned == ENOENT;
    close(out[0]);
    return std::nullopt;
  }

  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(out[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (text.size() < kMaxAnswer) text.append(chunk, static_cast<size_t>(n));
  }
  close(out[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// Adds "*.<ext>" of each extension of `type` that `patterns` does not hold yet.
void addPatterns(const CFileType& type, std::vector<std::string>& patterns) {
  for (const char* ext : {type.dosType, type.unixType}) {
    if (!ext || !*ext) continue;
    std::string pattern = std::string("*.") + ext;
    if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
      patterns.push_back(std::move(pattern));
  }
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// The patterns of one file type, "*.aif *.aiff".
std::string patternsOf(const CFileType& type) {
  std::vector<std::string> patterns;
  addPatterns(type, patterns);
  return joined(patterns, " ");
}

// The names and patterns of every accepted type together, offered first so that all show.
std::pair<std::string, std::string> allTypes(const CFileSelectRequest& request) {
  std::vector<std::string> names, patterns;
  for (size_t i = 0; i < request.fileTypeCount; ++i) {
    const CFileType& type = request.fileTypes[i];
    names.push_back(type.name ? type.name : "");
    addPatterns(type, patterns);
  }
  return {joined(names, ", "), joined(patterns, " ")};
}

std::vector<std::string> zenityCommand(const CFileSelectRequest& request) {
  std::vector<std::string> args{"zenity", "--file-selection"};
  if (request.command == kFileSave) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  if (!request.title.empty()) args.push_back("--title=" + request.title);
  if (!request.initialPath.empty()) args.push_back("--filename=" + request.initialPath);
  if (request.fileTypes && request.fileTypeCount > 0) {
    if (request.fileTypeCount > 1) {
      const auto [names, patterns] = allTypes(request);
      args.push_back("--file-filter=" + names + " | " + patterns);
    }
    for (size_t i = 0; i < request.fileTypeCount; ++i) {
      const CFileType& type = request.fileTypes[i];
      args.push_back(std::string("--file-filter=") + (type.name ? type.name : "") + " | " +
                     patternsOf(type));
    }
  }
  return args;
}

std::vector<std::string> kdialogCommand(const CFileSelectRequest& request) {
  std::vector<std::string> args{"kdialog"};
  if (!request.title.empty()) args.insert(args.end(), {"--title", request.title});
  args.push_back(request.command == kFileSave ? "--getsavefilename" : "--getopenfilename");
  args.push_back(request.initialPath.empty() ? "." : request.initialPath);
  if (request.fileTypes && request.fileTypeCount > 0) {
    // One filter per line, "patterns|description".
    std::string filter;
    if (request.fileTypeCount > 1) {
      const auto [names, patterns] = allTypes(request);
      filter = patterns + "|" + names;
    }
    for (size_t i = 0; i < request.fileTypeCount; ++i) {
      const CFileType& type = request.fileTypes[i];
      if (!filter.empty()) filter += '\n';
      filter += patternsOf(type) + "|" + (type.name ? type.name : "");
    }
    args.push_back(filter);
  }
  return args;
}

std::optional<std::string> desktopDialog(const CFileSelectRequest& request) {
  for (const auto& command : {zenityCommand(request), kdialogCommand(request)}) {
    bool missing = false;
    std::optional<std::string> answer = runForOutput(command, missing);
    if (!answer) {
      // A dialog that ran and was cancelled ends the request; only a missing one is replaced.
      if (missing) continue;
      return std::nullopt;
    }
    if (!answer->empty() && answer->back() == '\n') answer->pop_back();
    return answer;
  }
  // Neither is installed. The button would seem to do nothing; the user hears why, on one line.
  std::fprintf(stderr, "%s\n", CFileSelector::kNoDialogMessage);
  return std::nullopt;
}

}  // namespace

long CFileSelector::run(CFileSelectRequest* request) {
  if (!request || !request->returnPath || request->returnSize == 0) return 0;
  request->returnPath[0] = '\0';
  const Dialog& injected = injectedDialog();
  const std::optional<std::string> answer = injected ? injected(*request) : desktopDialog(*request);
  if (!answer || answer->empty()) return 0;
  // A path cut short, or cut at a zero byte, would name another file.
  if (answer->size() >= request->returnSize || answer->find('\0') != std::string::npos) return 0;
  std::memcpy(request->returnPath, answer->c_str(), answer->size() + 1);
  return 1;
}

void CFileSelector::setDialog(Dialog dialog) { injectedDialog() = std::move(dialog); }
