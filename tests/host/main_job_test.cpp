// The host program's main job as the README runs it: the sample session played through the
// command's button and the main dialog into a temporary folder, and what it wrote read back:
// the report's chart count against the towns, the chart layer file, the map picture probed for
// each town's bars beside it, and the dialog's pictures probed for its controls in both
// languages. Then sessions that must fail, each stopping the program with its line and why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/grafuna_design.h"
#include "platform/carto/map.h"
#include "platform/carto/ogr_layer.h"
#include "tests/host/png_file.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using host_test::kWhite;
using host_test::PngFile;

const fs::path kSamples = GRAFUNA_SAMPLES;

// The bar colours the sample session gives the fields, in their order.
constexpr uint32_t kFieldColours[] = {0xD73027, 0x4575B4, 0x66BD63, 0xFDAE61, 0x9970AB};

// The program's exit status (-1 when it did not exit) and what it printed.
struct HostRun {
  int status = -1;
  std::string report;
};

std::string Quoted(const fs::path& path) {
  const std::string text = path.string();
  EXPECT_EQ(text.find('\''), std::string::npos) << text;
  return "'" + text + "'";
}

// The host's registry file is the test's own, beside the output folder, unless another is
// given (empty: none, the host takes the user's).
HostRun RunHost(const fs::path& session, const fs::path& out,
                std::optional<fs::path> registry = std::nullopt) {
  const fs::path report = out.string() + ".report";
  if (!registry) registry = out.string() + ".registry.txt";
  const std::string command = Quoted(GRAFUNA_HOST) + " --session " + Quoted(session) + " --out " +
                              Quoted(out) +
                              (registry->empty() ? "" : " --registry " + Quoted(*registry)) +
                              " > " + Quoted(report) + " 2>&1";
  const int status = std::system(command.c_str());
  HostRun run;
  if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream in(report);
  std::ostringstream text;
  text << in.rdbuf();
  run.report = text.str();
  return run;
}

// A folder of the test's own below the temporary folder, gone after it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() / ("grafuna_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The map view the report says the pictures were drawn in.
struct MapView {
  int width = 0, height = 0;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  // The pixel of a map position.
  void Pixel(double x, double y, int& px, int& py) const {
    px = static_cast<int>((x - xmin) / (xmax - xmin) * width);
    py = static_cast<int>((ymax - y) / (ymax - ymin) * height);
  }
};

