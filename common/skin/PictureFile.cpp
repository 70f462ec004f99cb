#include "skin/PictureFile.h"

#include <ole2.h>
#include <olectl.h>

namespace {

// The file's bytes in a movable global block, or null. The caller frees it.
HGLOBAL ReadWholeFile(LPCWSTR path, DWORD* size) {
  HANDLE file = ::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  HGLOBAL block = nullptr;
  LARGE_INTEGER length{};
  if (::GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart <= kMaxPictureFileBytes) {
    const DWORD n = static_cast<DWORD>(length.QuadPart);
    block = ::GlobalAlloc(GMEM_MOVEABLE, n);
    void* p = block ? ::GlobalLock(block) : nullptr;
    DWORD got = 0;
    const bool read = p && ::ReadFile(file, p, n, &got, nullptr) && got == n;
    if (p) ::GlobalUnlock(block);
    if (read) {
      *size = n;
    } else if (block) {
      ::GlobalFree(block);
      block = nullptr;
    }
  }
  ::CloseHandle(file);
  return block;
}

}  // namespace

BOOL LoadPictureFile(LPCWSTR path, fw::CBitmap* out) {
  if (!path || !out) return FALSE;
  DWORD size = 0;
  HGLOBAL block = ReadWholeFile(path, &size);
  if (!block) return FALSE;
  IStream* stream = nullptr;
  // The stream owns the block from here and frees it when released.
  if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
    ::GlobalFree(block);
    return FALSE;
  }
  IPicture* picture = nullptr;
  const HRESULT hr =
      ::OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(hr) || !picture) return FALSE;

  // The picture owns its bitmap and deletes it when released: keep a copy.
  HBITMAP copy = nullptr;
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP && SUCCEEDED(picture->get_Handle(&handle)) &&
      handle) {
    copy = static_cast<HBITMAP>(
        ::CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
  }
  picture->Release();
  if (!copy) return FALSE;
  out->Reset(copy);
  return TRUE;
}
