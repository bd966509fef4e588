#pragma once
// Remote-call buffers. A request or reply is a Binary that starts with a 4-byte format word; the
// values follow, each written at an offset (from the end of the format word) that the writer
// chooses and the reader finds again by alignment.
#include <cstddef>
#include <cstdint>

#include "infzr2/base.h"

// Reading position over a received buffer; the buffer must outlive it.
struct ReadArchive {
  const Binary* buffer = nullptr;
  std::size_t position = 0;  // counted from the end of the format word
};

namespace infzr2::exports {

// Binary::PrepareWriting: makes `size` more bytes at the end of `buffer` and answers where they
// start.
using PrepareWriting = std::uint8_t* (*)(Binary* buffer, std::uint32_t size);
inline constexpr const char* kPrepareWriting = "Binary_PrepareWriting_2_zr2";

// ReadArchive::RetrieveFormat: the buffer's format word, in the machine's byte order; raises an
// Error when the buffer is shorter than a word.
using RetrieveFormat = std::uint32_t (*)(ReadArchive* archive);
inline constexpr const char* kRetrieveFormat = "ReadArchive_RetrieveFormat_2_zr2";

// ReadArchive::StartReading: moves to the next multiple of `alignment` (a power of two; 0 or 1
// for none) and answers the `size` bytes found there; raises an Error when they are not all in
// the buffer or the alignment is not a power of two.
using StartReading = const std::uint8_t* (*)(ReadArchive* archive, std::uint32_t size,
                                             std::uint32_t alignment);
inline constexpr const char* kStartReading = "ReadArchive_StartReading_2_zr2";

}  // namespace infzr2::exports
