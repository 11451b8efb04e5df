/*
 * Tests the command-line tool that edits environment variables stored under the user and machine
 * registry keys. ParseParameters turns the switches into a CommandLineRequest, and BuildValue and
 * TypeToWrite are checked as pure functions. RunCommandLine is driven against an in-memory
 * registry whose write counter, injected write failures and denied opens show what was written and
 * what was refused. The CommandLineRun fixture owns that registry and counts each call of the
 * broadcast callback, so tests can require one broadcast per successful run and none on failure.
 */
#include "cmdline/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExactValues.h"
#include "doubles/MemoryRegistry.h"

namespace zelkora {
namespace {

// Subkey of the current user's hive that holds per-user variables; KeyOf picks it for every root
// other than LocalMachine.
constexpr std::u16string_view kUserKey = u"Environment";
constexpr std::u16string_view kMachineKey = u"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Cuts each UTF-16 code unit to its low byte; used only to label failure messages, so non-ASCII
// text shows garbled there.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

CommandLineRequest Parsed(const std::vector<std::u16string>& parameters) { return ParseParameters(parameters); }

// Each case pairs a parsed line with the text already stored and the text BuildValue must return.
// The cases show that -A joins stored and new text with one semicolon and -I puts the new text
// first. -R drops every element equal to the given one, ignoring case only for A to Z. -C drops
// later repeats, and drops empty elements only for PATH. For example, removing c:\A from
// C:\a;C:\b;c:\A; matches the first and third elements and keeps the trailing empty one, leaving
// C:\b;.
TEST(CommandLine, BuildsTheValueInAFixedOrderOfSteps) {
  struct Case {
    std::vector<std::u16string> parameters;
    std::u16string stored;
    std::u16string expected;
  };
  const Case cases[] = {
      {{u"-S", u"X", u"new"}, u"old", u"new"},
      {{u"X", u"new"}, u"old", u"new"},  // no operation sets
      {{u"-A", u"PATH", u"C:\\Tools"}, u"C:\\a", u"C:\\a;C:\\Tools"},
      {{u"-I", u"PATH", u"C:\\Tools"}, u"C:\\a", u"C:\\Tools;C:\\a"},
      {{u"-I", u"NEWVAR", u"x"}, u"", u"x;"},  // nothing stored leaves a separator
      {{u"-I", u"-C", u"PATH", u"x"}, u"", u"x"},
      {{u"-I", u"-C", u"NEWVAR", u"x"}, u"", u"x;"},  // only PATH's empty elements mean nothing
      {{u"-A", u"-I", u"X", u"v"}, u"s", u"s;v;s"},
      {{u"-R", u"PATH", u"c:\\A"}, u"C:\\a;C:\\b;c:\\A;", u"C:\\b;"},
      {{u"-R", u"PATH", u"c:\\A"}, u";C:\\a;C:\\b", u"C:\\b"},  // leading empties vanish
      {{u"-R", u"PATH", u"x"}, u";;a;;b;x", u"a;;b"},            // later ones stay
      {{u"-R", u"PATH", u"c:\\a b"}, u"\"C:\\a b\";C:\\A B", u"\"C:\\a b\""},  // quotes take part
      {{u"-R", u"PATH", u"\u00e9"}, u"\u00c9;\u00e9;x", u"\u00c9;x"},            // only a to z fold
      {{u"-R", u"NOSUCH", u"x"}, u"", u""},
      {{u"-A", u"-R", u"X", u"v"}, u"a;v", u"a;v"},  // remove looks for the appended value, not v
      {{u"-C", u"-S", u"PATH", u"C:\\a;;c:\\A;C:\\b"}, u"", u"C:\\a;C:\\b"},
      {{u"-A", u"-C", u"PATH", u"C:\\A"}, u"C:\\a;;C:\\b", u"C:\\a;C:\\b"},
  };
  for (const Case& c : cases) {
    const CommandLineRequest request = Parsed(c.parameters);
    // The first parameter and the stored text label a failing case, since several cases share a
    // variable name.
    EXPECT_EQ(BuildValue(request, c.stored), c.expected) << Narrow(c.parameters.front()) << " on " << Narrow(c.stored);
  }
}

// TypeToWrite gets the -E flag and the type already stored, or nothing when no value is stored,
// and answers the registry type to write, or nothing to refuse. A stored ExpandString stays
// expandable even without -E, and -E turns a plain String into ExpandString. Any stored type other
// than the two text types is refused whatever the flag.
TEST(CommandLine, WritesOnlyStringsAndKeepsTheirType) {
  struct Case {
    bool expandable;
    std::optional<std::uint32_t> stored;
    std::optional<std::uint32_t> expected;
  };
  const Case cases[] = {
      {false, std::nullopt, RegType::String},
      {true, std::nullopt, RegType::ExpandString},
      {false, RegType::String, RegType::String},
      {false, RegType::ExpandString, RegType::ExpandString},  // an expandable PATH stays expandable
      {true, RegType::String, RegType::ExpandString},
      {true, RegType::ExpandString, RegType::ExpandString},
      {false, RegType::Dword, std::nullopt},
      {true, RegType::MultiString, std::nullopt},
      {false, RegType::Binary, std::nullopt},
      {false, RegType::None, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeToWrite(c.expandable, c.stored), c.expected)
        << c.expandable << " over " << c.stored.value_or(99);
  }
}

// A value in one of the two scopes; a Dword holds 7 and no text, any other
// type the text's code units as its bytes.
struct Value {
  RegRoot root;
  std::u16string name;
  // A registry type code; it decides whether Store writes a number, text or raw bytes.
  std::uint32_t type;
  std::u16string text;
};

// Each test starts from an in-memory registry holding both environment keys, both empty. Tests
// that replace registry_ must create the keys again, because a fresh MemoryRegistry has none.
class CommandLineRun : public ::testing::Test {
 protected:
  CommandLineRun() {
    registry_.CreateKey(RegRoot::CurrentUser, kUserKey);
    registry_.CreateKey(RegRoot::LocalMachine, kMachineKey);
  }

