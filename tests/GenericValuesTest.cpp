/*
 * Checks, through a small GenericValues subclass, how settings are registered, parsed from text,
 * converted, printed and saved. Each test or case builds a fresh Store, so values changed by one
 * case never carry over to the next. File cases write their text to a temporary file and read it
 * back with ':' as the separator. Error reporting is checked by capturing stderr around a single
 * call; the capture must start just before that call and end right after it, before anything else
 * prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "GenericValues.h"

namespace {

// A store with one setting of each kind.
class Store : public GenericValues {
 public:
  // Passes a limit of 5 to the base class. Four settings are added here, which leaves exactly one
  // free slot for RegistrationLimits to fill before a sixth is refused. The name "Store" reappears
  // in the full-buffer message and in getClassName.
  Store() : GenericValues("Store", 5) {
    addSetting("x", &d);
    addSetting("n", &i);
    addSetting("flag", &b);
    addSetting("name", &str);
  }
  // These starting values are the expected results whenever a file line fails or is absent. For
  // example, d stays 9.5 when the line for x has no value.
  double d = 9.5;
  int i = 3;
  bool b = false;
  // Eight bytes hold at most seven characters plus the terminator, so ValueConversions expects
  // "abcdefgh" to be refused and "abcdefg" to be accepted.
  char str[8] = "abc";
};

// The stream is closed when the function returns, so the text is flushed before readValues opens
// the path. Every case reuses one file name, so each case overwrites the previous file.
std::string tempFile(const char *strName, const std::string &strText) {
  std::string strPath = testing::TempDir() + strName;
  std::ofstream out(strPath);
  out << strText;
  return strPath;
}

}  // namespace

TEST(GenericValuesTest, SettingsFileLines) {
  struct Case {
    const char *strText;  // the file
    bool bOk;
    double d;
    int i;
    bool b;
    const char *strErr;  // expected inside the error stream, "" for nothing
  };
  // 300 characters exceed the 255 limit. The expected error says the long line is skipped, and the
  // following "n : 6" must still be read, giving i = 6.
  const std::string strLong = std::string(300, 'y') + "\nn : 6\n";
  const Case cases[] = {
      {"# x : 1\n\n # n : 4\nx : 2.5\n", true, 2.5, 3, false, ""},  // comment forms skipped
      {"x : 1 # y\n", true, 1, 3, false, ""},            // "#" after a value is no comment
      {"x:7\nn 12\nflag : 1\n", true, 7, 12, true, ""},  // with and without separator or blanks
      {"n : 4\r\n", true, 9.5, 4, false, ""},            // a carriage return ends a line too
      {"x : 1\nn : 8", true, 1, 8, false, ""},           // no line end after the last number
      {"x : 1\nn : 2\n\n# c\nspeed : 4\nflag : on\n", false, 1, 2, true,
       "linenr 5,  error in 'speed   4'"},  // unknown name: reported with its line, rest applied
      {"x\nn : 5\n", false, 9.5, 5, false, "linenr 1,  error in 'x'"},  // no value
      {strLong.c_str(), false, 9.5, 6, false,
       "linenr 1,  line longer than 255 characters"},  // over-long line skipped, rest read
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strText);
    Store store;
    std::string strPath = tempFile("gv_lines.conf", c.strText);
    // Capture starts after the file is written, so only messages printed by the read are compared.
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.readValues(strPath.c_str(), ":"), c.bOk);
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ(store.d, c.d);
    EXPECT_EQ(store.i, c.i);
    EXPECT_EQ(store.b, c.b);
    // An empty expectation demands no output at all. Otherwise only a substring must appear, so
    // any prefix before it is not checked.
    if (c.strErr[0] == '\0') {
      EXPECT_EQ(strErr, "");
    } else {
      EXPECT_NE(strErr.find(c.strErr), std::string::npos) << strErr;
    }
  }
}

TEST(GenericValuesTest, BooleanTexts) {
  struct Case {
    const char *strValue;
    bool b;
  };
  // Case is ignored ("Yes", "ON"), and any number other than 0 counts as true ("7"). Text not
  // matched whole, such as "onx", the empty string or a null pointer, gives false.
  const Case cases[] = {{"Yes", true}, {"ON", true},   {"true", true},  {"1", true},
                        {"7", true},   {"no", false},  {"0", false},    {"false", false},
                        {"", false},   {"onx", false}, {nullptr, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.strValue != nullptr ? c.strValue : "(null)");
    Store store;
    // Starting from the opposite value proves that setValue really wrote b, even in the cases that
    // expect false.
    store.b = !c.b;
    // setValue returns true even for null or unrecognised text, so the return value does not
    // signal a failed boolean parse.
    EXPECT_TRUE(store.setValue("flag", c.strValue));
    EXPECT_EQ(store.b, c.b);
  }
}

TEST(GenericValuesTest, ValueConversions) {
  Store store;
  // Conversion stops at the first character that cannot belong to the number, so "0.25abc" gives
  // 0.25.
  EXPECT_TRUE(store.setValue("x", "0.25abc"));
  EXPECT_DOUBLE_EQ(store.d, 0.25);
  EXPECT_TRUE(store.setValue("n", "99999999999999"));  // saturates instead of overflowing
  EXPECT_EQ(store.i, 2147483647);
  EXPECT_TRUE(store.setValue("n", "-42"));
  EXPECT_EQ(store.i, -42);
  EXPECT_FALSE(store.setValue("X", "1"));  // names are case-sensitive
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.setValue("name", "abcdefgh"));  // does not fit char[8]: refused whole
  EXPECT_NE(testing::internal::GetCapturedStderr().find("longer than 7"), std::string::npos);
  EXPECT_STREQ(store.str, "abc");
  EXPECT_TRUE(store.setValue("name", "abcdefg"));
  EXPECT_STREQ(store.str, "abcdefg");

  // The default getValue fills a MAX_VALUE_TEXT buffer. Doubles come back in fixed notation with
  // six decimals, booleans as 0 or 1, and unknown names as an empty string.
  char strBuf[GenericValues::MAX_VALUE_TEXT];
  EXPECT_STREQ(store.getValue("x", strBuf), "0.250000");
  EXPECT_STREQ(store.getValue("n", strBuf), "-42");
  EXPECT_STREQ(store.getValue("flag", strBuf), "0");
  EXPECT_STREQ(store.getValue("name", strBuf), "abcdefg");
  EXPECT_STREQ(store.getValue("unknown", strBuf), "");
  store.setValue("x", "1e300");  // "%f" of a huge double stays inside the buffer
  // 1e300 in fixed notation runs to hundreds of digits, so only the leading four characters are
  // compared.
  EXPECT_EQ(std::string(store.getValue("x", strBuf)).substr(0, 4), "1000");
  char strSmall[4];
  // With the size overload and 4 bytes, the seven-character name is cut to three characters plus
  // the terminator.
  EXPECT_STREQ(store.getValue("name", strSmall, sizeof(strSmall)), "abc");
}

TEST(GenericValuesTest, MissingFileChangesNothing) {
  Store store;
  testing::internal::CaptureStderr();
  // A missing file returns false with its path in the message, and the settings keep their
  // starting values.
  EXPECT_FALSE(store.readValues("/nonexistent/dir/store.conf", ":"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "(GenericValues::readValues) Could not open file '/nonexistent/dir/store.conf'\n");
  EXPECT_DOUBLE_EQ(store.d, 9.5);
  EXPECT_EQ(store.i, 3);
  testing::internal::CaptureStderr();
  // A folder path is expected to produce the read-failure message rather than the open-failure
  // one.
  EXPECT_FALSE(store.readValues(testing::TempDir().c_str(), ":"));  // a folder
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not read file"), std::string::npos);
}

TEST(GenericValuesTest, RegistrationLimits) {
  Store store;
  int iOther = 0;
  testing::internal::CaptureStderr();
  // Registering an existing name fails even with a different pointer type. The next lines confirm
  // that "x" still writes the double.
  EXPECT_FALSE(store.addSetting("x", &iOther));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Setting 'x' already installed.\n");
  store.setValue("x", "4");
  EXPECT_DOUBLE_EQ(store.d, 4);  // the first entry stays
  // "fifth" takes the last slot the limit of 5 allows. "sixth" is then refused with a message
  // naming the class "Store".
  EXPECT_TRUE(store.addSetting("fifth", &iOther));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.addSetting("sixth", &iOther));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "GenericValues::addSetting buffer for Store is full (cannot add 'sixth')\n");
  // The total counts the five accepted entries only.
  EXPECT_EQ(store.getValuesTotal(), 5);
  EXPECT_STREQ(store.getClassName(), "Store");
}

TEST(GenericValuesTest, ShowSaveAndReadBack) {
  Store store;
  store.setValue("x", "0.125");
  store.setValue("flag", "yes");
  std::ostringstream os;
  // Each setting is written as name, separator and value on its own line, in registration order.
  // Booleans appear as "true" and doubles without trailing zeros.
  store.show(os, " : ");
  EXPECT_EQ(os.str(), "x : 0.125\nn : 3\nflag : true\nname : abc\n");

  std::string strPath = testing::TempDir() + "gv_saved.conf";
  // ASSERT stops the test here, because everything below depends on the saved file.
  ASSERT_TRUE(store.saveValues(strPath.c_str(), ":"));
  Store copy;
  EXPECT_TRUE(copy.readValues(strPath.c_str(), ":"));
  EXPECT_DOUBLE_EQ(copy.d, 0.125);
  EXPECT_TRUE(copy.b);
  // The third argument appends, so four lines written twice give eight.
  EXPECT_TRUE(store.saveValues(strPath.c_str(), ":", true));  // appending doubles the lines
  std::ifstream in(strPath);
  int iLines = 0;
  for (std::string strLine; std::getline(in, strLine);) iLines++;
  EXPECT_EQ(iLines, 8);

  testing::internal::CaptureStderr();
  // Unlike readValues, the save failure message carries no class prefix.
  EXPECT_FALSE(store.saveValues("/nonexistent/dir/out.conf", ":"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not open file '/nonexistent/dir/out.conf'\n");
}