// A box of pixels, the right and bottom edges outside.
struct Box {
  int x0, y0, x1, y1;
  bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// How many pixels of the box have the colour.
int Count(const PngFile& p, const Box& b, uint32_t rgb) {
  int n = 0;
  for (int y = std::max(0, b.y0); y < std::min(p.Height(), b.y1); ++y)
    for (int x = std::max(0, b.x0); x < std::min(p.Width(), b.x1); ++x) n += p.Pixel(x, y) == rgb;
  return n;
}

// The control's box on a picture of the main dialog, from its design: its place in its
// container's, down to the form.
Box DialogPlace(const std::string& name, int16_t index = -1) {
  const auto& design = frmGrafuna_ListView::frmGrafunaDesign();
  const auto find = [&](const std::string& n, int16_t i) -> const ControlDesign& {
    for (const auto& c : design.controls)
      if (c.name == n && c.index == i) return c;
    ADD_FAILURE() << "no control " << n << " in the design";
    return design.controls.front();
  };
  const ControlDesign& control = find(name, index);
  int32_t left = control.at.left, top = control.at.top;
  for (const ControlDesign* c = &control; !c->container.empty();) {
    c = &find(c->container, -1);
    left += c->at.left, top += c->at.top;
  }
  return {left / kTwipsPerPixel, top / kTwipsPerPixel, (left + control.at.width) / kTwipsPerPixel,
          (top + control.at.height) / kTwipsPerPixel};
}

// The sample job, played once for the suite.
class MainJobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder("main_job");
    run_ = new HostRun(RunHost(kSamples / "main_job.session", Out()));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete folder_;
  }
  static fs::path Out() { return folder_->Path() / "out"; }
  static const HostRun& Run() { return *run_; }

  // The number after the text, on the report's line that begins with it; -1 without one.
  static int ReportNumber(const std::string& prefix) {
    std::istringstream lines(Run().report);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(prefix, 0) == 0) return std::atoi(line.c_str() + prefix.size());
    return -1;
  }
  static MapView View() {
    static const std::regex line(
        R"(map view: (\d+) x (\d+) pixels .*, showing (\S+) (\S+) (\S+) (\S+))");
    std::smatch m;
    MapView v;
    if (!std::regex_search(Run().report, m, line)) {
      ADD_FAILURE() << "no map view in the report";
      return v;
    }
    v.width = std::stoi(m[1]), v.height = std::stoi(m[2]);
    v.xmin = std::stod(m[3]), v.ymin = std::stod(m[4]);
    v.xmax = std::stod(m[5]), v.ymax = std::stod(m[6]);
    return v;
  }
  // The towns' points.
  static std::vector<std::pair<double, double>> Towns() {
    const OgrPointLayer data = OpenOgrPointLayer((kSamples / "towns.geojson").string());
    std::vector<std::pair<double, double>> towns;
    auto cursor = data.layer->GetFeatureClass()->Search(nullptr, false);
    while (Ref<Feature> f = cursor->NextFeature()) {
      const auto point = Cast<Point>(f->Shape());
      towns.emplace_back(point->X(), point->Y());
    }
    return towns;
  }

 private:
  static TempFolder* folder_;
  static HostRun* run_;
};

TempFolder* MainJobTest::folder_ = nullptr;
HostRun* MainJobTest::run_ = nullptr;

TEST_F(MainJobTest, PlaysThroughAndReportsAChartPerTown) {
  ASSERT_EQ(Run().status, 0) << Run().report;
  EXPECT_EQ(Run().report.find("FAILED"), std::string::npos) << Run().report;
  // The one message shown is the inspection's box of the chart's data, which it expects.
  const size_t shown = Run().report.find("  shown: ");
  const std::string inspection = "  shown: LayerName = towns\r\n#Vmax# = 11.4";
  EXPECT_EQ(Run().report.substr(shown, inspection.size()), inspection) << Run().report;
  EXPECT_EQ(Run().report.find("  shown: ", shown + 1), std::string::npos) << Run().report;
  EXPECT_NE(Run().report.find("\ndone\n"), std::string::npos) << Run().report;
  // The button is shown before the map has a layer, and clicked once it has.
  EXPECT_NE(Run().report.find("caption \"Plotvik_4(eng)\", tool tip \"Plotvik on GraphicsLayer\", "
                              "disabled"),
            std::string::npos);
  EXPECT_EQ(ReportNumber("sub-layer \"towns_charts\": "), static_cast<int>(Towns().size()));
  EXPECT_EQ(Towns().size(), 40u);
}

TEST_F(MainJobTest, TheChartLayerFileHoldsTheChartFields) {
  ASSERT_EQ(Run().status, 0) << Run().report;
  LayerFile file;
  file.Open((Out() / "towns.lyr").string());
  const auto layer = As<IGeoFeatureLayer>(file.Layer());
  ASSERT_TRUE(layer);
  const auto renderer = As<ChartRenderer>(layer->Renderer());
  ASSERT_TRUE(renderer);
  std::vector<std::string> fields;
  for (int32_t i = 0; i < renderer->FieldCount(); ++i) fields.push_back(renderer->Field(i));
  EXPECT_EQ(fields,
            (std::vector<std::string>{"POP_K", "SCHOOLS", "HOSPITALS", "PARKS", "LIBRARIES"}));
}

