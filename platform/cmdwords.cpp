/*
 * Splits a Windows command line into words, and removes the program's name from it. Both functions
 * scan character by character and flip a quoted state at each double quote.
 */
#include "platform/cmdwords.h"

namespace cmdwords {

std::vector<std::string> Split(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    // A quote marks a word as started without being added itself. So "" yields an empty word, and
    // a "b c"d yields a and b cd.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string WithoutProgram(std::string_view line) {
  // Only spaces are skipped and end the first word here; tabs do not, unlike in Split.
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  bool quoted = false;
  for (; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ' ' && !quoted) break;
  }
  // Quotes in the rest are kept. For "\"C:\\x\" /S" the result is "/S".
  const std::size_t rest = line.find_first_not_of(' ', i);
  return rest == std::string_view::npos ? std::string() : std::string(line.substr(rest));
}

}  // namespace cmdwords