  static std::u16string_view KeyOf(RegRoot root) {
    return root == RegRoot::LocalMachine ? kMachineKey : kUserKey;
  }

  static bool IsText(std::uint32_t type) { return type == RegType::String || type == RegType::ExpandString; }

  // Spreads each code unit into two bytes, low byte first, the little-endian layout of UTF-16
  // text; ExpectStored compares raw values against this same encoding, so u"\xBEEF" becomes the
  // bytes EF then BE.
  static std::vector<std::uint8_t> Bytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t c : text) {
      bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
  }

  // Writes straight into the registry without going through the code under test, so the before
  // state of a case is exactly what it lists; the Dword branch ignores the text and always stores
  // 7.
  void Store(const Value& value) {
    if (value.type == RegType::Dword) {
      registry_.SetDword(value.root, KeyOf(value.root), value.name, 7);
    } else if (IsText(value.type)) {
      registry_.SetText(value.root, KeyOf(value.root), value.name, value.text, value.type);
    } else {
      registry_.SetRaw(value.root, KeyOf(value.root), value.name, value.type, Bytes(value.text));
    }
  }

  int Run(const std::vector<std::u16string>& parameters) {
    return RunCommandLine(ParseParameters(parameters), registry_, [this] { ++broadcasts_; });
  }

  // Checks the type first and then the content in the same shape Store used, so one Value can
  // describe both a setup and an expected result.
  void ExpectStored(const Value& value, const std::string& what) const {
    EXPECT_EQ(registry_.GetType(value.root, KeyOf(value.root), value.name), value.type) << what;
    if (value.type == RegType::Dword) {
      EXPECT_EQ(registry_.GetDword(value.root, KeyOf(value.root), value.name), 7u) << what;
    } else if (IsText(value.type)) {
      EXPECT_EQ(registry_.GetText(value.root, KeyOf(value.root), value.name), value.text) << what;
    } else {
      const std::optional<RawRegValue> raw = registry_.GetRaw(value.root, KeyOf(value.root), value.name);
      // ASSERT_TRUE returns from this helper only, so the calling test still runs its remaining
      // checks after reporting the missing value.
      ASSERT_TRUE(raw) << what;
      EXPECT_EQ(raw->bytes, Bytes(value.text)) << what;
    }
  }

  // GetRaw finds a value of any type, so this fails if anything at all remains under the name.
  void ExpectAbsent(RegRoot root, std::u16string_view name, const std::string& what) const {
    EXPECT_FALSE(registry_.GetRaw(root, KeyOf(root), name)) << what;
  }

