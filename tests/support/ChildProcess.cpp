/*
 * Starts a program with fork and execv, waits for it with a time limit and returns its exit code
 * and output. The child redirects its output into files in a temporary folder, and the parent
 * reads them once the child has been reaped.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/TempDir.h"

namespace Test {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ChildProcess::Result ChildProcess::Run(const std::vector<std::string>& arguments,
                                       const std::vector<Variable>& environment, double timeoutSeconds) {
  Result result;
  if (arguments.empty()) return result;
  // Output goes to files rather than pipes, so a chatty child never blocks on a full pipe.
  const TempDir folder("tolvu-child");
  const std::filesystem::path outFile = folder / "out.txt", errFile = folder / "err.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // This runs in the child after the fork, so the environment of the test process stays as it
    // was.
    for (const auto& [name, value] : environment) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
    // execv needs an array ending in a null pointer, and it does not search PATH, so the first
    // argument must be a path to the program.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return result;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child is running, which leaves room to check the
  // deadline between polls.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal has no exit code, so the result keeps -1.
  if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadAll(outFile);
  result.err = ReadAll(errFile);
  return result;
}

}  // namespace Test
