#include "host/sdl/program_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/test_files.h"

namespace host::sdl {
namespace {

class ProgramRunner : public testing::Test {
 protected:
  void SetUp() override {
    temp_.MakeDirectory("a");
    temp_.MakeDirectory("b");
  }

  std::filesystem::path Script(const std::filesystem::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  test_support::TempFolder temp_;
  const std::filesystem::path root_ = temp_.path();
};

TEST_F(ProgramRunner, FindsTheFirstExecutableOnThePath) {
  const std::string path = (root_ / "a").string() + ":" + (root_ / "b").string();
  EXPECT_EQ(FindOnPath("dosbox", path), "");
  // Not executable: not a program.
  std::ofstream(root_ / "a" / "dosbox") << "";
  EXPECT_EQ(FindOnPath("dosbox", path), "");
  const auto second = Script(root_ / "b" / "dosbox", "exit 0");
  EXPECT_EQ(FindOnPath("dosbox", path), second);
  const auto first = Script(root_ / "a" / "dosbox", "exit 0");
  EXPECT_EQ(FindOnPath("dosbox", path), first);
}

TEST_F(ProgramRunner, RelativeAndEmptyPathEntriesAreNotSearched) {
  Script(root_ / "a" / "dosbox", "exit 0");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(root_);
  EXPECT_EQ(FindOnPath("dosbox", "a::"), "");
  std::filesystem::current_path(root_ / "a");
  EXPECT_EQ(FindOnPath("dosbox", ":"), "");
  std::filesystem::current_path(previous);
}

TEST_F(ProgramRunner, DosboxGetsTheProgramAsOneArgumentAndQuitsAfterIt) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(root_);
  const auto arguments = DosboxArguments("/usr/bin/dosbox", "NFO.COM");
  std::filesystem::current_path(previous);
  EXPECT_EQ(arguments,
            (std::vector<std::string>{"/usr/bin/dosbox", (root_ / "NFO.COM").string(), "-exit"}));
}

TEST_F(ProgramRunner, RunAndWaitWaitsForTheEndAndGivesTheStatus) {
  const auto marker = root_ / "ran";
  const auto program =
      Script(root_ / "a" / "prog", "sleep 0.2; echo \"$1\" > '" + marker.string() + "'; exit 3");
  // An argument with shell characters arrives as it was: no shell in between.
  EXPECT_EQ(RunAndWait({program.string(), "it's $HOME; ok"}), 3);
  std::ifstream file(marker);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "it's $HOME; ok");
  EXPECT_EQ(RunAndWait({(root_ / "missing").string()}), -1);
  EXPECT_EQ(RunAndWait({}), -1);
}

}  // namespace
}  // namespace host::sdl
