#pragma once
// Scenario files: one step per line, a verb and its arguments. Arguments are bare words
// or double-quoted texts; inside quotes \\ is a backslash, \" a quote, \r, \n and \t the
// control characters, and any other backslash stands for itself ("C:\Dir\\" ends in one
// backslash). Blank lines and lines starting with # are skipped.
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Step {
  int line = 0;
  std::string text;  // the line as written, for failure reports
  std::string verb;
  std::vector<std::string> args;  // UTF-8
};

// Parses a whole scenario; on a syntax error returns nothing and sets error.
std::optional<std::vector<Step>> ParseScenario(const std::string& source, std::string& error);

// Shows control characters as escapes so a mismatch is readable on one line.
std::string Visible(const std::string& text);

}  // namespace e2e
