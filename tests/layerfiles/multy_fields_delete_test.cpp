// The field deletion dialog on datasets the test makes (GeoPackage and Shapefile), driven as
// a person would: what it offers, the confirmation, the deletion written to the dataset, a
// refusal part way, and its picture in both languages.

#include "layerfiles/frm_multy_fields_delete.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/error_handling.h"
#include "platform/geodatabase/ogr_reader.h"
#include "tests/layerfiles/dialog_fixture.h"
#include "tests/support/ogr_dataset.h"

namespace layerfiles_test {
namespace {

using namespace platform;
using LayerFiles::FrmMultyFieldsDelete;
using LayerFiles::frmMultyFieldsDelete;

namespace fs = std::filesystem;

// Drives the deletion dialog through a script that runs while the form is shown modally, then
// compares three records of the outcome: the message boxes, the form's DeletedFields, and the
// fields of the dataset opened anew. The class in memory is checked beside the dataset, since the
// two can part when a deletion is refused. OpenDialog registers the script, sets the class and
// notes the rows offered before it shows the form, and the answer to the confirmation must be
// queued before that. The parameterized tests run once for each format.
constexpr const char* kTitle = "Multi-Fields Delete";
using testing_support::kTownsValueFields;
// The tests choose rows by number in this order: 0 is NAME, 1 is A, 2 is B, 3 is C and 4 is D.
const std::vector<std::string>& kValueFields = kTownsValueFields;

struct Format {
  std::string driver;
  std::string file;  // the dataset's file in the test's folder
};

// Runs SQL of the dataset's own (SQLite's for a GeoPackage).
void ExecuteSql(const std::string& path, const std::string& sql) {
  GDALDataset* ds = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
  ASSERT_NE(ds, nullptr);
  // A statement such as CREATE INDEX gives no result set, so there is nothing to release. Closing
  // the dataset afterwards lets the change reach the file before it is opened again.
  ds->ExecuteSQL(sql.c_str(), nullptr, nullptr);
  GDALClose(ds);
}

using testing_support::FieldNames;
using testing_support::ReopenedFields;

class FieldsDeleteFixture : public ::testing::Test {
 protected:
  FieldsDeleteFixture() {
    folder_ = fs::temp_directory_path() / ("grafuna-fields-delete-" + std::to_string(getpid()) +
                                           "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(folder_);
    ErrorHandling::ReleaseCallStackWindow();
  }
  ~FieldsDeleteFixture() override {
    // frmMultyFieldsDelete() gives one shared form. Releasing it keeps the class and the list of
    // deleted fields from reaching the next test.
    DefaultForm<FrmMultyFieldsDelete>::Release();
    ErrorHandling::ReleaseCallStackWindow();
    fs::remove_all(folder_);
  }

  std::string Dataset(const Format& format) {
    const std::string path = (folder_ / format.file).string();
    testing_support::MakeTownsDataset(format.driver, path);
    return path;
  }

  // Opens the dialog as the main dialog does, for the person's actions.
  void OpenDialog(const Ref<FeatureClass>& fc, std::function<void(FrmMultyFieldsDelete&)> act) {
    // Registered before Show, because a modal Show returns only after the form has closed, and the
    // actions have to run in between.
    ScriptModal("FrmMultyFieldsDelete",
                [act](Form& f) { act(static_cast<FrmMultyFieldsDelete&>(f)); });
    auto& d = frmMultyFieldsDelete();
    d.pFClass = fc;
    d.LblLayerName().SetCaption("Towns");
    // Read before Show, so this is what the dialog offers at the start. The class is set before
    // any control is touched, since the rows come from its fields.
    offered_ = Rows(d.LstFields());
    d.Show(vbModal);
  }

  static void Choose(FrmMultyFieldsDelete& d, const std::vector<int32_t>& rows) {
    // The first click is a plain one and starts a new choice; the later ones pass true and add
    // their rows to it.
    for (size_t i = 0; i < rows.size(); ++i) person::ClickRow(d.LstFields(), rows[i], i > 0);
  }

  ScopedScriptedServices services;
  ScopedModalScripts scripts;
  ScopedLanguage language{kEnglish};
  std::vector<std::string> offered_;
  fs::path folder_;
};

class FieldsDeleteTest : public FieldsDeleteFixture,
                         public ::testing::WithParamInterface<Format> {};

TEST_P(FieldsDeleteTest, DeletesTheChosenFieldsInTheDatasetAfterYes) {
  const std::string path = Dataset(GetParam());
  auto fc = ReadOgrLayer(path).featureClass;
  services->Push(msgbox::ResultYes);

  OpenDialog(fc, [](FrmMultyFieldsDelete& d) {
    Choose(d, {2, 4});  // B and D
    person::Click(d.CmdDel());
  });

  // The object ID and the shape are not offered.
  EXPECT_EQ(offered_, kValueFields);
  // A finished deletion closes the form by itself, yet the list of deleted fields can still be
  // read from it.
  EXPECT_FALSE(frmMultyFieldsDelete().Loaded());
  EXPECT_EQ(frmMultyFieldsDelete().DeletedFields(), (std::vector<std::string>{"B", "D"}));
  const auto calls = services->CallsOf("MsgBox");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "Delete the fields B, D from the layer Towns?");
  EXPECT_EQ(calls[0].title, kTitle);
  EXPECT_EQ(calls[0].style, msgbox::YesNo | msgbox::Question | msgbox::DefaultButton2);
  EXPECT_EQ(calls[1].text, "Deleted from the layer Towns: B, D");
  EXPECT_EQ(ReopenedFields(path), (std::vector<std::string>{"NAME", "A", "C"}));
  // Five are left in memory: the object ID, the shape, NAME, A and C. The class has to follow the
  // dataset without being read again.
  EXPECT_EQ(FieldNames(*fc).size(), 5u);