TEST_F(MainJobTest, TheMapShowsEveryTownsBarsBesideItAndNowhereElse) {
  ASSERT_EQ(Run().status, 0) << Run().report;
  const PngFile map(Out() / "towns_map.png");
  ASSERT_TRUE(map.Ok());
  const MapView view = View();
  ASSERT_EQ(map.Width(), view.width);
  ASSERT_EQ(map.Height(), view.height);
  // A chart of five bars of 10 points (67 pixels) stands right of its town, upwards from it:
  // 95, the largest value, is 95 / 3 mm high (120 pixels at the reference scale).
  std::vector<Box> charts;
  for (const auto& [x, y] : Towns()) {
    int px = 0, py = 0;
    view.Pixel(x, y, px, py);
    charts.push_back({px - 4, py - 125, px + 75, py + 4});
    SCOPED_TRACE("the town at pixel " + std::to_string(px) + ", " + std::to_string(py));
    EXPECT_GT(Count(map, charts.back(), kFieldColours[0]), 0);
  }
  // Every pixel of the first field's colour belongs to a town's chart.
  int stray = 0;
  for (int y = 0; y < map.Height(); ++y)
    for (int x = 0; x < map.Width(); ++x) {
      if (map.Pixel(x, y) != kFieldColours[0]) continue;
      bool inChart = false;
      for (const Box& b : charts) inChart = inChart || b.Holds(x, y);
      stray += !inChart;
    }
  EXPECT_EQ(stray, 0);
  // Each field has its bars.
  for (uint32_t colour : kFieldColours)
    EXPECT_GT(Count(map, {0, 0, map.Width(), map.Height()}, colour), 100) << std::hex << colour;
}

TEST_F(MainJobTest, ThePageLayoutShowsTheLegendOfTheChartFields) {
  ASSERT_EQ(Run().status, 0) << Run().report;
  const PngFile layout(Out() / "towns_layout.png");
  ASSERT_TRUE(layout.Ok());
  for (uint32_t colour : kFieldColours)
    EXPECT_GT(Count(layout, {0, 0, layout.Width(), layout.Height()}, colour), 100)
        << std::hex << colour;
}

