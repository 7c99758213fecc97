// The host's registry file: its records, its text, and its reading as hostile input.
#include "platform/framework/registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/error_of.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ErrorOf;

constexpr GUID kClass = MakeGuid("{E0B3F4AB-2A5F-4804-9698-E03A3F743517}");
constexpr GUID kOtherClass = MakeGuid("{00000000-1111-2222-3333-444444444444}");
// The braced text of this identifier is spelled out again in the typelib line that TextRoundTrips
// looks for, so the two must change together.
constexpr GUID kLib = MakeGuid("{46622929-277F-4E23-881F-E11A616AE755}");
constexpr GUID kInterface = MakeGuid("{6703193B-ABD7-4083-B632-5C1FF795217B}");

// The two classes share one library identifier, and kOtherClass sits in both categories while
// kClass sits in one. The removal test depends on that: taking kOtherClass away must leave one
// category with kClass and the other empty. The space in the path and the Cyrillic category name
// make the round trip cover more than plain ASCII words.
RegistryData Sample() {
  RegistryData data;
  data.SetClass({kClass, "ClsGrafuna", kLib, "/opt/lib/libgrafuna command.so"});
  data.SetClass({kOtherClass, "Other", kLib, "/opt/lib/libother.so"});
  data.SetTypeLib({kLib, 1, 0, "Grafuna_v9_4", "/opt/lib/libgrafuna command.so"});
  data.SetInterface({kInterface, "_ClsGrafuna", kLib});
  data.AddToCategory("Sorvelsoft", kClass);
  data.AddToCategory("Sorvelsoft", kOtherClass);
  data.AddToCategory("Другие", kOtherClass);
  return data;
}

// Binary mode keeps the bytes as they are on disk, so the result can be compared with Format(). A
// file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, destroyed at the end of the statement, so the text is flushed and the
// file closed before the caller goes on. Earlier content is replaced.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(RegistryDataTest, TextRoundTrips) {
  const RegistryData data = Sample();
  const std::string text = data.Format();
  EXPECT_EQ(text.substr(0, text.find('\n')), "Grafuna registry 1");
  // A type library's major and minor numbers, 1 and 0 in the sample, are written as the one field
  // 1.0. Tabs separate the fields, so the space in the path needs no quoting.
  EXPECT_NE(
      text.find("typelib\t{46622929-277F-4E23-881F-E11A616AE755}\t1.0\tGrafuna_v9_4\t/opt/lib/"
                "libgrafuna command.so\n"),
      std::string::npos)
      << text;
  EXPECT_EQ(RegistryData::Parse(text, "sample"), data);
  // A registry without records still formats to text that can be read back, whereas text of no
  // length at all is refused as damaged.
  EXPECT_EQ(RegistryData::Parse(RegistryData().Format(), "empty"), RegistryData());
}

TEST(RegistryDataTest, SettingAgainReplacesAndRemovingAClassLeavesItsCategories) {
  RegistryData data = Sample();
  data.SetClass({kClass, "ClsGrafuna", kLib, "/new/path.so"});
  // kClass is already in this category, so adding it again must not list it twice.
  data.AddToCategory("Sorvelsoft", kClass);
  ASSERT_EQ(data.Classes().size(), 2u);
  EXPECT_EQ(data.FindClass(kClass)->library, "/new/path.so");
  // Members are expected in the order they were added, not sorted by identifier: kClass begins
  // with E0 and still stands before the class that begins with 00.
  EXPECT_EQ(data.ClassesInCategory("Sorvelsoft"), (std::vector<CLSID>{kClass, kOtherClass}));

  // The result tells whether there was a class to remove, so the second call gives false.
  EXPECT_TRUE(data.RemoveClass(kOtherClass));
  EXPECT_FALSE(data.RemoveClass(kOtherClass));
  EXPECT_EQ(data.ClassesInCategory("Sorvelsoft"), std::vector<CLSID>{kClass});
  EXPECT_TRUE(data.ClassesInCategory("Другие").empty());
  EXPECT_EQ(data.FindClass(kOtherClass), nullptr);
}

TEST(RegistryDataTest, FieldsThatCannotBeWrittenAreRefused) {
  RegistryData data;
  // A tab ends a field and a line break ends a record, so text holding either could not be read
  // back as one field. Empty text is refused as well, and the reader has a matching refusal for an
  // empty field.
  for (const char* bad : {"", "a\tb", "line\nbreak", "cr\r"}) {
    EXPECT_EQ(ErrorOf([&] {
                data.SetClass({kClass, "ClsGrafuna", kLib, bad});
              }),
              kErrInvalidCall)
        << bad;
    EXPECT_EQ(ErrorOf([&] { data.AddToCategory(bad, kClass); }), kErrInvalidCall) << bad;
  }
  // A refused call must leave nothing behind, neither the class nor a category without members.
  EXPECT_TRUE(data.Classes().empty());
  EXPECT_TRUE(data.Categories().empty());
}

