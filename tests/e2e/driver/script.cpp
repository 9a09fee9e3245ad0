/*
 * Turns scenario text into steps. ParseScenario splits the source at newlines, skips blank and #
 * lines, and hands each remaining line to Tokenize. Tokenize splits the line into bare words and
 * quoted texts and resolves escapes inside quotes. The first word becomes the step's verb and the
 * rest become its arguments. Visible is a separate helper that shows control characters as escapes
 * in messages.
 */
#include "script.h"

namespace e2e {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Splits one line into words; false on an unterminated quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] != '"') {
      while (i < line.size() && !IsSpace(line[i])) word += line[i++];
      out.push_back(word);
      continue;
    }
    ++i;
    bool closed = false;
    while (i < line.size()) {
      char c = line[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      // Only the five listed escapes are consumed. For any other character, or for a backslash at
      // the end of the line, the backslash is kept and the next character is read normally.
      if (c == '\\' && i < line.size()) {
        char n = line[i];
        const char* escapes = "\\\"rnt";
        const char* values = "\\\"\r\n\t";
        bool known = false;
        for (int k = 0; escapes[k]; ++k) {
          if (n == escapes[k]) {
            word += values[k];
            known = true;
          }
        }
        if (known) {
          ++i;
          continue;
        }
      }
      word += c;
    }
    // A line that ends inside quotes, such as say "abc, fails the whole scenario.
    if (!closed) return false;
    out.push_back(word);
  }
  return true;
}

}  // namespace

std::optional<std::vector<Step>> ParseScenario(const std::string& source, std::string& error) {
  std::vector<Step> steps;
  size_t pos = 0;
  // Every physical line is counted, blank and comment lines included, so reported line numbers
  // match the file.
  int number = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(pos, end - pos);
    // After a final newline pos equals source.size() and the loop ends, so a trailing newline adds
    // no step.
    pos = end + 1;
    ++number;
    // CRLF files lose the carriage return here, before blank and comment lines are detected.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::vector<std::string> words;
    if (!Tokenize(line, words)) {
      error = "line " + std::to_string(number) + ": unterminated quote: " + line;
      return std::nullopt;
    }
    Step s;
    s.line = number;
    s.text = line.substr(first);
    // words has at least one entry here because the line has a non-blank character. A line holding
    // only "" gives an empty verb.
    s.verb = words.front();
    s.args.assign(words.begin() + 1, words.end());
    steps.push_back(std::move(s));
  }
  return steps;
}

std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

}  // namespace e2e
