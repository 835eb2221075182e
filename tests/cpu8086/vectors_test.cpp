// The 8086 core against a real 8086: every test of the vectors in
// tests/cpu8086/vectors (or in the folder QUINTARO_8086_VECTORS names, such as
// the full suite of 2,000 tests an opcode) runs one instruction from the
// registers and memory the processor had, and must leave the registers, the
// defined flags and the memory it left. Only the 80186 instructions the core
// keeps on purpose (cpu8086::kKept80186Instructions) may differ.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cpu8086/cpu.h"
#include "tests/cpu8086/json_value.h"

namespace cpu8086_vectors {
namespace {

namespace fs = std::filesystem;
using cpu8086::Cpu;
using cpu8086::RunEnd;

fs::path VectorFolder() {
  const char* chosen = std::getenv("QUINTARO_8086_VECTORS");
  return chosen != nullptr && *chosen != '\0' ? fs::path(chosen)
                                              : fs::path(QUINTARO_8086_VECTORS_DIR);
}

// A gzip file's whole text; nothing when it cannot be read or is damaged.
std::optional<std::string> ReadGzip(const fs::path& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  std::array<char, 1 << 16> chunk{};
  int got = 0;
  while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  const bool failed = got < 0;
  gzclose(file);
  if (failed) return std::nullopt;
  return text;
}

// The registers as the vectors name them, with where the core keeps each.
struct RegisterName {
  const char* name;
  std::uint16_t& (*place)(Cpu&);
};
constexpr auto kRegisters = std::to_array<RegisterName>({
    // name   place in the core
    {"ax", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::AX]; }},
    {"bx", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::BX]; }},
    {"cx", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::CX]; }},
    {"dx", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::DX]; }},
    {"sp", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::SP]; }},
    {"bp", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::BP]; }},
    {"si", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::SI]; }},
    {"di", [](Cpu& c) -> std::uint16_t& { return c.r.words[cpu8086::DI]; }},
    {"cs", [](Cpu& c) -> std::uint16_t& { return c.r.segments[cpu8086::CS]; }},
    {"ss", [](Cpu& c) -> std::uint16_t& { return c.r.segments[cpu8086::SS]; }},
    {"ds", [](Cpu& c) -> std::uint16_t& { return c.r.segments[cpu8086::DS]; }},
    {"es", [](Cpu& c) -> std::uint16_t& { return c.r.segments[cpu8086::ES]; }},
    {"ip", [](Cpu& c) -> std::uint16_t& { return c.r.ip; }},
    {"flags", [](Cpu& c) -> std::uint16_t& { return c.r.flags; }},
});

bool IsPrefix(std::uint8_t byte) { return (byte & 0xE7) == 0x26 || (byte >= 0xF0 && byte <= 0xF3); }

class NoDevices final : public cpu8086::Machine {
 public:
  // The test rig's bus answered every port with FFh.
  std::uint8_t PortIn(std::uint16_t) override { return 0xFF; }
  void PortOut(std::uint16_t, std::uint8_t) override {}
  void Service(Cpu&, std::uint8_t) override {}
};

// The flags a test compares: those the metadata defines for its opcode (and,
// in a group, its ModRM reg field); all of them when it says nothing.
class Metadata {
 public:
  explicit Metadata(const JsonValue& document) : opcodes_(document.Find("opcodes")) {}
  bool Loaded() const { return opcodes_ != nullptr; }

  std::uint16_t FlagsMask(std::uint8_t opcode, std::optional<std::uint8_t> modrm) const {
    std::array<char, 3> hex{};
    std::snprintf(hex.data(), hex.size(), "%02X", opcode);
    const JsonValue* entry = opcodes_->Find(hex.data());
    if (entry == nullptr) return 0xFFFF;
    if (const JsonValue* regs = entry->Find("reg"); regs != nullptr && modrm) {
      const JsonValue* reg = regs->Find(std::to_string((*modrm >> 3) & 7));
      if (reg != nullptr) entry = reg;
    }
    return static_cast<std::uint16_t>(entry->NumberOr("flags-mask", 0xFFFF));
  }

 private:
  const JsonValue* opcodes_;
};

struct Runner {
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(cpu8086::kMemorySize);
  NoDevices devices;
  const Metadata& metadata;

