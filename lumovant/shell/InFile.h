// The firmware image as the YModem sender reads it: a C file opened by the
// caller for binary reading, owned from construction and closed when done.
#pragma once

#include <cstdio>

#include "ymodem/ymodem.h"

class InFile : public core::YModemTx::InStream {
public:
  // file may be null (the file could not be opened): Open then fails.
  explicit InFile(std::FILE* file) : m_file(file) {}
  ~InFile() override { CloseFile(); }
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;

  // Learns the size and rewinds: 0, or -300 with the file closed when there
  // is none, a seek fails, or it holds 4 GiB or more (the size announced in
  // block 0 would be wrong).
  int Open();
  // Up to size bytes; 0 at the end; -300 when a read comes up short before
  // the end or there is no file.
  int Read(uint8_t* buffer, uint32_t size) override;
  uint32_t Size() const override { return m_size; }
  void CloseFile();

private:
  std::FILE* m_file;
  uint32_t m_size = 0;
  uint32_t m_position = 0;
};
