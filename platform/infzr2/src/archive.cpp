// Remote-call buffers: bounds-checked reading of what another process sent.
#include "infzr2/archive.h"

#include "infzr2/error.h"

// Exported unmangled with default visibility, so modules can bind these entries by the names
// archive.h gives.
#define INFZR2_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::uint32_t kBadBuffer = 0x800706F8;  // the supplied user buffer is not valid
constexpr std::size_t kFormatWordSize = 4;

Error BadBuffer(const wchar_t* what) { return Error(kBadBuffer, what); }

}  // namespace

// The answered pointer points into the vector's storage and is valid only until the buffer is
// resized again.
INFZR2_EXPORT std::uint8_t* Binary_PrepareWriting_2_zr2(Binary* buffer, std::uint32_t size) {
  if (buffer == nullptr) throw BadBuffer(L"no buffer to write into");
  std::size_t start = buffer->size();
  buffer->resize(start + size);
  return buffer->data() + start;
}

INFZR2_EXPORT std::uint32_t ReadArchive_RetrieveFormat_2_zr2(ReadArchive* archive) {
  if (archive == nullptr || archive->buffer == nullptr ||
      archive->buffer->size() < kFormatWordSize) {
    throw BadBuffer(L"remote-call buffer without a format word");
  }
  std::uint32_t format = 0;
  for (std::size_t i = 0; i < kFormatWordSize; ++i) {
    // Copies byte by byte, so the word needs no alignment and keeps the byte order it was written
    // in.
    reinterpret_cast<std::uint8_t*>(&format)[i] = (*archive->buffer)[i];
  }
  return format;
}

INFZR2_EXPORT const std::uint8_t* ReadArchive_StartReading_2_zr2(ReadArchive* archive,
                                                                 std::uint32_t size,
                                                                 std::uint32_t alignment) {
  if (archive == nullptr || archive->buffer == nullptr ||
      archive->buffer->size() < kFormatWordSize) {
    throw BadBuffer(L"remote-call buffer without a format word");
  }
  if (alignment > 1 && (alignment & (alignment - 1)) != 0)
    throw BadBuffer(L"alignment is not a power of two");
  const std::size_t available = archive->buffer->size() - kFormatWordSize;
  std::size_t position = archive->position;
  if (alignment > 1)
    position = (position + alignment - 1) & ~static_cast<std::size_t>(alignment - 1);
  // Compares against what is left after position instead of adding size, so a huge size cannot
  // overflow the sum.
  if (position > available || size > available - position)
    throw BadBuffer(L"remote-call buffer too short");
  // The position moves only after every check has passed, so a failed read leaves the archive
  // where it was.
  archive->position = position + size;
  return archive->buffer->data() + kFormatWordSize + position;
}