// The A4 page at 96 dots per inch: the map's frame 1 cm inside its edges holds the map about
// the view's centre at the view's scale, the towns' charts where the map has them; the legend
// starts at the page's centre, over the map.
TEST_F(MainJobTest, ThePageLayoutFramesTheMapsChartsWithTheLegendOverThem) {
  ASSERT_EQ(Run().status, 0) << Run().report;
  const PngFile page(Out() / "towns_layout.png");
  ASSERT_TRUE(page.Ok());
  ASSERT_EQ(page.Width(), 794);
  ASSERT_EQ(page.Height(), 1123);
  const double perPoint = 96 / 72.0;
  const int cx = page.Width() / 2, cy = page.Height() / 2;
  const Box frame{38, 38, 756, 1085};  // inside the 1 cm margin, within a pixel

  // The legend's field boxes: 28 x 14 points, the first 5 points below the centre, one every
  // 19 points, each in its field's colour.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("legend box " + std::to_string(k + 1));
    const int middle = cy + static_cast<int>((5 + 19 * k + 7) * perPoint);
    EXPECT_EQ(page.Pixel(cx + static_cast<int>(14 * perPoint), middle), kFieldColours[k]);
    EXPECT_GT(Count(page, {cx + 2, middle - 7, cx + 36, middle + 7}, kFieldColours[k]), 30 * 12);
  }
  const Box legend{cx - 30, cy - 170, cx + 200, cy + 180};

  // Each town whose chart lies in the frame, clear of the legend, has its bars there: the
  // view's pixels moved so that the view's centre is the page's.
  const MapView view = View();
  const int dx = cx - view.width / 2, dy = cy - view.height / 2;
  std::vector<Box> charts;
  int framed = 0;
  for (const auto& [x, y] : Towns()) {
    int px = 0, py = 0;
    view.Pixel(x, y, px, py);
    const Box chart{px + dx - 4, py + dy - 125, px + dx + 75, py + dy + 4};
    charts.push_back(chart);
    const bool inFrame =
        chart.x0 > frame.x0 && chart.y0 > frame.y0 && chart.x1 < frame.x1 && chart.y1 < frame.y1;
    const bool clear = chart.x1 < legend.x0 || chart.x0 > legend.x1 || chart.y1 < legend.y0 ||
                       chart.y0 > legend.y1;
    if (!inFrame || !clear) continue;
    ++framed;
    SCOPED_TRACE("the town at page pixel " + std::to_string(px + dx) + ", " +
                 std::to_string(py + dy));
    EXPECT_GT(Count(page, chart, kFieldColours[0]), 0);
  }
  EXPECT_GE(framed, 10);
  // Every pixel of the first field's colour is a chart's or the legend's, and every pixel
  // outside the frame is white.
  int stray = 0, outside = 0;
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) {
      const uint32_t pixel = page.Pixel(x, y);
      if (!Box{frame.x0 - 2, frame.y0 - 2, frame.x1 + 2, frame.y1 + 2}.Holds(x, y))
        outside += pixel != kWhite;
      if (pixel != kFieldColours[0]) continue;
      bool known = legend.Holds(x, y);
      for (const Box& b : charts) known = known || b.Holds(x, y);
      stray += !known;
    }
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(MainJobTest, TheDialogPicturesShowItsControlsAtTheirPlacesInBothLanguages) {
  ASSERT_EQ(Run().status, 0) << Run().report;
  const auto& design = frmGrafuna_ListView::frmGrafunaDesign();
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    for (int tab = 0; tab < 4; ++tab) {
      const PngFile p(Out() /
                      ("dialog_" + std::string(language) + "_tab" + std::to_string(tab) + ".png"));
      ASSERT_TRUE(p.Ok()) << tab;
      EXPECT_EQ(p.Width(), design.width / kTwipsPerPixel);
      EXPECT_EQ(p.Height(), design.height / kTwipsPerPixel);
    }
    const PngFile general(Out() / ("dialog_" + std::string(language) + "_tab0.png"));
    // The chart-field list shows each field's row with its colour.
    const Box fields = DialogPlace("LstViewFields");
    for (uint32_t colour : kFieldColours) EXPECT_GT(Count(general, fields, colour), 50) << colour;
    // The OK button's caption and the key field's row have their ink.
    const Box ok = DialogPlace("CmdOK", 0);
    EXPECT_GT(Count(general, ok, 0x000000), 10);
    EXPECT_GT(Count(general, DialogPlace("CmbKey"), 0x000000), 10);
  }
  // The translation changed the captions: the layer label's ink differs between languages.
  const PngFile en(Out() / "dialog_en_tab0.png"), ru(Out() / "dialog_ru_tab0.png");
  const Box label = DialogPlace("LblLayers");
  int differ = 0;
  for (int y = label.y0; y < label.y1; ++y)
    for (int x = label.x0; x < label.x1; ++x) differ += en.Pixel(x, y) != ru.Pixel(x, y);
  EXPECT_GT(differ, 10);
}

struct FailingSession {
  const char* name;
  std::string session;  // "TOWNS" stands for the sample dataset
  std::string error;    // the report's failure, after "FAILED: <session file>: "
};

