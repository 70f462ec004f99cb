// The account frames: an ID and a password in an account block, enciphered
// twice with two-key triple DES, as the payload of a server frame.
//
// Account block: eight random capital letters, the ID's length and bytes,
// the password's length and bytes (ANSI). Inner pass: keys (account key,
// the block's letters) over everything behind the letters; outer pass: keys
// (account key, server key) over the letters and the inner output. The
// payload is the outer output, followed for some commands by a control and
// a show byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/des.h"

namespace core {

struct AccountKeys {
  uint8_t account[8] = {};
  uint8_t server[8] = {};
};

// The longest ID and password (in ANSI bytes) the dialogs accept: 50 and
// 20 characters. The block then takes 80 of its 100 bytes and the longest
// frame 129 bytes, inside one queue element.
constexpr size_t kMaxAccountIdBytes = 50;
constexpr size_t kMaxAccountPasswordBytes = 20;
constexpr size_t kAccountBlockCapacity = 100;

enum class AccountFrameResult {
  kOk,
  kEmptyId,
  kIdTooLong,
  kPasswordTooLong,
  kNoRandom,  // the random source failed: nothing may be sent
};

// The block for id and password; fails as above.
AccountFrameResult MakeAccountBlock(const std::string& id, const std::string& password, const RandomSource& random,
                                    std::vector<uint8_t>* block);

// The doubly enciphered block: inner output length + 24 bytes.
bool EncipherAccountBlock(const std::vector<uint8_t>& block, const AccountKeys& keys, const RandomSource& random,
                          std::vector<uint8_t>* payload);

// A whole account frame of command (0x10, 0x11, 0x13, 0x17). withFlags
// appends the control and show bytes (1 checked, 0 not) behind the block.
AccountFrameResult BuildAccountFrame(uint8_t command, const std::string& id, const std::string& password,
                                     const AccountKeys& keys, const RandomSource& random, bool withFlags, bool control,
                                     bool show, std::vector<uint8_t>* frame);

// 0x12: the slave ID as plain text (an ID, no secret).
AccountFrameResult BuildDeleteSlaveFrame(const std::string& id, std::vector<uint8_t>* frame);

// Eight ASCII letters of a key setting; false when text is not exactly
// eight bytes.
bool ParseAccountKey(const std::string& text, uint8_t out[8]);

}  // namespace core
