// The windowed host's services: Qt's standard dialogs, modal on the active window.
#include "platform/forms/qt/user_services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>

#include "platform/forms/qt/qt_convert.h"
#include "platform/forms/qt/symbol_selector.h"
#include "platform/runtime/vb.h"

namespace platform::qt {

namespace {

// Answers the program's requests for messages, files, fonts, colours and symbols with Qt dialogs
// that block until the person closes them. Numeric styles and flags are translated into Qt's
// options on the way in, and the answers into the platform's types on the way out. Cancelling is
// told in two ways: the file and font dialogs raise an error, while the symbol and colour choices
// return null, so callers must handle both.
constexpr const char* kSource = "platform.forms.qt";
// The common dialog's flags that change what the file dialogs do.
constexpr int32_t kOverwritePrompt = 0x2;
constexpr int32_t kFileMustExist = 0x1000;

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget* Owner() { return QApplication::activeWindow(); }

// The attribute promises that control does not come back, so callers may go on as if the dialog
// had been accepted.
[[noreturn]] void RaiseCancel() { Raise(kErrCancel, kSource, "Cancel was selected."); }

// The error reporter's call-stack window: a read-only text in a window of its own.
class CallStackWindow final : public ICallStackWindow {
 public:
  // The text widget has no parent, which makes it a window of its own and leaves its deletion to
  // this object. It stays hidden until Show(true).
  CallStackWindow() : text_(new QPlainTextEdit) {
    text_->setReadOnly(true);
    text_->setWindowTitle("Call stack");
    text_->resize(480, 320);
  }
  ~CallStackWindow() override { delete text_.data(); }
  CallStackWindow(const CallStackWindow&) = delete;
  CallStackWindow& operator=(const CallStackWindow&) = delete;
  void SetText(const std::string& text) override {
    if (text_) text_->setPlainText(Q(text));
  }
  void Show(bool visible) override {
    if (text_) text_->setVisible(visible);
  }

