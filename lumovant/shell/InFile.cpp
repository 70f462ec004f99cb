#include "shell/InFile.h"

#include <cstdint>

int InFile::Open() {
  if (!m_file) return core::kYmFileError;
  if (_fseeki64(m_file, 0, SEEK_END) != 0) {
    CloseFile();
    return core::kYmFileError;
  }
  const long long size = _ftelli64(m_file);
  if (size < 0 || size > static_cast<long long>(UINT32_MAX) || _fseeki64(m_file, 0, SEEK_SET) != 0) {
    CloseFile();
    return core::kYmFileError;
  }
  m_size = static_cast<uint32_t>(size);
  m_position = 0;
  return core::kYmOk;
}

int InFile::Read(uint8_t* buffer, uint32_t size) {
  if (!m_file) return core::kYmFileError;
  const size_t got = std::fread(buffer, 1, size, m_file);
  if (got > 0) {
    m_position += static_cast<uint32_t>(got);
    return static_cast<int>(got);
  }
  return m_position == m_size ? 0 : core::kYmFileError;
}

void InFile::CloseFile() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}