  // Opened again, it offers what is left.
  OpenDialog(fc, [](FrmMultyFieldsDelete& d) { person::Click(d.CmdCancel()); });
  EXPECT_EQ(offered_, (std::vector<std::string>{"NAME", "A", "C"}));
  EXPECT_TRUE(frmMultyFieldsDelete().DeletedFields().empty());
}

TEST_P(FieldsDeleteTest, NoToTheConfirmationChangesNothing) {
  language.Set(kRussian);
  const std::string path = Dataset(GetParam());
  auto fc = ReadOgrLayer(path).featureClass;
  services->Push(msgbox::ResultNo);

  OpenDialog(fc, [](FrmMultyFieldsDelete& d) {
    Choose(d, {1, 3});
    person::Click(d.CmdDel());
    EXPECT_TRUE(d.Visible()) << "the dialog stays for another choice";
    person::Click(d.CmdCancel());
  });

  EXPECT_EQ(
      ShownMessages(*services),
      std::vector<std::string>{"Удаление нескольких полей : Удалить поля A, C из слоя Towns?"});
  EXPECT_TRUE(frmMultyFieldsDelete().DeletedFields().empty());
  EXPECT_EQ(ReopenedFields(path), kValueFields);
  EXPECT_EQ(FieldNames(*fc).size(), 7u);
}

// No answer is queued, since no question may come. Unlike a No to the confirmation, the button
// with nothing chosen closes the dialog.
TEST_P(FieldsDeleteTest, NothingChosenDeletesNothingAndAsksNothing) {
  const std::string path = Dataset(GetParam());
  OpenDialog(ReadOgrLayer(path).featureClass,
             [](FrmMultyFieldsDelete& d) { person::Click(d.CmdDel()); });
  EXPECT_TRUE(services->Calls().empty());
  EXPECT_FALSE(frmMultyFieldsDelete().Loaded());
  EXPECT_EQ(ReopenedFields(path), kValueFields);
}

// A dataset whose fields are no longer the class's refuses the first deletion: the dialog says
// that none went, which one failed and why, and which it did not try.
TEST_P(FieldsDeleteTest, ADatasetChangedBehindTheClassRefusesAndTheDialogTellsWhatWasNotTried) {
  const std::string path = Dataset(GetParam());
  auto fc = ReadOgrLayer(path).featureClass;
  // C goes from the dataset behind the class's back.
  GDALDataset* ds = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
  ASSERT_NE(ds, nullptr);
  OGRLayer* layer = ds->GetLayer(0);
  ASSERT_EQ(layer->DeleteField(layer->GetLayerDefn()->GetFieldIndex("C")), OGRERR_NONE);
  GDALClose(ds);
  services->Push(msgbox::ResultYes);

  OpenDialog(fc, [](FrmMultyFieldsDelete& d) {
    Choose(d, {2, 3, 4});  // B, C, D
    person::Click(d.CmdDel());
  });

  const auto calls = services->CallsOf("MsgBox");
  ASSERT_EQ(calls.size(), 2u);
  const std::string& told = calls[1].text;
  EXPECT_EQ(told.substr(0, told.find("\r\n")), "Deleted from the layer Towns: none");
  EXPECT_NE(told.find("\r\nNot deleted: B ("), std::string::npos) << told;
  EXPECT_NE(told.find("are not those it was read with: it has changed since)"), std::string::npos)
      << told;
  EXPECT_EQ(told.substr(told.rfind("\r\n") + 2), "Not tried: C, D");
  EXPECT_EQ(calls[1].style, msgbox::Exclamation | msgbox::OKOnly);
  EXPECT_TRUE(services->CallsOf("CallStack.SetText").empty());
  EXPECT_TRUE(frmMultyFieldsDelete().DeletedFields().empty());
  EXPECT_EQ(ReopenedFields(path), (std::vector<std::string>{"NAME", "A", "B", "D"}));
  const auto kept = FieldNames(*fc);
  EXPECT_EQ(std::vector<std::string>(kept.begin() + 2, kept.end()), kValueFields);
}

INSTANTIATE_TEST_SUITE_P(Formats, FieldsDeleteTest,
                         ::testing::Values(Format{"GPKG", "towns.gpkg"},
                                           Format{"ESRI Shapefile", "towns.shp"}),
                         [](const auto& info) {
                           // The driver name cannot serve as the test name, because GoogleTest
                           // does not accept the space in "ESRI Shapefile".
                           return info.param.driver == "GPKG" ? "GeoPackage" : "Shapefile";
                         });

// A GeoPackage refuses to drop a field that an index uses: a refusal of the dataset itself.
TEST_F(FieldsDeleteFixture, AGeoPackageRefusingAnIndexedFieldStopsThere) {
  const std::string path = Dataset({"GPKG", "indexed.gpkg"});
  // The index must exist before the dialog runs. A goes first and stays deleted, C is refused
  // because of the index, and D is left untried.
  ExecuteSql(path, "CREATE INDEX towns_c ON towns(C)");
  auto fc = ReadOgrLayer(path).featureClass;
  services->Push(msgbox::ResultYes);

  OpenDialog(fc, [](FrmMultyFieldsDelete& d) {
    Choose(d, {1, 3, 4});  // A, C, D
    person::Click(d.CmdDel());
  });

  const auto messages = ShownMessages(*services);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].substr(0, messages[1].find("\r\n")),
            std::string(kTitle) + ": Deleted from the layer Towns: A");
  EXPECT_NE(messages[1].find("Not deleted: C (The field \"C\""), std::string::npos) << messages[1];
  EXPECT_NE(messages[1].find("\r\nNot tried: D"), std::string::npos);
  EXPECT_EQ(ReopenedFields(path), (std::vector<std::string>{"NAME", "B", "C", "D"}));
}

