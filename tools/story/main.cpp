// tidemates-story: compiles story scripts and plays compiled ones in the terminal.
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/base/files.h"
#include "tools/story/compiler.h"
#include "tools/story/terminal.h"

namespace tidemates::script {
namespace {

// An empty output path means that this output was not asked for.
struct CompileRequest {
  std::string source;
  std::vector<std::string> modules;
  bool link = false;
  std::string asset, program, table;
};

std::string Read(const std::string& file) {
  auto content = ReadFile(file);
  if (!content) throw std::runtime_error(file + ": cannot be read");
  return *std::move(content);
}

void WriteIfAsked(const std::string& file, const std::string& content) {
  if (!file.empty() && !WriteFile(std::filesystem::absolute(file), content)) {
    throw std::runtime_error(file + ": cannot be written");
  }
}

void CompileFiles(const CompileRequest& request) {
  // The script has to come first: CheckPaths takes the first unit for the episode, and Link below
  // may take that one alone.
  std::vector<Unit> units{Compile(request.source, Read(request.source))};
  for (const std::string& module : request.modules) {
    // Compares the files on disk and not their spelling, so a module list may hold the script
    // itself. Compiled twice, its nodes would be reported as duplicates.
    if (!std::filesystem::equivalent(module, request.source)) units.push_back(Compile(module, Read(module)));
  }
  // Runs over the modules even when they are not linked, and before anything is written, so a
  // mistake leaves the outputs as they were.
  CheckTogether(units);
  // Without `--link` the span holds one unit, the script.
  const TesselProgram story = Link(std::span(units).first(request.link ? units.size() : 1));
  WriteIfAsked(request.asset, story.Serialize());
  WriteIfAsked(request.program, story.compiledProgram);
  WriteIfAsked(request.table, story.baseLocalisationStringTable);
}

int Main(int argc, char** argv) {
  CLI::App app("Compiles and plays Tidemates stories.");
  // Exactly one subcommand is required, so below, whatever is not `compile` is `run`.
  app.require_subcommand(1);

  CompileRequest request;
  CLI::App* compile = app.add_subcommand("compile", "Check a script and write what is asked for");
  compile->add_option("SCRIPT", request.source)->required();
  compile->add_option("--with", request.modules, "The book's modules");
  compile->add_flag("--link", request.link, "Put the modules into the output too");
  compile->add_option("-o,--output", request.asset, "The asset that the game loads: program and line table");
  compile->add_option("--program", request.program, "The program alone");
  compile->add_option("--table", request.table, "The line table alone, as CSV");

  std::string program, table, node;
  CLI::App* run = app.add_subcommand("run", "Play a program, reading option numbers from standard input");
  run->add_option("PROGRAM", program)->required();
  run->add_option("TABLE", table)->required();
  run->add_option("NODE", node)->required();
  // Returns from Main by itself after `--help` or a wrong argument, with the exit code that CLI11
  // gives.
  CLI11_PARSE(app, argc, argv);

  if (compile->parsed()) {
    CompileFiles(request);
  } else if (!PlayInTerminal({Read(program), Read(table)}, node, std::cin, std::cout)) {
    throw std::runtime_error("The input ended at a choice.");
  }
  return 0;
}

}  // namespace
}  // namespace tidemates::script

int main(int argc, char** argv) {
  // Compile errors and unreadable files alike end here, as one message on standard error and exit
  // status 1.
  try {
    return tidemates::script::Main(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
