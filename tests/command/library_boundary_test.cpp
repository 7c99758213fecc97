// The built command library as the host meets it: loaded at run time, registered in and
// taken out of the host's registry file, its class factory reached through DllGetClassObject,
// its command created and read, and unloaded once nothing of it lives.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/forms/form.h"
#include "platform/forms/person.h"
#include "platform/framework/command.h"
#include "platform/framework/framework.h"
#include "platform/framework/registry.h"
#include "tests/command/button_properties.h"
#include "tests/support/chart_fixture.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// These two must agree with the text in Registered(): the first is the class that the library
// registers, the second its interface.
constexpr CLSID kClsGrafuna = MakeGuid("{E0B3F4AB-2A5F-4804-9698-E03A3F743517}");
constexpr IID kClassInterface = MakeGuid("{6703193B-ABD7-4083-B632-5C1FF795217B}");

// Reads in binary mode, so the comparison is byte for byte. A file that cannot be opened gives an
// empty string and fails the comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LibraryBoundaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID keeps test runs at the same time apart. Tests within one process reuse the
    // name, so the folder is emptied before each.
    folder_ = fs::temp_directory_path() / ("command_boundary_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    registry_ = folder_ / "registry.txt";
    // The registry is pointed at the test's folder before the library is loaded, so registering
    // writes there and not to the usual place.
    Registry::SetPath(registry_.string());
    // The registry lines contain this path letter for letter, so the library is loaded by the same
    // absolute, normalised path that the tests expect to find in them.
    library_ = fs::absolute(GRAFUNA_COMMAND_LIBRARY).lexically_normal().string();

    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test. RTLD_LOCAL
    // keeps the library's symbols out of the lookup for libraries loaded later.
    handle_ = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    getClassObject_ = Find<DllGetClassObjectFunction>("DllGetClassObject");
    canUnloadNow_ = Find<DllCanUnloadNowFunction>("DllCanUnloadNow");
    register_ = Find<DllRegisterServerFunction>("DllRegisterServer");
    unregister_ = Find<DllUnregisterServerFunction>("DllUnregisterServer");
    // Find gives null for a name that is not exported. Checking all four here spares the tests a
    // call through a null pointer.
    ASSERT_TRUE(getClassObject_ && canUnloadNow_ && register_ && unregister_);
    GetErrorInfo();
  }

  void TearDown() override {
    // Unloaded only when the library says nothing of it lives any more.
    if (handle_) {
      EXPECT_EQ(canUnloadNow_(), S_OK);
      // When something still lives, the test has failed already, but the library stays loaded: the
      // remaining objects would otherwise run code that is no longer mapped.
      if (canUnloadNow_() == S_OK) {
        EXPECT_EQ(dlclose(handle_), 0);
      }
    }
    fs::remove_all(folder_);
  }

  template <class F>
  F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

  // A fresh call gives its own reference to a factory. The caller has to let it go before the
  // library may be unloaded.
  Ref<IClassFactory> Factory() {
    Ref<Object> object;
    EXPECT_EQ(getClassObject_(&kClsGrafuna, &IID_IClassFactory, &object), S_OK);
    return As<IClassFactory>(object);
  }

  // The registry file's text after registration.
  std::string Registered() const {
    // The fields are separated by tabs, and the library's path ends the class and typelib lines.
    // The comparison is exact, so a change in the order of lines or fields has to be made here
    // too.
    return "Grafuna registry 1\n"
           "class\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\tClsGrafuna\t"
           "{46622929-277F-4E23-881F-E11A616AE755}\t" +
           library_ +
           "\n"
           "typelib\t{46622929-277F-4E23-881F-E11A616AE755}\t1.0\tGrafuna_v9_4\t" +
           library_ +
           "\n"
           "interface\t{6703193B-ABD7-4083-B632-5C1FF795217B}\t_ClsGrafuna\t"
           "{46622929-277F-4E23-881F-E11A616AE755}\n"
           "category\tSorvelsoft\t{E0B3F4AB-2A5F-4804-9698-E03A3F743517}\n";
  }

  // Unloads the library now, when nothing of it lives.
  void Unload() {
    // A failed ASSERT returns from this helper only, not from the test that called it. The handle
    // is then still set, and TearDown deals with it.
    ASSERT_EQ(canUnloadNow_(), S_OK);
    ASSERT_EQ(dlclose(handle_), 0);
    // Tells TearDown that the library is gone, so that it neither calls into it nor closes it
    // twice.
    handle_ = nullptr;
  }

  fs::path folder_, registry_;
  std::string library_;
  void* handle_ = nullptr;
  DllGetClassObjectFunction getClassObject_ = nullptr;
  DllCanUnloadNowFunction canUnloadNow_ = nullptr;
  DllRegisterServerFunction register_ = nullptr;
  DllUnregisterServerFunction unregister_ = nullptr;
  // A member, so it outlives the body of a test and TearDown: what the library shows up to its
  // unloading is still recorded here.
  ScopedScriptedServices services_;
};