  // Empty when the core left what the 8086 left; otherwise what differed.
  std::string Check(const JsonValue& test) {
    const JsonValue* initial = test.Find("initial");
    const JsonValue* final = test.Find("final");
    const JsonValue* bytes = test.Find("bytes");
    const auto part = [](const JsonValue* state, std::string_view name) {
      return state != nullptr ? state->Find(name) : nullptr;
    };
    const JsonValue* regsBefore = part(initial, "regs");
    const JsonValue* ramBefore = part(initial, "ram");
    const JsonValue* after = part(final, "regs");
    const JsonValue* ramAfter = part(final, "ram");
    if (bytes == nullptr || regsBefore == nullptr || ramBefore == nullptr || after == nullptr ||
        ramAfter == nullptr) {
      return "a test without its states";
    }
    Cpu cpu(memory.data(), devices);
    std::map<std::string, std::uint16_t> before;
    for (const auto& reg : kRegisters) {
      reg.place(cpu) = static_cast<std::uint16_t>(regsBefore->NumberOr(reg.name, 0));
      before[reg.name] = reg.place(cpu);
    }
    const auto& ram = ramBefore->items;
    for (const auto& cell : ram) {
      memory[static_cast<std::uint32_t>(cell.items.at(0).number) & cpu8086::kAddressMask] =
          static_cast<std::uint8_t>(cell.items.at(1).number);
    }
    std::size_t at = 0;
    while (at < bytes->items.size() &&
           IsPrefix(static_cast<std::uint8_t>(bytes->items[at].number))) {
      ++at;
    }
    const auto opcode = static_cast<std::uint8_t>(bytes->items.at(at).number);
    std::optional<std::uint8_t> modrm;
    if (at + 1 < bytes->items.size())
      modrm = static_cast<std::uint8_t>(bytes->items[at + 1].number);
    const std::uint16_t mask = metadata.FlagsMask(opcode, modrm);

    // A divide error pushes the flags its division left undefined: that copy
    // is compared under the same mask.
    std::map<std::uint32_t, std::uint8_t> maskedBytes;
    const bool divides =
        opcode == 0xD4 || ((opcode == 0xF6 || opcode == 0xF7) && modrm && ((*modrm >> 3) & 6) == 6);
    const auto finalSp = static_cast<std::uint16_t>(after->NumberOr("sp", before["sp"]));
    if (divides && finalSp == static_cast<std::uint16_t>(before["sp"] - 6)) {
      const auto ss = static_cast<std::uint16_t>(after->NumberOr("ss", before["ss"]));
      maskedBytes[Cpu::Linear(ss, static_cast<std::uint16_t>(finalSp + 4))] =
          static_cast<std::uint8_t>(mask);
      maskedBytes[Cpu::Linear(ss, static_cast<std::uint16_t>(finalSp + 5))] =
          static_cast<std::uint8_t>(mask >> 8);
    }

    Execute(cpu, opcode);

    std::ostringstream differences;
    for (const auto& reg : kRegisters) {
      const auto expected = static_cast<std::uint16_t>(after->NumberOr(reg.name, before[reg.name]));
      const std::uint16_t got = reg.place(cpu);
      const bool isFlags = std::string_view(reg.name) == "flags";
      if (isFlags ? ((got ^ expected) & mask) != 0 : got != expected) {
        differences << reg.name << " " << std::hex << got << " not " << expected << std::dec
                    << "; ";
      }
    }
    for (const auto& cell : ramAfter->items) {
      const auto address =
          static_cast<std::uint32_t>(cell.items.at(0).number) & cpu8086::kAddressMask;
      const auto expected = static_cast<std::uint8_t>(cell.items.at(1).number);
      const auto masked = maskedBytes.find(address);
      const std::uint8_t compared = masked == maskedBytes.end() ? 0xFF : masked->second;
      if (((memory[address] ^ expected) & compared) != 0) {
        differences << "[" << std::hex << address << "] " << +memory[address] << " not "
                    << +expected << std::dec << "; ";
      }
      memory[address] = 0;
    }
    for (const auto& cell : ram) {
      memory[static_cast<std::uint32_t>(cell.items.at(0).number) & cpu8086::kAddressMask] = 0;
    }
    return differences.str();
  }

