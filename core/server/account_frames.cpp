#include "server/account_frames.h"

#include <cstring>

#include "server/server_frame.h"

namespace core {
namespace {

// 'A' + r mod 26 with r unbiased: bytes at or above 234 (9 x 26) are
// drawn again.
bool RandomLetters(const RandomSource& random, uint8_t out[8]) {
  size_t have = 0;
  for (int round = 0; round < 64 && have < 8; ++round) {
    uint8_t raw[16];
    if (!random || !random(raw, sizeof raw)) return false;
    for (uint8_t r : raw) {
      if (r >= 234 || have >= 8) continue;
      out[have++] = static_cast<uint8_t>('A' + r % 26);
    }
  }
  return have == 8;
}

}  // namespace

AccountFrameResult MakeAccountBlock(const std::string& id, const std::string& password, const RandomSource& random,
                                    std::vector<uint8_t>* block) {
  if (block == nullptr) return AccountFrameResult::kNoRandom;
  if (id.empty()) return AccountFrameResult::kEmptyId;
  if (id.size() > kMaxAccountIdBytes) return AccountFrameResult::kIdTooLong;
  if (password.size() > kMaxAccountPasswordBytes) return AccountFrameResult::kPasswordTooLong;
  std::vector<uint8_t> b(8);
  if (!RandomLetters(random, b.data())) return AccountFrameResult::kNoRandom;
  b.push_back(static_cast<uint8_t>(id.size()));
  b.insert(b.end(), id.begin(), id.end());
  b.push_back(static_cast<uint8_t>(password.size()));
  b.insert(b.end(), password.begin(), password.end());
  static_assert(10 + kMaxAccountIdBytes + kMaxAccountPasswordBytes <= kAccountBlockCapacity, "block fits");
  *block = std::move(b);
  return AccountFrameResult::kOk;
}

bool EncipherAccountBlock(const std::vector<uint8_t>& block, const AccountKeys& keys, const RandomSource& random,
                          std::vector<uint8_t>* payload) {
  if (payload == nullptr || block.size() < 10) return false;
  ZifDESImpl des;
  std::memcpy(des.key1, keys.account, 8);
  std::memcpy(des.key2, block.data(), 8);
  if (!des.Encrypt(block.data() + 8, block.size() - 8, random)) return false;
  std::vector<uint8_t> middle(block.begin(), block.begin() + 8);
  middle.insert(middle.end(), des.Output(), des.Output() + des.OutputLength());
  std::memcpy(des.key2, keys.server, 8);
  if (!des.Encrypt(middle.data(), middle.size(), random)) return false;
  payload->assign(des.Output(), des.Output() + des.OutputLength());
  return true;
}

AccountFrameResult BuildAccountFrame(uint8_t command, const std::string& id, const std::string& password,
                                     const AccountKeys& keys, const RandomSource& random, bool withFlags, bool control,
                                     bool show, std::vector<uint8_t>* frame) {
  std::vector<uint8_t> block;
  const AccountFrameResult made = MakeAccountBlock(id, password, random, &block);
  if (made != AccountFrameResult::kOk) return made;
  std::vector<uint8_t> payload;
  const bool ok = EncipherAccountBlock(block, keys, random, &payload);
  // The clear block holds the password: it does not outlive the call.
  std::memset(block.data(), 0, block.size());
  if (!ok) return AccountFrameResult::kNoRandom;
  if (withFlags) {
    payload.push_back(control ? 1 : 0);
    payload.push_back(show ? 1 : 0);
  }
  *frame = BuildServerFrame(command, 0, 0, payload.data(), payload.size());
  return AccountFrameResult::kOk;
}

AccountFrameResult BuildDeleteSlaveFrame(const std::string& id, std::vector<uint8_t>* frame) {
  if (id.empty()) return AccountFrameResult::kEmptyId;
  if (id.size() > kMaxAccountIdBytes) return AccountFrameResult::kIdTooLong;
  *frame = BuildServerFrame(kSrvDeleteSlave, 0, 0, reinterpret_cast<const uint8_t*>(id.data()), id.size());
  return AccountFrameResult::kOk;
}

bool ParseAccountKey(const std::string& text, uint8_t out[8]) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (c < 0x21 || c > 0x7E) return false;
  std::memcpy(out, text.data(), 8);
  return true;
}

}  // namespace core