TEST_F(LibraryBoundaryTest, RegistersItselfInTheHostsRegistryAndTakesItselfOut) {
  EXPECT_EQ(register_(), S_OK);
  EXPECT_EQ(ReadFile(registry_), Registered());
  EXPECT_EQ(register_(), S_OK) << "again";
  // Registering twice must replace the entries. Appending would list the class and its category
  // line a second time.
  EXPECT_EQ(ReadFile(registry_), Registered());

  const RegistryData read = Registry::Read();
  EXPECT_EQ(read.ClassesInCategory("Sorvelsoft"), std::vector<CLSID>{kClsGrafuna});
  ASSERT_NE(read.FindClass(kClsGrafuna), nullptr);
  EXPECT_EQ(read.FindClass(kClsGrafuna)->library, library_);
  // Atomic writing leaves no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  // Another library's entries stay when this one goes.
  constexpr CLSID other = MakeGuid("{00000000-1111-2222-3333-444444444444}");
  Registry::Edit([&](RegistryData& d) {
    d.SetClass({other, "Other", other, "/opt/other.so"});
    // The other class shares the category, so unregistering has to remove one member of it and not
    // the category as a whole.
    d.AddToCategory("Sorvelsoft", other);
  });
  EXPECT_EQ(unregister_(), S_OK);
  const RegistryData left = Registry::Read();
  EXPECT_EQ(left.ClassesInCategory("Sorvelsoft"), std::vector<CLSID>{other});
  EXPECT_EQ(left.Classes().size(), 1u);
  EXPECT_TRUE(left.TypeLibs().empty());
  EXPECT_TRUE(left.Interfaces().empty());
  EXPECT_EQ(unregister_(), S_OK) << "not registered is no error";
}

TEST_F(LibraryBoundaryTest, ADamagedRegistryFileIsAClearErrorAndStaysAsItWas) {
  const std::string damaged = "Grafuna registry 1\nclass\t{E0B3F4AB}\n";
  std::ofstream(registry_, std::ios::binary) << damaged;
  // Both entry points have to read the file before they can change it, so both meet the damage,
  // and neither may write over it.
  for (const auto entry : {register_, unregister_}) {
    EXPECT_EQ(entry(), SELFREG_E_CLASS);
    const auto error = GetErrorInfo();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), kErrBadFileFormat);
    EXPECT_NE(error->Description().find("'" + registry_.string() + "' is damaged: line 2"),
              std::string::npos)
        << error->Description();
    EXPECT_EQ(ReadFile(registry_), damaged);
  }
}

TEST_F(LibraryBoundaryTest, ShowsNothingButItsEntryPoints) {
  // The engine inside keeps its own state, which no program's engine may bind to.
  for (const char* inside : {"_ZN7Plotvik6pMxDocE", "_ZTI10ClsGrafuna"})
    EXPECT_EQ(dlsym(handle_, inside), nullptr) << inside;
}