TEST(MainJobFailure, AFailingLineStopsTheJobWithItsNumberAndWhyAndExitsNonZero) {
  const std::vector<FailingSession> cases = {
      {"an unknown control", "open TOWNS\ncommand\n\nclick frmGrafuna CmdOKK\ncommand",
       "line 4: unknown control 'CmdOKK' on frmGrafuna; the nearest: CmdOK(0)"},
      {"a row the list does not hold",
       "open TOWNS\ncommand\nchoose frmGrafuna CmbLayers towns\nchoose frmGrafuna CmbKey name",
       "line 4: CmbKey on frmGrafuna has no row 'name'; it holds 'FID', 'NAME', 'POP_K', "
       "'SCHOOLS', 'HOSPITALS', 'PARKS', 'LIBRARIES'"},
      {"the button clicked while disabled", "command",
       "line 1: command failed: the button Sorvelsoft_Plotvik is disabled"},
      {"a message the session did not expect", "open TOWNS\ncommand\nclick frmGrafuna CmdOK(0)",
       "line 3: unexpected message \"No selected fields for chart\""},
      {"charts that are not there",
       "open TOWNS\ncommand\nchoose frmGrafuna CmbLayers towns\nexpect charts towns 40",
       "line 4: expected 40 charts in 'towns_charts', found 0 (no such sub-layer)"},
      {"a line that cannot be read", "open TOWNS\ncommand\nclik frmGrafuna CmdOK(0)",
       "line 3: unknown action 'clik'"},
  };
  TempFolder folder("main_job_failure");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.session;
    if (const size_t at = text.find("TOWNS"); at != std::string::npos)
      text.replace(at, 5, (kSamples / "towns.geojson").string());
    const fs::path session = folder.Path() / ("job" + std::to_string(++n) + ".session");
    std::ofstream(session) << text << "\n";
    const fs::path out = folder.Path() / ("out" + std::to_string(n));
    const HostRun run = RunHost(session, out);
    EXPECT_EQ(run.status, 1) << run.report;
    EXPECT_NE(run.report.find("FAILED: " + session.string() + ": " + c.error + "\n"),
              std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("done, with failures"), std::string::npos) << run.report;
    // Nothing plays after the failing line.
    const std::string failing = c.error.substr(0, c.error.find(':'));
    const int line = std::stoi(failing.substr(5));
    EXPECT_EQ(run.report.find("line " + std::to_string(line + 1) + ": "), std::string::npos)
        << run.report;
  }
  // A session that cannot be read stops the job before the application starts.
  EXPECT_FALSE(fs::exists(folder.Path() / "out6"));
  EXPECT_FALSE(fs::exists(folder.Path() / "out6.registry.txt"));
  const HostRun missing = RunHost(folder.Path() / "none.session", folder.Path() / "out7");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.report.find("FAILED: cannot read the session file '" +
                                (folder.Path() / "none.session").string() + "'"),
            std::string::npos)
      << missing.report;
  EXPECT_FALSE(fs::exists(folder.Path() / "out7"));

  // Only a regular file is a session: a folder or a pipe is refused at once.
  fs::create_directories(folder.Path() / "folder.session");
  ASSERT_EQ(::mkfifo((folder.Path() / "pipe.session").c_str(), 0600), 0);
  for (const auto& [file, kind] :
       {std::pair{"folder.session", "a folder"}, std::pair{"pipe.session", "a named pipe"}}) {
    SCOPED_TRACE(file);
    const HostRun run = RunHost(folder.Path() / file, folder.Path() / "out8");
    EXPECT_EQ(run.status, 1) << run.report;
    EXPECT_NE(run.report.find("FAILED: cannot read the session file '" +
                              (folder.Path() / file).string() + "': it is " + kind),
              std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("done, with failures"), std::string::npos) << run.report;
  }
}

