// Remote-call buffers: writing room, the format word and bounds-checked, aligned reading.
#include "infzr2/archive.h"

#include <gtest/gtest.h>

#include <random>

#include "infzr2/error.h"

extern "C" {
std::uint8_t* Binary_PrepareWriting_2_zr2(Binary* buffer, std::uint32_t size);
std::uint32_t ReadArchive_RetrieveFormat_2_zr2(ReadArchive* archive);
const std::uint8_t* ReadArchive_StartReading_2_zr2(ReadArchive* archive, std::uint32_t size,
                                                   std::uint32_t alignment);
}

namespace {

TEST(ArchiveTest, PrepareWritingAppendsRoom) {
  Binary buffer = {1, 2, 3, 4};
  // The room comes after the four existing bytes: the size becomes 4+8=12 and room points at byte
  // 4, so room[7] is the last byte.
  std::uint8_t* room = Binary_PrepareWriting_2_zr2(&buffer, 8);
  room[7] = 9;
  EXPECT_EQ(buffer.size(), 12u);
  EXPECT_EQ(buffer.back(), 9);
}

TEST(ArchiveTest, FormatWord) {
  Binary buffer = {0x00, 0x13, 0x48, 0x5B, 0xAA};
  ReadArchive archive{&buffer};
  // The word is the first four bytes read low byte first: 00 13 48 5B gives 0x5B481300, and the
  // fifth byte is ignored. Three bytes are too few, so the call raises.
  EXPECT_EQ(ReadArchive_RetrieveFormat_2_zr2(&archive), 0x5B481300u);
  Binary shorter = {0x00, 0x13, 0x48};
  ReadArchive broken{&shorter};
  EXPECT_THROW(ReadArchive_RetrieveFormat_2_zr2(&broken), Error);
}

TEST(ArchiveTest, ReadingFindsValuesByAlignmentAndStaysInTheBuffer) {
  struct Step {
    std::uint32_t size, alignment;
    long offset;  // from the end of the format word; -1: raises
  };
  struct Case {
    const char* name;
    std::size_t payload;  // bytes after the format word
    std::vector<Step> steps;
  };
  // Two traced cases. For "8-aligned", the byte is read at 0 and the next position, 1, is rounded
  // up to 8. For "huge size", 1+0xFFFFFFFF wraps to 0 in 32 bits, yet the read must still raise.
  const Case cases[] = {
      {"unaligned byte then 64-bit value", 9, {{1, 1, 0}, {8, 1, 1}}},
      {"64-bit value after a byte, 8-aligned", 16, {{1, 8, 0}, {8, 8, 8}}},
      {"exactly to the end", 8, {{8, 8, 0}, {0, 1, 8}}},
      {"one byte short", 7, {{8, 8, -1}}},
      {"alignment moves past the end", 8, {{1, 8, 0}, {1, 8, -1}}},
      {"alignment that is not a power of two", 16, {{4, 3, -1}}},
      {"huge size does not wrap", 16, {{1, 1, 0}, {0xFFFFFFFFu, 1, -1}}},
      {"no payload", 0, {{1, 1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // There is no RetrieveFormat call here, yet the first read is still expected at byte 4.
    Binary buffer(4 + c.payload, 0);
    ReadArchive archive{&buffer};
    for (const Step& step : c.steps) {
      if (step.offset < 0) {
        EXPECT_THROW(ReadArchive_StartReading_2_zr2(&archive, step.size, step.alignment), Error);
      } else {
        EXPECT_EQ(ReadArchive_StartReading_2_zr2(&archive, step.size, step.alignment),
                  buffer.data() + 4 + step.offset);
      }
    }
  }
}

// Random buffers and reads never reach outside the buffer (run under AddressSanitizer in CI).
TEST(ArchiveTest, RandomReadsStayInside) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 39. Those under four bytes make RetrieveFormat raise, and the round
    // ends in the catch.
    Binary buffer(random() % 40, 0);
    ReadArchive archive{&buffer};
    try {
      ReadArchive_RetrieveFormat_2_zr2(&archive);
      for (int read = 0; read < 8; ++read) {
        std::uint32_t size = random() % 12;
        // The alignments are 1, 2, 4, 8 and 16, all powers of two.
        std::uint32_t alignment = 1u << (random() % 5);
        const std::uint8_t* at = ReadArchive_StartReading_2_zr2(&archive, size, alignment);
        // Any read that returns must end inside the buffer; a read that raises Error ends the
        // round instead.
        ASSERT_LE(at + size, buffer.data() + buffer.size());
        for (std::uint32_t i = 0; i < size; ++i) (void)at[i];
      }
    } catch (const Error&) {
    }
  }
}

}  // namespace