  // One instruction. The core takes a repeated string instruction a few
  // elements at a step, restarting it where it stands; the 8086's vector holds
  // the whole repetition, so the steps go on while the instruction is unfinished.
  static void Execute(Cpu& cpu, std::uint8_t opcode) {
    const std::uint16_t startIp = cpu.r.ip;
    const std::uint16_t startCs = cpu.r.segments[cpu8086::CS];
    const bool repeatable =
        (opcode >= 0xA4 && opcode <= 0xAF) || (opcode >= 0x6C && opcode <= 0x6F);
    for (int step = 0; step < 100000; ++step) {
      if (cpu.Run(1) != RunEnd::SliceDone) return;
      const bool restarted = repeatable && cpu.r.ip == startIp &&
                             cpu.r.segments[cpu8086::CS] == startCs &&
                             cpu.r.words[cpu8086::CX] != 0;
      if (!cpu.InsidePrefixes() && !restarted) return;
    }
  }
};

// The tests of a file: one a line (.jsonl.gz), or one array of them (.json.gz,
// as the full suite is published).
bool ReadTests(const std::string& name, const std::string& text, std::vector<JsonValue>& tests) {
  if (!name.ends_with(".jsonl.gz")) {
    auto all = ParseJson(text);
    if (!all || all->kind != JsonValue::Kind::Array) return false;
    tests = std::move(all->items);
    return true;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    auto test = ParseJson(line);
    if (!test) return false;
    tests.push_back(std::move(*test));
  }
  return true;
}

// Which of the core's kept 80186 instructions, if any, a file's opcode is.
const cpu8086::KeptInstruction* KeptFor(std::uint8_t opcode) {
  for (const auto& kept : cpu8086::kKept80186Instructions) {
    if (opcode >= kept.first && opcode <= kept.last) return &kept;
  }
  return nullptr;
}

TEST(Cpu8086Vectors, EveryTestOfARealProcessorAgreesButTheKept80186Instructions) {
  const fs::path folder = VectorFolder();
  const auto metadataText = ReadGzip(folder / "metadata.json");  // gzread reads plain files too
  ASSERT_TRUE(metadataText) << "no metadata.json in " << folder;
  const auto metadataJson = ParseJson(*metadataText);
  ASSERT_TRUE(metadataJson) << "metadata.json is not JSON";
  const Metadata metadata(*metadataJson);
  ASSERT_TRUE(metadata.Loaded());

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".jsonl.gz") ||
        (name.ends_with(".json.gz") && !name.starts_with("metadata"))) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no vectors in " << folder;

  Runner runner{.metadata = metadata};
  std::size_t tests = 0;
  std::size_t agree = 0;
  std::size_t keptTests = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const auto opcode = static_cast<std::uint8_t>(std::stoul(name.substr(0, 2), nullptr, 16));
    const auto text = ReadGzip(file);
    ASSERT_TRUE(text) << name << " cannot be read";
    const cpu8086::KeptInstruction* kept = KeptFor(opcode);
    std::size_t fileTests = 0;
    std::size_t fileAgree = 0;
    std::string firstDifference;
    std::vector<JsonValue> fileTestsRead;
    ASSERT_TRUE(ReadTests(name, *text, fileTestsRead)) << name << " is not JSON";
    for (const JsonValue& test : fileTestsRead) {
      ++fileTests;
      const std::string differences = runner.Check(test);
      if (differences.empty()) {
        ++fileAgree;
      } else if (firstDifference.empty()) {
        const JsonValue* what = test.Find("name");
        firstDifference = (what != nullptr ? what->text : std::string("?")) + ": " + differences;
      }
    }
    tests += fileTests;
    agree += fileAgree;
    if (kept != nullptr) {
      keptTests += fileTests;
    } else if (fileAgree != fileTests) {
      ADD_FAILURE() << name << ": " << fileTests - fileAgree << " of " << fileTests
                    << " tests differ, first " << firstDifference;
    }
  }
  std::cout << agree << " of " << tests << " tests agree (" << files.size() << " files; "
            << keptTests << " are of the 80186 instructions the core keeps)\n";
}

}  // namespace
}  // namespace cpu8086_vectors