// The host's registry is the user's, apart from every output, and the host loads only the
// library it registered itself: a class of another library in the registry is passed over.
TEST(MainJobRegistry, TheHostLoadsOnlyTheLibraryItRegistered) {
  TempFolder folder("main_job_registry");
  const fs::path session = folder.Path() / "job.session";
  std::ofstream(session) << "view 100 100\n";
  const fs::path config = folder.Path() / "config";
  const fs::path registry = config / "grafuna" / "registry.txt";
  const std::string env = "XDG_CONFIG_HOME=" + Quoted(config) + " ";
  // The first run registers the library in the user's registry.
  fs::create_directories(folder.Path() / "out0");
  const std::string first = env + Quoted(GRAFUNA_HOST) + " --session " + Quoted(session) +
                            " --out " + Quoted(folder.Path() / "out0") + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(first.c_str()), 0);
  ASSERT_TRUE(fs::exists(registry));
  EXPECT_FALSE(fs::exists(folder.Path() / "out0" / "registry.txt"));
  std::ifstream in(registry);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::regex classLine("class\t\\{[^}]+\\}\t[^\t]+\t\\{[^}]+\\}\t([^\n]+)\n");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(text, found, classLine)) << text;
  const fs::path library = found[1].str();

  // Another class of the category, in a library the host did not register.
  const fs::path copy = folder.Path() / "libother.so";
  fs::copy_file(library, copy);
  const struct {
    const char* name;
    fs::path library;
  } cases[] = {{"a copy of the command library", copy},
               {"a library that is not there", folder.Path() / "none.so"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path other = folder.Path() / ("registry" + std::to_string(++n) + ".txt");
    std::ofstream(other) << text
                         << "class\t{0B0B0B0B-0000-4000-8000-000000000001}\tOther\t"
                            "{0B0B0B0B-0000-4000-8000-000000000002}\t"
                         << c.library.string()
                         << "\ncategory\tSorvelsoft\t{0B0B0B0B-0000-4000-8000-000000000001}\n";
    const HostRun run = RunHost(session, folder.Path() / ("out" + std::to_string(n)), other);
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_NE(run.report.find("passed over the class Other ({0B0B0B0B-0000-4000-8000-"
                              "000000000001}) of the library '" +
                              c.library.string() + "', which the host did not register"),
              std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("command \"Sorvelsoft_Plotvik\""), std::string::npos) << run.report;
  }

  // A registry in the output folder is data like any other there: not read.
  const fs::path out = folder.Path() / "out9";
  fs::create_directories(out);
  fs::copy_file(folder.Path() / "registry1.txt", out / "registry.txt");
  const std::string job = env + Quoted(GRAFUNA_HOST) + " --session " + Quoted(session) + " --out " +
                          Quoted(out) + " > " + Quoted(folder.Path() / "out9.report") + " 2>&1";
  EXPECT_EQ(std::system(job.c_str()), 0);
  std::ifstream report(folder.Path() / "out9.report");
  const std::string said((std::istreambuf_iterator<char>(report)), {});
  EXPECT_EQ(said.find("passed over"), std::string::npos) << said;
  EXPECT_NE(said.find("registered in " + registry.string()), std::string::npos) << said;
}

// The second sample: the wells charted with a chart size from the calculators, and the
// parameters saved, changed and loaded back, so that the dialog shows again what it showed
// when they were saved.
TEST(WellsJob, ChartsTheWellsWithTheParametersLoadedBack) {
  TempFolder folder("wells_job");
  const fs::path out = folder.Path() / "out";
  const HostRun run = RunHost(kSamples / "wells.session", out);
  ASSERT_EQ(run.status, 0) << run.report;
  EXPECT_TRUE(fs::is_regular_file(out / "wells.par"));
  PngFile sized(out / "wells_sized.png"), loaded(out / "wells_loaded.png");
  ASSERT_TRUE(sized.Ok());
  ASSERT_TRUE(loaded.Ok());
  ASSERT_EQ(sized.Width(), loaded.Width());
  ASSERT_EQ(sized.Height(), loaded.Height());
  int differ = 0;
  for (int y = 0; y < sized.Height(); ++y)
    for (int x = 0; x < sized.Width(); ++x) differ += sized.Pixel(x, y) != loaded.Pixel(x, y);
  EXPECT_EQ(differ, 0);
  PngFile map(out / "wells_map.png");
  ASSERT_TRUE(map.Ok());
  int ink = 0;
  for (int y = 0; y < map.Height(); ++y)
    for (int x = 0; x < map.Width(); ++x) ink += map.Pixel(x, y) != kWhite;
  EXPECT_GT(ink, 1000);
}

}  // namespace
