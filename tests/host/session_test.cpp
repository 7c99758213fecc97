// The host session's outputs: names made from data stay in the output folder, an output that
// cannot be written is said so without stopping the others, and a file left from before is
// never taken for one written.
#include "host/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/console_services.h"
#include "host/outputs.h"
#include "platform/system/persist.h"

namespace {

namespace fs = std::filesystem;

TEST(SafeFileName, KeepsOnlyTheLastPartOfAName) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"towns.lyr", "towns.lyr"},
      {"../../x_map.png", "x_map.png"},
      {"/abs/x.lyr", "x.lyr"},
      {"C:\\maps\\x.lyr", "x.lyr"},
      {"a/..\\b/../x.svg", "x.svg"},
      {"", "untitled"},
      {".", "untitled"},
      {"..", "untitled"},
      {"x/..", "untitled"},
      {"...lyr", "...lyr"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::SafeFileName(c.name), c.safe) << c.name;
}

class HostOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("host_session_test_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
  }
  void TearDown() override {
    fs::remove_all(root_);
    fs::remove(root_.string() + ".registry.txt");
  }

  // A point dataset of three towns whose layer has the given name.
  std::string Towns(const std::string& layerName) const {
    const std::string path = (root_ / "data" / "towns.geojson").string();
    std::ofstream(path) << R"({"type": "FeatureCollection", "name": ")" << layerName << R"(",
"features": [
{"type": "Feature", "properties": {"NAME": "Zarinka", "A": 3, "B": 5},
 "geometry": {"type": "Point", "coordinates": [1000, 2000]}},
{"type": "Feature", "properties": {"NAME": "Halheim", "A": 7, "B": 1},
 "geometry": {"type": "Point", "coordinates": [9000, 5000]}},
{"type": "Feature", "properties": {"NAME": "Dalino", "A": 2, "B": 8},
 "geometry": {"type": "Point", "coordinates": [4000, 9000]}}]})";
    return path;
  }
  host::Options Session(const std::string& layerName) const {
    host::Options o;
    o.data = Towns(layerName);
    o.out = (root_ / "a" / "b" / "out").string();
    o.registry = root_.string() + ".registry.txt";
    o.fields = {"A", "B"};
    o.width = 200;
    o.height = 150;
    return o;
  }
  // Every file below the test's folder but the dataset, relative to the output folder.
  std::vector<std::string> FilesWritten(const host::Options& o) const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.is_regular_file() && entry.path().parent_path() != root_ / "data")
        files.push_back(fs::relative(entry.path(), o.out).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }
  fs::path root_;
};

TEST_F(HostOutputTest, NamesFromTheLayerStayInTheOutputFolder) {
  for (const std::string& name : {std::string("../../x"), (root_ / "x").string()}) {
    fs::remove_all(root_ / "a");
    const host::Options o = Session(name);
    std::ostringstream out;
    EXPECT_EQ(host::RunSession(o, out), 0) << name << "\n" << out.str();
    // Beside the layer's files, the command's button picture; the host's registry is apart.
    EXPECT_EQ(FilesWritten(o), (std::vector<std::string>{"Sorvelsoft_Plotvik_button.png", "x.lyr",
                                                         "x_map.png", "x_map.svg"}))
        << name << "\n"
        << out.str();
  }
}

TEST_F(HostOutputTest, AnOutputThatCannotBeWrittenIsSaidAndTheOthersAreWritten) {
  const host::Options o = Session("towns");
  // A folder stands where the picture and the layer file go.
  for (const char* name : {"towns_map.png", "towns.lyr"}) {
    fs::create_directories(fs::path(o.out) / name);
    std::ofstream(fs::path(o.out) / name / "keep") << "kept";
  }
  std::ostringstream out;
  EXPECT_EQ(host::RunSession(o, out), 1) << out.str();
  const std::string text = out.str();
  const std::string png = (fs::path(o.out) / "towns_map.png").string();
  const std::string lyr = (fs::path(o.out) / "towns.lyr").string();
  EXPECT_NE(text.find("FAILED: cannot write " + png + ": "), std::string::npos) << text;
  EXPECT_NE(text.find("FAILED: " + lyr + " was not written"), std::string::npos) << text;
  EXPECT_EQ(text.find("wrote " + png), std::string::npos) << text;
  EXPECT_EQ(text.find("wrote " + lyr), std::string::npos) << text;
  EXPECT_NE(text.find("wrote " + (fs::path(o.out) / "towns_map.svg").string()), std::string::npos)
      << text;
}

// A step that fails leaves the old file whole (writes are atomic): it is not the step's.
TEST_F(HostOutputTest, AFileLeftFromBeforeIsNotWritten) {
  const std::string path = (root_ / "old.png").string();
  host::OutputCheck missing(path);
  EXPECT_FALSE(missing.Written());
  platform::WriteFileAtomically(path, {1, 2, 3});
  EXPECT_TRUE(missing.Written());

  host::OutputCheck old(path);
  EXPECT_FALSE(old.Written());  // the step wrote nothing
  platform::WriteFileAtomically(path, {1, 2, 3});
  EXPECT_TRUE(old.Written());  // the same bytes, but a new file

  host::OutputCheck gone(path);
  fs::remove(path);
  EXPECT_FALSE(gone.Written());
}

}  // namespace