TEST(RegistryDataTest, DamagedTextGivesAClearErrorWithItsLine) {
  const std::string head = "Grafuna registry 1\n";
  const std::string cls =
      "class\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\tClsGrafuna\t{46622929-277F-4E23-881F-"
      "E11A616AE755}\t/lib.so\n";
  // Each case pairs a text with a fragment its error must contain. The text that starts with GRFS
  // is built from a C string, so it ends before the zero byte and holds five characters. In the
  // category line ending in a carriage return and a line feed, the carriage return stays in the
  // last field and spoils the identifier. The two cases that add 1 to a limit are the smallest
  // that exceed it.
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {"", "empty"},
      {"Grafuna registry 2\n", "line 1: not a registry file of this version"},
      {"GRFS\x01\x00", "line 1"},
      {head + "class\t{E0B3F4AB}\tx\t{46622929-277F-4E23-881F-E11A616AE755}\t/lib.so\n",
       "line 2: not an identifier"},
      {head + "class\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\tx\n", "line 2: a class record has 5"},
      {head + cls + cls, "line 3: registered twice"},
      {head + cls.substr(0, cls.size() - 1), "line 2: the last line is cut off"},
      {head + "\n", "line 2: an unknown record"},
      {head + "service\tx\n", "line 2: an unknown record 'service'"},
      {head + "category\tSorvelsoft\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\r\n",
       "line 2: not an identifier"},
      {head + "category\t\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\n", "line 2: an empty field"},
      {head + "category\t\xC3\x28\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\n",
       "line 2: text that is not UTF-8"},
      {head + "typelib\t{46622929-277F-4E23-881F-E11A616AE755}\t1.x\tName\t/lib.so\n",
       "line 2: not a version"},
      {head + "typelib\t{46622929-277F-4E23-881F-E11A616AE755}\t99999.0\tName\t/lib.so\n",
       "line 2: not a version"},
      {head + std::string(RegistryData::kMaxLineLength + 1, 'x') + "\n", "line 2: a line too long"},
      {std::string(RegistryData::kMaxFileSize + 1, '\n'), "larger than the registry can be"},
  };
  for (const auto& c : cases) {
    try {
      RegistryData::Parse(c.text, "reg.txt");
      // This records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "read: " << c.says;
    } catch (const Error& e) {
      // All kinds of damage share one error number, so only the description tells them apart. The
      // name passed to Parse appears in it.
      EXPECT_EQ(e.Number(), kErrBadFileFormat);
      EXPECT_NE(e.Description().find("The registry file 'reg.txt' is damaged"), std::string::npos);
      EXPECT_NE(e.Description().find(c.says), std::string::npos) << e.Description();
    }
  }
}

TEST(RegistryDataTest, TooManyRecordsAreRefused) {
  std::string text = "Grafuna registry 1\n";
  // Counting up to and including the limit gives one record more than is allowed. The category
  // names differ, c0, c1 and so on, so that no line merely repeats another.
  for (size_t i = 0; i <= RegistryData::kMaxRecords; ++i)
    text += "category\tc" + std::to_string(i) + "\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\n";
  EXPECT_EQ(ErrorOf([&] { RegistryData::Parse(text, "many"); }), kErrBadFileFormat);
}

// Gives each test a folder of its own and points the process-wide Registry at a file in it that
// does not exist yet. Process id and test name form the folder's name, which keeps parallel runs
// apart.
class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("registry_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an interrupted run with the same process id would otherwise bring in old
    // files and upset the file count below.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = folder_ / "registry.txt";
    Registry::SetPath(path_.string());
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_, path_;
};

TEST_F(RegistryFileTest, AMissingFileIsEmptyAndAWrittenOneReadsBack) {
  EXPECT_EQ(Registry::Read(), RegistryData());
  Registry::Write(Sample());
  EXPECT_EQ(Read(path_), Sample().Format());
  EXPECT_EQ(Registry::Read(), Sample());
  // Edit reads the file, applies the change and writes the result back, so one of the sample's two
  // classes remains.
  Registry::Edit([](RegistryData& d) { d.RemoveClass(kClass); });
  EXPECT_EQ(Registry::Read().Classes().size(), 1u);
  // Written through a temporary file beside it, which does not stay.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(RegistryFileTest, ADamagedFileIsNotOverwrittenByAnEdit) {
  WriteText(path_, "Grafuna registry 1\nclass\tbroken\n");
  // The callback changes nothing, so the error can only come from reading the file, which happens
  // before anything is written.
  EXPECT_EQ(ErrorOf([] { Registry::Edit([](RegistryData&) {}); }), kErrBadFileFormat);
  EXPECT_EQ(Read(path_), "Grafuna registry 1\nclass\tbroken\n");
}

TEST_F(RegistryFileTest, FilesThatAreNoRegistryAreRefused) {
  // A folder standing where the file should be is a file error, not a format error.
  fs::create_directories(path_);
  EXPECT_EQ(ErrorOf([] { Registry::Read(); }), kErrFileIo) << "a folder";
  fs::remove(path_);
  WriteText(path_, "");
  // Growing the empty file to one byte over the limit makes it too large without the test having
  // to build that much text.
  fs::resize_file(path_, RegistryData::kMaxFileSize + 1);
  EXPECT_EQ(ErrorOf([] { Registry::Read(); }), kErrBadFileFormat) << "too large";
}

}  // namespace
}  // namespace platform