 private:
  // Becomes null by itself if the widget is destroyed elsewhere; the methods then do nothing and
  // the destructor deletes a null pointer, which is harmless.
  QPointer<QPlainTextEdit> text_;
};

}  // namespace

// Splits at the bars and joins the parts in pairs: "Shapes|*.shp;*.dbf|All|*.*" gives "Shapes
// (*.shp *.dbf)" and "All (*.*)". Semicolons become spaces because Qt separates patterns that way.
std::vector<std::string> NameFilters(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The comparison includes the end, so an empty part after a final bar is kept: "A|" gives "A"
  // and an empty pattern.
  while (start <= filter.size()) {
    size_t end = filter.find('|', start);
    if (end == std::string::npos) end = filter.size();
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> filters;
  // A caption without a pattern after it is dropped, so an empty filter text, which is a single
  // part, gives no filters.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns = parts[i + 1];
    for (char& ch : patterns)
      if (ch == ';') ch = ' ';
    filters.push_back(parts[i] + " (" + Trim(patterns) + ")");
  }
  return filters;
}

UserServices::UserServices(std::string componentTitle) : title_(std::move(componentTitle)) {}

// The style packs three choices: the low three bits pick the button set, the bits of 0x70 the icon
// and the two bits from 0x100 the default button. Style 0x124 therefore means set 4 (Yes and No),
// icon 0x20 and default index 1, which is No.
int32_t UserServices::MsgBox(const std::string& text, int32_t style, const std::string& title) {
  using B = QMessageBox::StandardButton;
  struct Buttons {
    std::vector<std::pair<B, int32_t>> list;  // Qt's button and the result it gives
  };
  // Indexed by the style's low bits, so the order of the rows matters.
  static const Buttons sets[] = {
      {{{B::Ok, msgbox::ResultOK}}},
      {{{B::Ok, msgbox::ResultOK}, {B::Cancel, msgbox::ResultCancel}}},
      {{{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}}},
      {{{B::Yes, msgbox::ResultYes}, {B::No, msgbox::ResultNo}, {B::Cancel, msgbox::ResultCancel}}},
      {{{B::Yes, msgbox::ResultYes}, {B::No, msgbox::ResultNo}}},
      {{{B::Retry, 4}, {B::Cancel, msgbox::ResultCancel}}},
  };
  // Three bits can give 6 or 7, beyond the table; both take the last set.
  const Buttons& set = sets[std::min(style & 7, 5)];
  const int32_t icon = style & 0x70;
  QMessageBox box(icon == msgbox::Critical      ? QMessageBox::Critical
                  : icon == msgbox::Question    ? QMessageBox::Question
                  : icon == msgbox::Exclamation ? QMessageBox::Warning
                  : icon == msgbox::Information ? QMessageBox::Information
                                                : QMessageBox::NoIcon,
                  Q(title.empty() ? title_ : title), Q(text), QMessageBox::NoButton, Owner());
  for (const auto& [button, result] : set.list) box.addButton(button);
  const size_t defaultButton = static_cast<size_t>((style >> 8) & 3);
  // The index can reach 3 while a set has three buttons at most; an index past the end leaves the
  // default to Qt.
  if (defaultButton < set.list.size()) box.setDefaultButton(set.list[defaultButton].first);
  const int chosen = box.exec();
  for (const auto& [button, result] : set.list)
    if (chosen == button) return result;
  // Closed by its frame or Escape: the cancelling button's answer, else the only one.
  for (const auto& [button, result] : set.list)
    if (button == B::Cancel || button == B::No) return result;
  // Reached by sets with neither Cancel nor No, whose first button is Ok or Abort.
  return set.list.front().second;
}

void UserServices::Beep() { QApplication::beep(); }

Ref<ICallStackWindow> UserServices::CreateCallStackWindow() { return New<CallStackWindow>(); }

std::string UserServices::FileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(Owner(), Q(request.title), Q(request.initDir));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Only opening with the flag demands an existing file; saving must accept a new name.
  dialog.setFileMode(!request.save && (request.flags & kFileMustExist) ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
  // Qt asks before overwriting unless told otherwise, so the question is switched off when the
  // caller did not request it.
  if (request.save && !(request.flags & kOverwritePrompt))
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const std::string& f : NameFilters(request.filter)) filters << Q(f);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The request counts filters from 1. With two filters, 0 gives the first and 5 the second; the
    // check for an empty list keeps the upper bound at 1 or more, as clamp requires.
    const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())) - 1;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) RaiseCancel();
  return S(dialog.selectedFiles().front());
}

Ref<ISymbol> UserServices::SelectSymbol(const Ref<ISymbol>& current) {
  // The dialog dereferences its symbol, so a null one is answered before it is built.
  if (!current) return nullptr;
  SymbolSelectorDialog dialog(current, Owner());
  return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : nullptr;
}

Ref<IColor> UserServices::SelectColor(const Ref<IColor>& current) {
  const QColor start = current ? ToColor(current->RGB()) : QColor(Qt::black);
  const QColor chosen =
      QColorDialog::getColor(start, Owner(), {}, QColorDialog::DontUseNativeDialog);
  // An invalid colour means the person cancelled; null lets the caller tell that from a choice of
  // black.
  if (!chosen.isValid()) return nullptr;
  auto color = New<RgbColor>();
  color->SetRGB(ToRgb(chosen));
  return color;
}

bool UserServices::ShellOpen(const std::string& target) {
  // fromUserInput also accepts a plain absolute path or a web address without its scheme, so the
  // target need not be a full URL.
  return QDesktopServices::openUrl(QUrl::fromUserInput(Q(target)));
}

StdFont UserServices::FontDialog(const FontDialogRequest& request) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, ToFont(request.font), Owner(), {},
                                            QFontDialog::DontUseNativeDialog);
  if (!ok) RaiseCancel();
  return FromFont(chosen);
}

}  // namespace platform::qt
