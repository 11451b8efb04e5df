// The "VariableClipboard" block: its layout, and foreign blocks read within
// their fields.
#include "editor/ClipboardBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zelkora::testing {
namespace {

// Reads UTF-16 little-endian code units from offset up to a two-byte zero, low byte first: bytes
// E4 00 give u'ä'.
std::u16string FieldText(const std::vector<std::uint8_t>& block, std::size_t offset) {
  std::u16string text;
  for (std::size_t at = offset; block[at] != 0 || block[at + 1] != 0; at += 2) {
    text.push_back(static_cast<char16_t>(block[at] | (block[at + 1] << 8)));
  }
  return text;
}

// Layout as checked: the name starts at byte 0, the value at byte 514, and the type takes the two
// bytes at 16900, giving 16902 bytes in all. rdExpandString is stored there as 2, 0.
TEST(VariableBlock, LayoutAndRoundTrip) {
  const ClipboardVariable variable{u"Päth", u"C:\\a;%X%", TRegDataType::rdExpandString};
  const auto block = EncodeVariableBlock(variable);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), 16902u);
  EXPECT_EQ(FieldText(*block, 0), u"Päth");
  EXPECT_EQ((*block)[2], 0xE4);  // little-endian
  EXPECT_EQ(FieldText(*block, 514), u"C:\\a;%X%");
  EXPECT_EQ((*block)[16900], 2);
  EXPECT_EQ((*block)[16901], 0);
  EXPECT_EQ(DecodeVariableBlock(*block), variable);
}

// The name field is 514 bytes, or 257 units, and the value field is 16900 - 514 = 16386 bytes, or
// 8193 units. One unit of each is left for a terminator, so 256 and 8192 are the most that encode,
// and one more of either gives no block at all.
TEST(VariableBlock, WhatDoesNotFitIsNotEncoded) {
  const std::u16string name256(256, u'N');
  const std::u16string value8192(8192, u'v');
  const auto full = EncodeVariableBlock({name256, value8192, TRegDataType::rdString});
  ASSERT_TRUE(full);
  EXPECT_EQ(DecodeVariableBlock(*full), (ClipboardVariable{name256, value8192, TRegDataType::rdString}));
  EXPECT_FALSE(EncodeVariableBlock({name256 + u"N", u"v", TRegDataType::rdString}));
  EXPECT_FALSE(EncodeVariableBlock({u"N", value8192 + u"v", TRegDataType::rdString}));
}

// With no zero anywhere, decoding stops at each field's end: the name fills all 257 units and the
// value all 8193, and the type byte 1 is still read from 16900.
TEST(VariableBlock, ForeignBlocksAreReadWithinTheirFields) {
  std::vector<std::uint8_t> block(16902, 0xFF);  // no terminator anywhere
  block[16900] = 1;
  const auto read = DecodeVariableBlock(block);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, std::u16string(257, u'\xFFFF'));
  EXPECT_EQ(read->value, std::u16string(8193, u'\xFFFF'));

  std::vector<std::uint8_t> larger = *EncodeVariableBlock({u"A", u"b", TRegDataType::rdString});
  // Bytes beyond the layout do not make a block unreadable.
  larger.resize(17000, 0x41);  // the system rounds blocks up
  EXPECT_TRUE(DecodeVariableBlock(larger));

  struct Case {
    const char* what;
    std::size_t size;
    std::uint8_t type;
    bool named;
  };
  // Rejected: anything shorter than 16902 bytes, an empty name, and type bytes 0 or 3. The
  // readable blocks shown here use types 1 and 2.
  for (const Case& c : {Case{"one byte short", 16901, 1, true}, Case{"empty", 0, 1, true},
                        Case{"no name", 16902, 1, false}, Case{"unknown type", 16902, 3, true},
                        Case{"type zero", 16902, 0, true}}) {
    // The block is zero-filled, so any byte not set below is a terminator or zero type; the
    // "empty" case ends with no bytes at all.
    std::vector<std::uint8_t> bad(std::max<std::size_t>(c.size, 1), 0);
    bad.resize(c.size);
    // The type is written only where the block reaches byte 16900, and the name's first unit only
    // unless the case is "no name".
    if (c.size > 16900) bad[16900] = c.type;
    if (c.named && c.size > 2) bad[0] = 'A';
    EXPECT_FALSE(DecodeVariableBlock(bad)) << c.what;
  }
}

}  // namespace
}  // namespace zelkora::testing