TEST_F(LibraryBoundaryTest, GivesTheFactoryOfItsOneClass) {
  Ref<Object> object;
  constexpr CLSID unknown = MakeGuid("{00000000-1111-2222-3333-444444444444}");
  EXPECT_EQ(getClassObject_(&unknown, &IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  const auto error = GetErrorInfo();
  ASSERT_TRUE(error);
  EXPECT_NE(error->Description().find("{00000000-1111-2222-3333-444444444444}"), std::string::npos);
  EXPECT_EQ(getClassObject_(&kClsGrafuna, &kClassInterface, &object), E_NOINTERFACE);
  EXPECT_EQ(getClassObject_(&kClsGrafuna, &IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(getClassObject_(nullptr, &IID_IClassFactory, &object), E_POINTER);
  // None of the failed calls may leave an object in the out parameter. One left there would also
  // keep the library from reporting that it can be unloaded.
  EXPECT_FALSE(object);
  EXPECT_EQ(canUnloadNow_(), S_OK);

  auto factory = Factory();
  ASSERT_TRUE(factory);
  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "the factory lives";
  // Errors of the library's code reach the host as platform errors.
  for (const auto& [outer, iid, number] :
       {std::tuple{Ref<Object>(), IID_IClassFactory, kErrNoInterface},
        std::tuple{Ref<Object>(New<Application>()), ICommand::IID, kErrCantCreateObject}}) {
    // The first case asks the new command for an interface it lacks; the second passes an outer
    // object, which this factory refuses. Both are expected to throw, so reaching the line after
    // the call is a failure.
    try {
      factory->CreateInstance(outer, iid);
      ADD_FAILURE() << number;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), number);
    }
  }
  // The factory has to be let go before the question is asked again; while it is held the answer
  // stays S_FALSE.
  factory = nullptr;
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(LibraryBoundaryTest, TheCommandMadeThroughItsFactoryAnswersAsACommand) {
  // The temporary factory is gone at the end of this statement, so the S_FALSE below is owed to
  // the command alone.
  auto object = Factory()->CreateInstance(nullptr, ICommand::IID);
  const auto command = As<ICommand>(object);
  ASSERT_TRUE(command);
  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "the command lives";
  testing_support::ExpectButtonProperties(*command);

  // Enabled: before the hook, then with the application's focus map empty and with a layer.
  EXPECT_FALSE(command->Enabled());
  auto app = New<Application>();
  command->OnCreate(app);
  EXPECT_FALSE(command->Enabled()) << "no document";
  app->SetDocument(New<MxDocument>());
  EXPECT_FALSE(command->Enabled()) << "an empty map";
  app->Document()->FocusMap()->AddLayer(New<GroupLayer>());
  EXPECT_TRUE(command->Enabled());

  // Nothing escapes a click: without a hook it ends in the click's message box, shown
  // through the services this program installed.
  const auto unhooked = As<ICommand>(Factory()->CreateInstance(nullptr, kClassInterface));
  ASSERT_TRUE(unhooked);
  EXPECT_NO_THROW(unhooked->OnClick());
  const auto shown = services_->CallsOf("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "ICommand_OnClick Object variable or With block variable not set");
  // A failure in a click goes to the message box only, with no call-stack window.
  EXPECT_TRUE(services_->CallsOf("CallStack.Create").empty());

  // Lets go of one of two references to the same command. The other, and the unhooked command,
  // still hold the library until the test ends.
  object = nullptr;
  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "its commands are still held";
}

// The forms the library shows, as a view of real windows would follow them.
class ShownForms final : public IFormObserver {
 public:
  // Attaches its own address as the observer. That is why copying is deleted and why the
  // destructor detaches it.
  ShownForms() { AttachFormObserver(this); }
  ~ShownForms() override { DetachFormObserver(this); }
  ShownForms(const ShownForms&) = delete;
  ShownForms& operator=(const ShownForms&) = delete;
  void FormChanged(Form& form, FormChange change, std::string_view) override {
    if (change == FormChange::Shown) shown = &form;
    // Cleared only when the form that goes is the one remembered; the unloading of another form
    // leaves the pointer alone.
    if (change == FormChange::Unloaded && shown == &form) shown = nullptr;
  }
  void ControlChanged(Control&, std::string_view) override {}
  // Not owned. It points to the form shown last and is null when none has been shown or that one
  // is unloaded.
  Form* shown = nullptr;
};

TEST_F(LibraryBoundaryTest, TheClickOpensTheDialogInsideTheLibraryWhoseOKCharts) {
  // Stands outside the block below, so it is still watching when the command is released there and
  // the dialog is unloaded.
  ShownForms forms;
  {
    // The application, the map with its charts, and the command all live inside this block. They
    // have to be gone before the unload at the end, since parts of them were made by the library.
    auto app = New<Application>();
    app->SetDocument(New<MxDocument>());
    const auto map = app->Document()->FocusMap();
    map->SetMapScale(testing_support::kPointScale);
    map->AddLayer(testing_support::MakePointLayer(
        "Towns", {"A", "B"}, {{"T1", 0, 0, {1.0, 2.0}}, {"T2", 10, 0, {3.0, 4.0}}}));
    const auto command = As<ICommand>(Factory()->CreateInstance(nullptr, ICommand::IID));
    ASSERT_TRUE(command);
    command->OnCreate(app);
    ASSERT_TRUE(command->Enabled());
    command->OnClick();
    ASSERT_NE(forms.shown, nullptr);
    Form& dialog = *forms.shown;
    EXPECT_EQ(dialog.Name(), "frmGrafuna");
    EXPECT_EQ(dialog.Caption(), "Create charts v 4.0");
    EXPECT_EQ(dialog.Controls().Item("CmbLayers").Property("Text").ToText(), "Towns");

    // A person charts A and B through the dialog's controls.
    auto& fields = dynamic_cast<ListBox&>(dialog.Controls().Item("LstFields"));
    // Rows are picked by name and not by position, so the test does not depend on the order of the
    // list or on what else it shows.
    for (int32_t r = 0; r < fields.ListCount(); ++r) {
      const std::string name = fields.List(r, 0).ToText();
      if (name == "A" || name == "B") person::ClickRow(fields, r, true);
    }
    person::Click(dialog.Controls().Item("CmdFieldsTo"));
    person::Click(dialog.Controls().Item("CmdOK", 0));
    // The charts lie in a graphics layer named after the feature layer with "_charts" added:
    // "Towns" gives "Towns_charts".
    const auto charts = map->BasicGraphicsLayer()->FindLayer("Towns_charts");
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(testing_support::ChartGroups(*charts).size(), 2u);
    EXPECT_TRUE(services_->CallsOf("MsgBox").empty());
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
  }
  // The released command took its dialog with it. (What the library made, the charts among
  // them, goes before the library does.)
  EXPECT_EQ(forms.shown, nullptr);
  Unload();
}

// A form of this program whose button's handler fails.
class FrmFailing final : public Form {
 public:
  FrmFailing() : Form(Design()) {
    // The name of the control and the event appear in the report as CmdFail_Click, which the test
    // below looks for.
    On("CmdFail", Event::Click,
       [](const EventArgs&) { Raise(kErrInvalidCall, "FrmFailing", "The handler failed"); });
  }

 private:
  // Static, because it is called while the Form base is still being constructed. The design inside
  // is built once and lives on, so the reference it returns stays valid.
  static const FormDesign& Design() {
    static const FormDesign design = [] {
      FormDesign d;
      d.name = "FrmFailing";
      d.controls = {Ctl(ControlKind::CommandButton, "CmdFail", {0, 0, 900, 300}).Caption("Fail")};
      return d;
    }();
    return design;
  }
};

// From its load to its unload, the library's reporter shows what escapes a handler.
TEST_F(LibraryBoundaryTest, WhileLoadedItsReporterShowsWhatEscapesAHandler) {
  // The form and its handler belong to this program, not to the library, so they can still be
  // clicked after the unload.
  FrmFailing form;
  form.Show();
  person::Click(form.Controls().Item("CmdFail"));
  auto shown = services_->CallsOf("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Unexpected Program Error");
  EXPECT_NE(shown[0].text.find("\tCmdFail_Click\r\n"), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find("\t5\r\n"), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find("The handler failed"), std::string::npos) << shown[0].text;

  // Unloading has to put the default reporter back. A reporter still pointing into the library
  // would be called by the next click after its code is gone.
  Unload();
  // Drops the first report, so the single message box counted below is the one from the second
  // click.
  services_->ClearCalls();
  person::Click(form.Controls().Item("CmdFail"));
  shown = services_->CallsOf("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Error 5 in CmdFail_Click: The handler failed") << "the default again";
}

}  // namespace