  MemoryRegistry registry_;
  // Table tests reset this by hand before each case, because the fixture is built once per TEST_F,
  // not once per case.
  int broadcasts_ = 0;
};

constexpr RegRoot kUser = RegRoot::CurrentUser;
constexpr RegRoot kMachine = RegRoot::LocalMachine;

// The cases show that names match regardless of case while the stored spelling is kept, and that
// slashes work as switches just like dashes. Giving -U and then -M writes the machine key only. A
// lone name with no value sets the variable to the empty string, and a run ending in kExitFailed
// leaves stored non-text values as they were.
TEST_F(CommandLineRun, ChangesOneVariableAndBroadcastsOnce) {
  struct Case {
    const char* what;
    std::vector<Value> before;
    std::vector<std::u16string> parameters;
    int exitCode;
    std::vector<Value> after;
  };
  const Case cases[] = {
      {"append",
       {{kUser, u"Path", RegType::String, u"C:\\a"}},
       {u"-A", u"PATH", u"C:\\Tools"},
       kExitDone,
       {{kUser, u"Path", RegType::String, u"C:\\a;C:\\Tools"}}},
      {"append expandable",
       {{kUser, u"Path", RegType::String, u"C:\\a"}},
       {u"-A", u"-E", u"PATH", u"C:\\Tools"},
       kExitDone,
       {{kUser, u"Path", RegType::ExpandString, u"C:\\a;C:\\Tools"}}},
      {"an expandable variable keeps its type",
       {{kMachine, u"Path", RegType::ExpandString, u"%SystemRoot%\\system32"}},
       {u"/m", u"/a", u"PATH", u"C:\\x"},
       kExitDone,
       {{kMachine, u"Path", RegType::ExpandString, u"%SystemRoot%\\system32;C:\\x"}}},
      {"set keeps the type too",
       {{kUser, u"X", RegType::ExpandString, u"%A%"}},
       {u"-S", u"X", u"%B%"},
       kExitDone,
       {{kUser, u"X", RegType::ExpandString, u"%B%"}}},
      {"insert into nothing",
       {},
       {u"-I", u"NEWVAR", u"x"},
       kExitDone,
       {{kUser, u"NEWVAR", RegType::String, u"x;"}}},
      {"remove from nothing creates the variable",
       {},
       {u"-R", u"NOSUCH", u"x"},
       kExitDone,
       {{kUser, u"NOSUCH", RegType::String, u""}}},
      {"a lone name sets it empty",
       {{kUser, u"FOO", RegType::String, u"old"}},
       {u"FOO"},
       kExitDone,
       {{kUser, u"FOO", RegType::String, u""}}},
      {"machine scope leaves the user's variable alone",
       {{kUser, u"X", RegType::String, u"user"}},
       {u"-U", u"-M", u"-S", u"X", u"machine"},
       kExitDone,
       {{kUser, u"X", RegType::String, u"user"}, {kMachine, u"X", RegType::String, u"machine"}}},
      {"a number is never overwritten by append",
       {{kUser, u"N", RegType::Dword, u""}},
       {u"-A", u"N", u"x"},
       kExitFailed,
       {{kUser, u"N", RegType::Dword, u""}}},
      {"nor by set",
       {{kUser, u"N", RegType::Dword, u""}},
       {u"-S", u"-E", u"N", u"x"},
       kExitFailed,
       {{kUser, u"N", RegType::Dword, u""}}},
      {"nor a list by remove",
       {{kMachine, u"L", RegType::MultiString, u"a"}},
       {u"-M", u"-R", u"L", u"a"},
       kExitFailed,
       {{kMachine, u"L", RegType::MultiString, u"a"}}},
  };
  for (const Case& c : cases) {
    // A fresh registry per case; the environment keys are recreated because the replacement starts
    // with none.
    registry_ = MemoryRegistry();
    registry_.CreateKey(kUser, kUserKey);
    registry_.CreateKey(kMachine, kMachineKey);
    broadcasts_ = 0;
    for (const Value& value : c.before) Store(value);
    EXPECT_EQ(Run(c.parameters), c.exitCode) << c.what;
    // A successful run must broadcast exactly once and a failed one never, so the change notice
    // matches what was written.
    EXPECT_EQ(broadcasts_, c.exitCode == kExitDone ? 1 : 0) << c.what;
    for (const Value& value : c.after) ExpectStored(value, c.what);
  }
}

TEST_F(CommandLineRun, LongValuesStayWhole) {
  const std::u16string path(30000, u'p');
  Store({kUser, u"Path", RegType::ExpandString, path});
  EXPECT_EQ(Run({u"-A", u"Path", u"C:\\x"}), kExitDone);
  ExpectStored({kUser, u"Path", RegType::ExpandString, path + u";C:\\x"}, "append");
  // Past what Windows can give a program: refused, the value as it was.
  EXPECT_EQ(Run({u"-A", u"Path", std::u16string(2762, u'q')}), kExitFailed);
  // After the first append the value holds 30000 + 5 = 30005 units. One separator plus 2762 units
  // makes 32768, which is refused. That refused run leaves the value unchanged, so this append
  // starts again from 30005, and one separator plus 2761 units makes the 32767 checked below.
  EXPECT_EQ(Run({u"-A", u"Path", std::u16string(2761, u'q')}), kExitDone);
  EXPECT_EQ(registry_.GetText(kUser, kUserKey, u"Path")->size(), 32767u);
}

// Deleting matches the name regardless of case and ignores the parameters after the name. It also
// succeeds with a broadcast when no such variable exists, which gives three broadcasts by the
// first check.
TEST_F(CommandLineRun, DeleteIsDoneWhenTheVariableIsGone) {
  Store({kUser, u"Gone", RegType::String, u"x"});
  Store({kUser, u"Also", RegType::ExpandString, u"%x%"});
  EXPECT_EQ(Run({u"-D", u"GONE", u"ignored", u"-E"}), kExitDone);
  ExpectAbsent(kUser, u"Gone", "delete");
  EXPECT_EQ(Run({u"-D", u"also"}), kExitDone);
  ExpectAbsent(kUser, u"Also", "delete an expandable one");
  EXPECT_EQ(Run({u"-D", u"NOSUCH"}), kExitDone);
  EXPECT_EQ(broadcasts_, 3);

  // Without full access to the machine key, deleting an existing value fails and keeps it, yet
  // deleting an absent name still succeeds; Store still writes after DenyOpen, as the check below
  // confirms.
  registry_.DenyOpen(kMachine, kMachineKey, RegAccess::Full);
  Store({kMachine, u"Kept", RegType::String, u"x"});
  EXPECT_EQ(Run({u"-M", u"-D", u"Kept"}), kExitFailed) << "no rights";
  ExpectStored({kMachine, u"Kept", RegType::String, u"x"}, "no rights");
  EXPECT_EQ(Run({u"-M", u"-D", u"NOSUCH"}), kExitDone) << "no rights, nothing to delete";

  Store({kUser, u"S", RegType::String, u"x"});
  registry_.FailWritesFrom(1);
  EXPECT_EQ(Run({u"-D", u"S"}), kExitFailed);
  ExpectStored({kUser, u"S", RegType::String, u"x"}, "the deletion fails");
  // Three broadcasts from the first part plus one from the absent machine-scope delete; the two
  // failed runs add none.
  EXPECT_EQ(broadcasts_, 4);
}

// A name with a value of any other type is no variable of ours: every
// operation ends with 1 and leaves the value and its neighbours as they were.
TEST_F(CommandLineRun, ValuesOfOtherTypesAreNeverTouched) {
  constexpr std::uint32_t kQword = 11;  // REG_QWORD
  // Every kind of non-text value, including REG_NONE both empty and holding text that reads like a
  // list of elements, so refusal must depend on the type, not the content.
  const Value others[] = {
      {kUser, u"N", RegType::Dword, u""},
      {kUser, u"Q", kQword, u"\x0001\x0002\x0003\x0004"},
      {kUser, u"L", RegType::MultiString, u"a\0b\0"},
      {kUser, u"B", RegType::Binary, u"\xBEEF"},
      {kUser, u"Z", RegType::None, u""},
      {kUser, u"Z2", RegType::None, u"x;y"},
  };
  // Every switch alone and in combinations, plus the empty list, which runs a name and value with
  // no switch at all.
  const std::vector<std::vector<std::u16string>> operations{
      {u"-D"}, {u"-S"}, {u"-S", u"-E"}, {u"-I"}, {u"-A"}, {u"-R"}, {u"-C"}, {u"-R", u"-C", u"-E"}, {},
  };
  // A text variable stored beside the foreign value must also come through unchanged.
  const Value neighbour{kUser, u"Path", RegType::String, u"C:\\a"};
  for (const Value& other : others) {
    for (const auto& switches : operations) {
      registry_ = MemoryRegistry();
      registry_.CreateKey(kUser, kUserKey);
      broadcasts_ = 0;
      Store(neighbour);
      Store(other);
      std::vector<std::u16string> parameters = switches;
      parameters.push_back(other.name);
      parameters.push_back(u"x");
      const std::string what = Narrow(other.name) + " with " + (switches.empty() ? "no switch" : Narrow(switches[0]));
      EXPECT_EQ(Run(parameters), kExitFailed) << what;
      ExpectStored(other, what);
      ExpectStored(neighbour, what);
      // No write reaches the registry at all, so the refusal is not a write of the old content.
      EXPECT_EQ(registry_.WriteCount(), 0u) << what;
      EXPECT_EQ(broadcasts_, 0) << what;
    }
  }
}

// Without a name every operation would change the key's unnamed default
// value; nothing is touched instead.
TEST_F(CommandLineRun, NoNameTouchesNothing) {
  // Each line carries switches but no name, including -E -M and -U alone, so the refusal does not
  // depend on which operation would have run.
  const std::vector<std::vector<std::u16string>> lines{
      {u"-S"}, {u"-E"}, {u"-A"}, {u"-I"}, {u"-R"}, {u"-C"}, {u"-D"}, {u"-M", u"-D"}, {u"-E", u"-M"}, {u"-U"},
  };
  for (const auto& line : lines) {
    registry_ = MemoryRegistry();
    registry_.CreateKey(kUser, kUserKey);
    registry_.CreateKey(kMachine, kMachineKey);
    broadcasts_ = 0;
    // The defaults sit under the empty name in both keys, one of each text type, so a run that
    // wrote a default value would show up in either scope.
    const Value defaults[] = {{kUser, u"", RegType::String, u"user default"},
                              {kMachine, u"", RegType::ExpandString, u"machine default"}};
    for (const Value& value : defaults) Store(value);
    const std::string what = Narrow(line.front()) + (line.size() > 1 ? " " + Narrow(line[1]) : "");
    EXPECT_EQ(Run(line), kExitFailed) << what;
    for (const Value& value : defaults) ExpectStored(value, what);
    EXPECT_EQ(registry_.WriteCount(), 0u) << what;
    EXPECT_EQ(broadcasts_, 0) << what;
  }
}

// A name Windows cannot carry in an environment block, or a value with a
// control character, is never written; deleting such a name mends the key.
TEST_F(CommandLineRun, NamesAndValuesWindowsWouldMisreadAreNeverWritten) {
  // Names holding or starting with =, values with a line break or another control character, and a
  // 16384-character name; each is refused in either scope, with no write and no broadcast.
  const std::vector<std::vector<std::u16string>> lines{
      {u"-S", u"test=", u"123"}, {u"-M", u"-S", u"test=", u"123"}, {u"-A", u"=C:", u"x"},
      {u"-S", u"X", u"a\r\nb"}, {u"-A", u"X", u"\x01"},        {u"-S", std::u16string(16384, u'N'), u"1"},
  };
  for (const auto& line : lines) {
    // The second-to-last parameter is the variable name in every line and labels the case.
    const std::string what = Narrow(line[line.size() - 2]);
    EXPECT_EQ(Run(line), kExitFailed) << what;
    EXPECT_EQ(registry_.WriteCount(), 0u) << what;
    EXPECT_EQ(broadcasts_, 0) << what;
  }
  // A name containing = that is already stored can still be deleted, so the refusal covers writing
  // such names, not removing them.
  Store({kUser, u"bad=", RegType::String, u"x"});
  EXPECT_EQ(Run({u"-D", u"bad="}), kExitDone);
  ExpectAbsent(kUser, u"bad=", "delete");
}

// Removing or cleaning up another element gives every element of the value
// back byte for byte, whatever quotes, blanks or empty elements it holds. The
// other elements stand in front, where an unclosed quote cannot swallow them.
TEST_F(CommandLineRun, OtherElementsSurviveRemoveAndCleanUp) {
  // ExactValues supplies stored texts with quotes, blanks and empty elements, together with the
  // elements each one splits into; each is checked on a fresh registry.
  for (const ExactValue& exact : ExactValues()) {
    const std::string what = Narrow(exact.value);
    registry_ = MemoryRegistry();
    registry_.CreateKey(kUser, kUserKey);
    Store({kUser, u"Path", RegType::ExpandString, u"C:\\first;C:\\Gone;" + exact.value});
    // The removal must match C:\Gone despite the different case and give the rest back exactly as
    // stored.
    EXPECT_EQ(Run({u"-R", u"Path", u"c:\\gone"}), kExitDone) << what;
    ExpectStored({kUser, u"Path", RegType::ExpandString, u"C:\\first;" + exact.value}, "remove in " + what);

    // Clean-up drops the empty elements and the repeated first one, nothing
    // else.
    std::u16string cleaned = u"c:\\First";
    for (const std::u16string& element : exact.elements) {
      if (!element.empty()) cleaned += u';' + element;
    }
    EXPECT_EQ(Run({u"-I", u"-C", u"Path", u"c:\\First"}), kExitDone) << what;
    ExpectStored({kUser, u"Path", RegType::ExpandString, cleaned}, "insert and clean-up on " + what);
  }
}

// -I and -A never put an element with an unclosed quote before others, nor
// append after a stored one: the next read would join them.
TEST_F(CommandLineRun, EnteredElementsNeverJoinTheirNeighbours) {
  // Path holds two plain elements, and Open ends with an element whose quote never closes. The
  // cases show that -I is refused when its own text leaves a quote open. -A is refused both when
  // its text does that and when the stored value ends in an open quote. -S writes an open quote
  // because nothing follows it, and quoted text containing a semicolon is accepted whole.
  struct Case {
    std::vector<std::u16string> line;
    std::optional<std::u16string> written;
  };
  const Case cases[] = {
      {{u"-I", u"Path", u"\"C:\\x"}, std::nullopt},
      {{u"-A", u"Path", u"\"C:\\x;C:\\y"}, std::nullopt},
      {{u"-A", u"Open", u"C:\\y"}, std::nullopt},
      {{u"-I", u"Open", u"C:\\y"}, u"C:\\y;C:\\b;\"C:\\x"},
      {{u"-A", u"Path", u"\"C:\\x;y\""}, u"C:\\b;C:\\a;\"C:\\x;y\""},
      {{u"-S", u"Path", u"\"C:\\x"}, u"\"C:\\x"},
  };
  for (const Case& c : cases) {
    registry_ = MemoryRegistry();
    registry_.CreateKey(kUser, kUserKey);
    Store({kUser, u"Path", RegType::String, u"C:\\b;C:\\a"});
    Store({kUser, u"Open", RegType::String, u"C:\\b;\"C:\\x"});
    const std::string what = Narrow(c.line[0]) + " " + Narrow(c.line[1]) + " " + Narrow(c.line[2]);
    // A case with no expected text must fail and write nothing.
    EXPECT_EQ(Run(c.line), c.written ? kExitDone : kExitFailed) << what;
    if (c.written) {
      ExpectStored({kUser, c.line[1], RegType::String, *c.written}, what);
    } else {
      EXPECT_EQ(registry_.WriteCount(), 0u) << what;
    }
  }
}

// Three ways to fail: writes that fail, a machine key that cannot be opened, and a registry with
// no environment key; each ends in kExitFailed.
TEST_F(CommandLineRun, FailsWithoutWritingOrBroadcasting) {
  Store({kUser, u"X", RegType::String, u"old"});
  registry_.FailWritesFrom(1);
  EXPECT_EQ(Run({u"-A", u"X", u"new"}), kExitFailed);
  ExpectStored({kUser, u"X", RegType::String, u"old"}, "write fails");

  registry_.ClearWriteFailures();
  registry_.DenyOpen(kMachine, kMachineKey, RegAccess::Full);
  EXPECT_EQ(Run({u"-M", u"-S", u"X", u"y"}), kExitFailed);
  ExpectAbsent(kMachine, u"X", "no rights");

  // A registry with no keys at all; the tool must fail rather than create the user key, and the
  // callback still counts into broadcasts_ so the final check covers all three failed runs.
  MemoryRegistry empty;
  EXPECT_EQ(RunCommandLine(ParseParameters({u"-S", u"X", u"y"}), empty, [this] { ++broadcasts_; }), kExitFailed);
  EXPECT_FALSE(empty.HasKey(kUser, kUserKey)) << "the key is never created";
  EXPECT_EQ(broadcasts_, 0);
}

}  // namespace
}  // namespace zelkora
