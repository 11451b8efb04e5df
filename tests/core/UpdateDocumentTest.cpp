#include "update/UpdateDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace zelkora {
namespace {

TEST(UpdateDocument, ReadsTheThreeChildrenByName) {
  const auto document = ParseUpdateDocument(
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- latest -->\n"
      "<zelkora channel='stable'>\n"
      "  <size>1024</size>\n"
      "  <other><version>9.9.9.9</version></other>\n"
      "  <version a=\"1\">1.2.3.46</version>\n"
      "  <history>Fixed &lt;this&gt; &amp; &#x4E2D;&#25991;\n<b>bold</b> <![CDATA[<raw>]]>"
      "<!-- no --></history>\n"
      "  <version>ignored, the first counts</version>\n"
      "</zelkora>\n");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->version, u"1.2.3.46");
  EXPECT_EQ(document->size, u"1024");
  EXPECT_EQ(document->history, u"Fixed <this> & \u4E2D\u6587\nbold <raw>");
}

TEST(UpdateDocument, MissingAndEmptyElements) {
  const auto document = ParseUpdateDocument("<u><version/><history></history></u>");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->version, u"");
  EXPECT_EQ(document->history, u"");
  EXPECT_FALSE(document->size);
  EXPECT_TRUE(ParseUpdateDocument("<u/>"));
}

TEST(UpdateDocument, RefusesWhatIsNotWellFormed) {
  const char* const kBroken[] = {
      "",
      "version 1.2.3.4",
      "<u><version>1</u>",
      "<u><version>1</version>",
      "<u></u><u></u>",
      "<u>&unknown;</u>",
      "<u>&#0;</u>",
      "<u>&#xD800;</u>",
      "<u>&#x110000;</u>",
      "<u>&amp</u>",
      "<u a=1></u>",
      "<u a=\"<\"></u>",
      "<u a=\"1\"b=\"2\"></u>",
      "<u><![CDATA[open</u>",
      "<u><!-- open</u>",
      "<!DOCTYPE u [<!ENTITY e \"x\">]><u>&e;</u>",
      "<u>\xC0\xAF</u>",          // overlong "/"
      "<u>\xED\xA0\x80</u>",      // a surrogate in UTF-8
      "<u>\xE4\xB8</u>",          // cut short
      "<u>\x01</u>",
      "\xFF\xFE<\0u\0/\0>\0",     // UTF-16 is not what the server sends
      "<u></u> trailing text",
  };
  for (const char* text : kBroken) {
    EXPECT_FALSE(ParseUpdateDocument(text)) << text;
  }
}

TEST(UpdateDocument, DeepNestingIsRefusedNotRecursed) {
  std::string deep = "<u>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_FALSE(ParseUpdateDocument(deep));
  std::string nested = "<u><history>";
  for (int i = 0; i < 100; ++i) nested += "<p>x</p>";
  nested += "</history></u>";
  const auto document = ParseUpdateDocument(nested);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->history->size(), 100u);
}

}  // namespace
}  // namespace zelkora