TEST_F(FieldsDeleteFixture, AnInMemoryClassBeingEditedRefusesTheFirstField) {
  auto fc = ReadOgrLayer(Dataset({"GPKG", "edited.gpkg"})).featureClass;
  // Editing does not prevent the question, so a Yes is still queued. The refusal comes at A, the
  // first chosen field, which leaves nothing deleted and B untried.
  fc->StartEditing();
  services->Push(msgbox::ResultYes);

  OpenDialog(fc, [](FrmMultyFieldsDelete& d) {
    Choose(d, {1, 2});
    person::Click(d.CmdDel());
  });

  const auto messages = ShownMessages(*services);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].substr(0, messages[1].find("\r\n")),
            std::string(kTitle) + ": Deleted from the layer Towns: none");
  EXPECT_NE(messages[1].find("stop editing first)\r\nNot tried: B"), std::string::npos)
      << messages[1];
  EXPECT_TRUE(frmMultyFieldsDelete().DeletedFields().empty());
}

// A field without a name is deleted like any other, and the messages name it.
TEST_F(FieldsDeleteFixture, AFieldWithoutANameIsNamedInTheMessages) {
  const struct {
    const char* language;
    const char* confirm;
    const char* told;
  } cases[] = {
      {kEnglish, "Delete the fields (no name), B from the layer Towns?",
       "Deleted from the layer Towns: (no name), B"},
      {kRussian, "Удалить поля (без имени), B из слоя Towns?",
       "Из слоя Towns удалены поля: (без имени), B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    language.Set(c.language);
    Fields fields;
    fields.AddField(Field("OBJECTID", FieldType::OID));
    fields.AddField(Field("", FieldType::Double));
    fields.AddField(Field("B", FieldType::Double));
    fields.AddField(Field("C", FieldType::Double));
    auto fc = New<FeatureClass>("Towns", GeomType::Null, std::move(fields));
    services->ClearCalls();
    services->Push(msgbox::ResultYes);

    OpenDialog(fc, [](FrmMultyFieldsDelete& d) {
      Choose(d, {0, 1});
      person::Click(d.CmdDel());
    });

    const auto calls = services->CallsOf("MsgBox");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, c.confirm);
    EXPECT_EQ(calls[1].text, c.told);
    EXPECT_EQ(FieldNames(*fc), (std::vector<std::string>{"OBJECTID", "C"}));
  }
}

TEST_F(FieldsDeleteFixture, PicturesInBothLanguages) {
  auto fc = ReadOgrLayer(Dataset({"GPKG", "picture.gpkg"})).featureClass;
  for (const char* lang : {kEnglish, kRussian}) {
    SCOPED_TRACE(lang);
    language.Set(lang);
    OpenDialog(fc, [&](FrmMultyFieldsDelete& d) {
      Choose(d, {1, 3});
      // This compares pointers, not text, and works because `lang` is copied from these same
      // constants.
      EXPECT_EQ(d.CmdDel().Caption(), lang == kRussian ? "Удалить" : "Delete");
      const Picture p = DrawForm(d);
      p.SavePng(PicturePath("FrmMultyFieldsDelete", "delete", lang == kRussian ? "ru" : "en"));
      EXPECT_EQ(p.Width(), Px(3960));
      EXPECT_EQ(p.Height(), Px(5124));
      ExpectControlsAtDesignPlaces(p, d);
      // The two chosen rows are highlighted.
      EXPECT_GT(Count(p, PlaceOf(d.LstFields()), 0x6A240A), 2 * 200);
      // Closes the modal form, so that OpenDialog returns and the next language can open it again.
      person::Click(d.CmdCancel());
    });
  }
}

}  // namespace
}  // namespace layerfiles_test
