#pragma once
// Values that are easy to get wrong when split into elements and joined
// again: quotes in the middle, at the end and unbalanced, empty elements,
// blanks. Each with the elements it splits into; joining gives it back.
#include <string>
#include <vector>

namespace zelkora {

struct ExactValue {
  std::u16string value;
  std::vector<std::u16string> elements;
};

inline const std::vector<ExactValue>& ExactValues() {
  static const std::vector<ExactValue> values{
      {u"\"C:\\Program Files\"\\bin;C:\\x", {u"\"C:\\Program Files\"\\bin", u"C:\\x"}},
      {u"\"quoted\"tail", {u"\"quoted\"tail"}},
      {u"C:\\a;\"C:\\b;c\";d", {u"C:\\a", u"\"C:\\b;c\"", u"d"}},
      {u"C:\\Pro\"gram;Files\"\\x;y", {u"C:\\Pro\"gram;Files\"\\x", u"y"}},
      {u"\"a\"b\"c;d\";e", {u"\"a\"b\"c;d\"", u"e"}},
      {u"a\"\"b;c", {u"a\"\"b", u"c"}},
      {u"C:\\x\";y", {u"C:\\x\";y"}},  // a quote at the end of an element runs on to the end
      {u"x;C:\\x\"", {u"x", u"C:\\x\""}},
      {u"x;\"a;b", {u"x", u"\"a;b"}},
      {u"\"", {u"\""}},
      {u"\"\";\"\"\"\"", {u"\"\"", u"\"\"\"\""}},
      {u"", {u""}},
      {u";", {u"", u""}},
      {u";;", {u"", u"", u""}},
      {u"a;;b", {u"a", u"", u"b"}},
      {u"a;", {u"a", u""}},
      {u";a", {u"", u"a"}},
      {u" a ; b ", {u" a ", u" b "}},
      {u"\" a ; b \" ;\t", {u"\" a ; b \" ", u"\t"}},
      {u"%SystemRoot%\\system32;\"%ProgramFiles%\"\\Zelkora", {u"%SystemRoot%\\system32", u"\"%ProgramFiles%\"\\Zelkora"}},
  };
  return values;
}

}  // namespace zelkora
