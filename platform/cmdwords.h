#pragma once
// Splitting a Windows command line into words, as setup.exe and zip.exe read theirs: blanks
// (space, tab) separate words; double quotes group blanks into a word and are dropped;
// backslashes are plain characters, so "C:\My Dir\" is a folder.
#include <string>
#include <string_view>
#include <vector>

namespace cmdwords {

// Every word, the program's own name first. "" is an empty word.
std::vector<std::string> Split(std::string_view commandLine);

// The command line after the program's own name, as given: leading spaces skipped, the first
// word ended by a space outside quotes, the spaces after it dropped; the rest untouched.
std::string WithoutProgram(std::string_view commandLine);

}  // namespace cmdwords
