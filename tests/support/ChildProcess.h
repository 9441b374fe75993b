#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Test {

// Runs a program to its end, as a user would from a shell, and keeps what it wrote.
class ChildProcess {
 public:
  struct Result {
    int exitCode = -1;  // -1 when it did not end by itself
    bool timedOut = false;
    std::string out;
    std::string err;
  };
  // A variable to set for the child, or to remove from its environment when the value is empty.
  using Variable = std::pair<std::string, std::optional<std::string>>;

  static Result Run(const std::vector<std::string>& arguments, const std::vector<Variable>& environment = {},
                    double timeoutSeconds = 120);
};

}  // namespace Test
