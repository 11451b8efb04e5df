/*
 * Tests the command-line reading path: SkipProgramName cuts off the program's name the way the
 * system finds it, SplitParameters breaks the rest into parameters, IsHelpRequest looks at the
 * first parameter, and ParseParameters turns the list into a CommandLineRequest of switches, name
 * and value. Each stage takes the previous stage's output.
 */
#include "cmdline/CommandLineParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkora {
namespace {

using Parameters = std::vector<std::u16string>;

// A quoted name ends at its closing quote and the rest starts right behind it, blank or not. An
// unquoted name ends at the first space or tab. An unclosed quote, an empty line or a NUL leaves
// nothing. Inside an unquoted name a quote is ordinary: "zel\"kora a\".exe x" ends at the blank
// after kora.
TEST(CommandLineParser, SkipsTheProgramNameAsTheSystemDoes) {
  struct Case {
    std::u16string commandLine;
    std::u16string rest;
  };
  const Case cases[] = {
      {u"zelkora.exe -S X", u" -S X"},
      {u"\"C:\\Program Files\\Zelkora\\zelkora.exe\" -S X", u" -S X"},
      {u"\"C:\\a b\\zelkora.exe\"-S X", u"-S X"},  // the next parameter starts right behind the quote
      {u"zelkora.exe\t-A", u"\t-A"},
      {u"zel\"kora a\".exe x", u" a\".exe x"},    // a quote inside an unquoted name is no quote
      {u"\"unterminated -S X", u""},
      {u"zelkora.exe", u""},
      {u"", u""},
      {std::u16string(u"zelkora.exe\0 -S X", 17), u""},  // the text ends at its NUL
  };
  for (const Case& c : cases) EXPECT_EQ(SkipProgramName(c.commandLine), c.rest);
}

// Started through an unquoted path with spaces, the system still finds the
// program; its parameters begin behind the whole path, not the first blank.
TEST(CommandLineParser, SkipsTheProgramsOwnPathWrittenWithoutQuotes) {
  // With the running program's own path given, an unquoted line that starts with that path (in any
  // letter case, with or without ".exe") is skipped as a whole. "zelkora.exe2" or a path followed
  // directly by a quote is no match, so the cut falls back to the first blank, after "C:\Program".
  constexpr std::u16string_view kProgram = u"C:\\Program Files\\Zelkora\\zelkora.exe";
  struct Case {
    std::u16string commandLine;
    std::u16string rest;
  };
  const Case cases[] = {
      {u"C:\\Program Files\\Zelkora\\zelkora.exe", u""},
      {u"C:\\Program Files\\Zelkora\\zelkora.exe -S X y", u" -S X y"},
      {u"c:\\PROGRAM FILES\\zelkora\\Zelkora.EXE\t-D X", u"\t-D X"},
      {u"C:\\Program Files\\Zelkora\\zelkora -S X y", u" -S X y"},  // the system adds ".exe"
      {u"\"C:\\Program Files\\Zelkora\\zelkora.exe\" -S X", u" -S X"},
      {u"C:\\Program Files\\Zelkora\\zelkora.exe2 x", u" Files\\Zelkora\\zelkora.exe2 x"},
      {u"C:\\Program Files\\Zelkora\\zelkora.exe\"x\"", u" Files\\Zelkora\\zelkora.exe\"x\""},
      {u"zelkora.exe -S X", u" -S X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkipProgramName(c.commandLine, kProgram), c.rest) << testing::PrintToString(c.commandLine);
  }
  // The bare path leaves an empty rest, which splits into no parameters.
  EXPECT_TRUE(SplitParameters(SkipProgramName(cases[0].commandLine, kProgram)).empty());
}

// Codes 1 to 32 separate parameters outside quotes; a quote toggles a run in which blanks are
// kept, and the quotes themselves are removed. No backslash or doubled quote escapes anything. A
// parameter made of quotes alone is dropped, and a NUL ends the text.
TEST(CommandLineParser, SplitsOnControlCodesAndSpacesOutsideQuotes) {
  struct Case {
    std::u16string arguments;
    Parameters parameters;
  };
  const Case cases[] = {
      {u"", {}},
      {u"  \t ", {}},
      {u"-S X value", {u"-S", u"X", u"value"}},
      {u"\x01-S\x1FX\r\nvalue\x7F", {u"-S", u"X", u"value\x7F"}},  // codes 1..32 separate, 127 does not
      {u"-S X \"C:\\Program Files\"", {u"-S", u"X", u"C:\\Program Files"}},
      {u"a\"b c\"d", {u"ab cd"}},                       // quotes open and close runs inside a parameter
      {u"\"a\"\"b\"", {u"ab"}},                         // no escape: "" is just two quotes
      {u"-S X \"\" y", {u"-S", u"X", u"y"}},            // a bare "" does not count
      {u"\"\"\"\" \"\"", {}},                             // nor one made of quotes only
      {u"\"\"\" x", {u" x"}},                            // the odd quote opens a run to the end
      {u"\"\"x", {u"x"}},
      {u"a\\\"b c\\\"", {u"a\\b c\\"}},                 // a backslash escapes nothing
      {u"\"a b", {u"a b"}},                             // an open quote runs to the end
      {u"\"tab\there\"", {u"tab\there"}},
      {std::u16string(u"a b\0c d", 7), {u"a", u"b"}},   // the text ends at its NUL
      {u"\U0001F600 \u00e9t\u00e9", {u"\U0001F600", u"\u00e9t\u00e9"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitParameters(c.arguments), c.parameters) << std::string(c.arguments.begin(), c.arguments.end());
  }
}

TEST(CommandLineParser, HelpOnlyAsTheFirstParameter) {
  // Only -? or /? in first place asks for help; the same -? later is an ordinary parameter, and an
  // empty list is no request.
  EXPECT_TRUE(IsHelpRequest({u"-?"}));
  EXPECT_TRUE(IsHelpRequest({u"/?", u"-S", u"X", u"y"}));
  EXPECT_FALSE(IsHelpRequest({u"-S", u"X", u"-?"}));
  EXPECT_FALSE(IsHelpRequest({u"--?"}));
  EXPECT_FALSE(IsHelpRequest({u"-h"}));
  EXPECT_FALSE(IsHelpRequest({}));
}

// Builds a request with the given name and value and every switch at its default, false as the
// cases below rely on.
CommandLineRequest Request(std::u16string name, std::u16string value) {
  CommandLineRequest request;
  request.name = std::move(name);
  request.value = std::move(value);
  return request;
}

TEST(CommandLineParser, ReadsSwitchesNameAndValue) {
  struct Case {
    const char* what;
    Parameters parameters;
    CommandLineRequest expected;
  };
  std::vector<Case> cases;
  // Each case starts from a default request and lets its lambda set what that case should produce.
  auto add = [&cases](const char* what, Parameters parameters, auto change) {
    CommandLineRequest expected;
    change(expected);
    cases.push_back({what, std::move(parameters), std::move(expected)});
  };
  // Each of the eight letters, with - or / and in either letter case, sets its own flag; the first
  // non-switch is the name and the next is the value.
  add("every switch, minus form", {u"-S", u"-I", u"-A", u"-R", u"-D", u"-C", u"-E", u"-M", u"N", u"v"},
      [](CommandLineRequest& r) {
        r = Request(u"N", u"v");
        r.set = r.insert = r.append = r.remove = r.deleteVariable = r.cleanUp = r.expandable = r.machineScope = true;
      });
  add("every switch, slash form and small letters",
      {u"/s", u"/i", u"/a", u"/r", u"/d", u"/c", u"/e", u"/m", u"N", u"v"}, [](CommandLineRequest& r) {
        r = Request(u"N", u"v");
        r.set = r.insert = r.append = r.remove = r.deleteVariable = r.cleanUp = r.expandable = r.machineScope = true;
      });
  add("switches anywhere", {u"PATH", u"-a", u"C:\\Tools", u"/E"}, [](CommandLineRequest& r) {
    r = Request(u"PATH", u"C:\\Tools");
    r.append = r.expandable = true;
  });
  // -U and -M overwrite one machineScope flag, so "-M -U X" ends user-scoped and "/u X /M" ends
  // machine-scoped.
  add("the last of -U and -M wins", {u"-M", u"-U", u"X"}, [](CommandLineRequest& r) { r = Request(u"X", u""); });
  add("the last of -U and -M wins, again", {u"/u", u"X", u"/M"}, [](CommandLineRequest& r) {
    r = Request(u"X", u"");
    r.machineScope = true;
  });
  add("the last value wins", {u"-S", u"X", u"a", u"b"}, [](CommandLineRequest& r) {
    r = Request(u"X", u"b");
    r.set = true;
  });
  // -set, --S, -X and a lone - are not switches, so -set becomes the name. The remaining three are
  // values in turn, and the last one, "-", is kept.
  add("longer forms and other letters are no switches", {u"-set", u"--S", u"-X", u"S", u"-"},
      [](CommandLineRequest& r) { r = Request(u"-set", u"-"); });
  add("a later -? is a value", {u"-S", u"X", u"-?"}, [](CommandLineRequest& r) {
    r = Request(u"X", u"-?");
    r.set = true;
  });
  add("a lone name", {u"FOO"}, [](CommandLineRequest& r) { r = Request(u"FOO", u""); });
  // A switch with nothing else gives an empty name and value, with only deleteVariable set.
  add("no name at all", {u"-D"}, [](CommandLineRequest& r) { r.deleteVariable = true; });
  add("a folded letter outside a to z is no switch", {u"-\u0131", u"-\u017F"},  // dotless i, long s
      [](CommandLineRequest& r) { r = Request(u"-\u0131", u"-\u017F"); });
  for (const Case& c : cases) EXPECT_EQ(ParseParameters(c.parameters), c.expected) << c.what;
}

}  // namespace
}  // namespace zelkora
