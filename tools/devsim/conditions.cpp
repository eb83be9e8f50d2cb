// An adapter's condition memory: the schedule memory holds the conditions
// as 48-byte records back to back, condition n (1..340) at byte
// (n - 1) x 48, so that conditions 2k - 1 and 2k fill blocks 3(k - 1) to
// 3(k - 1) + 2. An adapter's memory starts cleared (every condition empty).

#include <cctype>
#include <sstream>

#include "devsim.h"

namespace devsim {

namespace {

constexpr int kConditionSize = 48;
constexpr int kConditionBlocks = kConditions * kConditionSize / 32;

bool HexBytes(const std::string& text, Bytes& out) {
  std::string digits;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    const std::string pair = digits.substr(i, 2);
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
      return false;
    out.push_back(static_cast<uint8_t>(std::stoi(pair, nullptr, 16)));
  }
  return true;
}

std::array<uint8_t, 32>& ClearedBlock(Bank& bank, int block) {
  auto it = bank.blocks.find(block);
  if (it == bank.blocks.end()) it = bank.blocks.emplace(block, std::array<uint8_t, 32>{}).first;
  return it->second;
}

}  // namespace

bool ParseConditionLine(std::istream& in, Bank& bank, std::string& error) {
  int number = 0;
  std::string rest;
  if (!(in >> number) || number < 1 || number > kConditions) {
    error = "conditions are numbered 1 to 340";
    return false;
  }
  std::getline(in, rest);
  Bytes record;
  if (!HexBytes(rest, record) || record.size() != kConditionSize) {
    error = "a condition has 48 bytes";
    return false;
  }
  const int offset = (number - 1) * kConditionSize;
  for (int i = 0; i < kConditionSize; ++i)
    ClearedBlock(bank, (offset + i) / 32)[(offset + i) % 32] = record[i];
  return true;
}

void ClearConditionMemory(Scenario& scenario) {
  if (scenario.device != "adapter") return;
  for (int block = 0; block < kConditionBlocks; ++block) ClearedBlock(scenario.main, block);
}

}  // namespace devsim
