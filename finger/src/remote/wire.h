#pragma once
// The request and reply buffers of the settings object's remote calls: a 4-byte format word, then
// each value at an offset (after the word) that is a multiple of its own size. The reader learns
// from the word how the writer laid the values out.
#include <cstdint>

#include "infzr2/base.h"
#include "infzr2/error.h"

namespace finger::remote {

inline constexpr std::uint32_t kFormatUnaligned = 0x5B481300;  // unaligned, this machine's order
inline constexpr std::uint32_t kFormatSwapped = 0x5B481311;    // aligned, other byte order
inline constexpr std::uint32_t kWideHandle = 0xE7210004;
inline constexpr std::uint32_t kBadBuffer = 0x800706F8;

// Method indexes of Gui::PropertySheetExtension.
inline constexpr std::uint32_t kGetPages = 0;
inline constexpr std::uint32_t kShow = 1;
inline constexpr std::uint32_t kIsAvailable = 2;

// Where a value of `size` bytes starts, after the format word, when the previous value ended at
// `position`.
std::size_t ValueOffset(std::uint32_t format, std::size_t position, std::size_t size);
// A 64-bit value from the 8 bytes at `bytes`, in the given format.
std::uint64_t Decode64(std::uint32_t format, const std::uint8_t* bytes);
// The window handle a 64-bit value carries; raises 0xE7210004 when it does not fit 32 bits.
std::uint32_t NarrowHandle(std::uint64_t handle);

// The "not-impl" internal error of an operation that does not cross processes.
Error NotImplemented();

Binary EncodeShowRequest(std::uint64_t parentWindow);
// Raise kBadBuffer when the buffer is too short for what it must hold.
std::uint64_t DecodeShowRequest(const Binary& request);
Binary EncodeIsAvailableReply(bool available);
bool DecodeIsAvailableReply(const Binary& reply);
// A request without values.
Binary EmptyRequest();

}  // namespace finger::remote
