// The Win32 forms against the real window system (Wine or Windows): the four form tables
// become standard controls, texts and events flow both ways, the agreement cannot be
// edited, strokes and transparent labels paint, and the dialog keys and modal loop work.
// Run at the display's DPI, which SETUP_TEST_DPI names (96 when unset): every length and
// font of the tables is expected scaled to it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/ui_scale.h"
#include "platform/win32/ui_dpi.h"
#include "platform/win32/ui_form.h"
#include "platform/win32/win32_text.h"
#include "windows/eula.h"
#include "windows/fileexists.h"
#include "windows/setup.h"
#include "windows/setupform.h"

namespace {

using win32ui::HwndOf;

int TestDpi() {
  const char* dpi = std::getenv("SETUP_TEST_DPI");
  return dpi ? std::atoi(dpi) : 96;
}

int S(int length) {
  return ui::Scaled(length, TestDpi());
}

int IndexOf(const ui::FormDef& d, const ui::ControlRef& r) {
  for (std::size_t i = 0; i < d.controls.size(); ++i)
    if (d.controls[i].ref == r) return static_cast<int>(i);
  return -1;
}

HWND Ctl(ui::Form& f, const ui::ControlRef& r) {
  return GetDlgItem(HwndOf(f), win32ui::kFirstControlId + IndexOf(f.Def(), r));
}

std::wstring TextOf(HWND h) {
  std::wstring s(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  s.resize(static_cast<std::size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

std::wstring ClassOf(HWND h) {
  wchar_t name[64] = {};
  GetClassNameW(h, name, 64);
  std::wstring s = name;
  std::transform(s.begin(), s.end(), s.begin(), ::towlower);
  return s;
}

COLORREF Ref(ui::Color c) {
  return RGB(c.r, c.g, c.b);
}

// Paints what `message` paints of `window` (or of `child` through it) into a memory DC and
// reads one pixel of it.
class Canvas {
 public:
  Canvas(int w, int h) : dc_(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

class Win32Forms : public ::testing::Test {
 protected:
  std::shared_ptr<ui::Form> Make(const ui::FormDef& def) {
    auto f = ui::backend::CreateForm(def);
    forms_.push_back(f);
    return f;
  }
  void TearDown() override {
    for (auto& f : forms_)
      if (!f->Closed()) f->Close();
    // Closing the last form asks the loop to end: forget that for the next test.
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(win32ui::LiveCount(), 0u);
  }
  std::vector<std::shared_ptr<ui::Form>> forms_;
};

class FormTables : public Win32Forms, public ::testing::WithParamInterface<const ui::FormDef*> {};

TEST_P(FormTables, BecomeAWindowOfStandardControlsAsTheTableSays) {
  const ui::FormDef& d = *GetParam();
  auto f = Make(d);
  HWND h = HwndOf(*f);
  ASSERT_TRUE(IsWindow(h));
  const int dpi = TestDpi();
  ASSERT_EQ(win32ui::WindowDpi(h), dpi) << "the display is not at the DPI the test expects";
  EXPECT_FALSE(IsWindowVisible(h)) << "shown before its load handler ran";
  EXPECT_EQ(TextOf(h), win32::Wide(d.caption));
  RECT client{};
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, S(d.clientW));
  EXPECT_EQ(client.bottom, S(d.clientH));
  const LONG style = GetWindowLongW(h, GWL_STYLE);
  EXPECT_EQ((style & WS_THICKFRAME) != 0, d.border == ui::Border::Sizable);
  EXPECT_TRUE(style & WS_SYSMENU);

  for (std::size_t i = 0; i < d.controls.size(); ++i) {
    const ui::ControlDef& c = d.controls[i];
    SCOPED_TRACE(c.ref.name + "[" + std::to_string(c.ref.index) + "]");
    HWND ch = GetDlgItem(h, win32ui::kFirstControlId + static_cast<int>(i));
    ASSERT_TRUE(ch);
    const wchar_t* cls = c.kind == ui::Kind::Button    ? L"button"
                         : c.kind == ui::Kind::TextBox ? L"edit"
                                                       : L"static";
    EXPECT_EQ(ClassOf(ch), cls);
    EXPECT_EQ(TextOf(ch), win32::Wide(c.text));
    RECT r{};
    GetWindowRect(ch, &r);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, S(c.x));
    EXPECT_EQ(r.top, S(c.y));
    EXPECT_EQ(r.right, S(c.x + c.w));
    EXPECT_EQ(r.bottom, S(c.y + c.h));
    EXPECT_LE(std::abs((r.right - r.left) - c.w * dpi / 96.0), 1.0);
    EXPECT_LE(std::abs((r.bottom - r.top) - c.h * dpi / 96.0), 1.0);

    const auto font = reinterpret_cast<HFONT>(SendMessageW(ch, WM_GETFONT, 0, 0));
    const std::optional<ui::Font>& want = c.font ? c.font : d.font;
    if (!want) {
      EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT)) << "the display's own dialog font";
    } else {
      LOGFONTW lf{};
      ASSERT_TRUE(GetObjectW(font, sizeof lf, &lf));
      // Points at the DPI, a fraction of a pixel dropped so the text never outgrows its box.
      EXPECT_EQ(lf.lfHeight, -static_cast<long>(std::floor(want->points * dpi / 72)));
      EXPECT_EQ(lf.lfWeight, want->bold ? FW_BOLD : FW_NORMAL);
      EXPECT_EQ(lf.lfItalic != 0, want->italic);
    }

    const LONG cs = GetWindowLongW(ch, GWL_STYLE);
    const bool tab = std::find(d.tabOrder.begin(), d.tabOrder.end(), c.ref) != d.tabOrder.end();
    EXPECT_EQ((cs & WS_TABSTOP) != 0, tab);
    if (c.kind == ui::Kind::Label) {
      EXPECT_EQ((cs & SS_TYPEMASK) == SS_CENTER, c.align == ui::Align::Center);
      EXPECT_EQ((cs & WS_BORDER) != 0, c.border);
    }
    if (c.kind == ui::Kind::TextBox) {
      EXPECT_EQ((cs & ES_MULTILINE) != 0, c.multiLine);
      EXPECT_EQ((cs & WS_VSCROLL) != 0, c.vScroll);
      if (c.multiLine) {
        EXPECT_FALSE(cs & ES_AUTOHSCROLL) << "long lines must wrap";
      }
      EXPECT_EQ((cs & ES_READONLY) != 0, c.refuseEdits) << "read-only, and so announced";
    }
  }

  // Tab walks the controls in the table's order and wraps around.
  HWND at = Ctl(*f, d.tabOrder.front());
  for (std::size_t k = 1; k <= d.tabOrder.size(); ++k) {
    at = GetNextDlgTabItem(h, at, FALSE);
    EXPECT_EQ(at, Ctl(*f, d.tabOrder[k % d.tabOrder.size()])) << "tab stop " << k;
  }
}

MSG Key(UINT vk) {
  MSG m{};
  m.hwnd = GetFocus();
  m.message = WM_KEYDOWN;
  m.wParam = vk;
  m.lParam = 1;
  return m;
}

// No form has a cancel button: Escape does nothing anywhere; Enter presses the focused button.
TEST_P(FormTables, EnterPressesTheFocusedButtonAndEscapeNothing) {
  const ui::FormDef& d = *GetParam();
  auto f = Make(d);
  std::map<std::string, int> clicks;
  for (const ui::ControlDef& c : d.controls)
    if (c.kind == ui::Kind::Button) f->OnClick(c.ref, [&clicks, &c] { ++clicks[c.ref.name]; });
  f->Show();
  for (const ui::ControlRef& ref : d.tabOrder) {
    if (f->Find(ref)->kind != ui::Kind::Button) continue;
    SCOPED_TRACE(ref.name);
    SetFocus(Ctl(*f, ref));
    MSG escape = Key(VK_ESCAPE);
    win32ui::Dispatch(escape);
    EXPECT_FALSE(f->Closed());
    EXPECT_EQ(clicks[ref.name], 0);
    MSG enter = Key(VK_RETURN);
    win32ui::Dispatch(enter);
    EXPECT_EQ(clicks[ref.name], 1);
  }
  int total = 0;
  for (const auto& [name, n] : clicks) total += n;
  EXPECT_EQ(total, static_cast<int>(std::count_if(
                       d.controls.begin(), d.controls.end(),
                       [](const ui::ControlDef& c) { return c.kind == ui::Kind::Button; })));
}

// A window moved to a monitor of another DPI takes the suggested frame and lays its controls
// and fonts out again for the new DPI.
TEST_P(FormTables, ADpiChangeLaysTheFormOutAgain) {
  const ui::FormDef& d = *GetParam();
  auto f = Make(d);
  HWND h = HwndOf(*f);
  const int to = TestDpi() == 96 ? 144 : 96;
  RECT suggested{10, 20, 10 + ui::Scaled(d.clientW + 16, to), 20 + ui::Scaled(d.clientH + 40, to)};
  SendMessageW(h, win32ui::kDpiChanged, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
  RECT frame{};
  GetWindowRect(h, &frame);
  EXPECT_TRUE(EqualRect(&frame, &suggested));
  for (const ui::ControlDef& c : d.controls) {
    SCOPED_TRACE(c.ref.name + "[" + std::to_string(c.ref.index) + "]");
    HWND ch = Ctl(*f, c.ref);
    RECT r{};
    GetWindowRect(ch, &r);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
    const ui::Box want = ui::ScaledBox(c.x, c.y, c.w, c.h, to);
    EXPECT_EQ((ui::Box{r.left, r.top, r.right, r.bottom}), want);
    const std::optional<ui::Font>& font = c.font ? c.font : d.font;
    LOGFONTW lf{};
    ASSERT_TRUE(
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(ch, WM_GETFONT, 0, 0)), sizeof lf, &lf));
    if (font) {
      EXPECT_EQ(lf.lfHeight, ui::FontHeight(font->points, to));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllWindows, FormTables,
                         ::testing::Values(&windows::BackdropForm(), &windows::EulaForm(),
                                           &windows::SetupInfoForm(), &windows::FileExistsForm()));

TEST_F(Win32Forms, TextsFlowBothWaysAndChangeComesOncePerRealChange) {
  auto f = Make(windows::SetupInfoForm());
  int changes = 0;
  f->OnChange("dest", [&] { ++changes; });
  HWND dest = Ctl(*f, "dest");

  f->SetText("dest", "D:\\Spiele für alle\\");
  EXPECT_EQ(TextOf(dest), L"D:\\Spiele f\u00fcr alle\\");
  EXPECT_EQ(changes, 1);

  // Text put into the box from outside counts as the user's.
  SendMessageW(dest, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"E:\\Y\\"));
  EXPECT_EQ(f->Text("dest"), "E:\\Y\\");
  EXPECT_EQ(changes, 2);
  SendMessageW(dest, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"E:\\Y\\"));
  EXPECT_EQ(changes, 2) << "an equal text is no change";

  SendMessageW(dest, EM_SETSEL, 5, 5);
  SendMessageW(dest, WM_CHAR, L'Z', 1);
  EXPECT_EQ(f->Text("dest"), "E:\\Y\\Z");
  EXPECT_EQ(changes, 3);

  f->SetText({"Label1", 0}, "anything");
  EXPECT_EQ(TextOf(Ctl(*f, {"Label1", 0})), L"anything");
  EXPECT_EQ(TextOf(Ctl(*f, {"Label1", 1})), L"Destination Directory For Vellmar:");
}

TEST_F(Win32Forms, KeyPressMayReplaceOrSwallowTheCharacter) {
  auto f = Make(windows::SetupInfoForm());
  int keys = 0;
  f->OnKeyPress("sysdir", [&](char32_t& ch) {
    ++keys;
    if (ch == U'a') ch = U'B';
    if (ch == U'x') ch = 0;
  });
  f->SetText("sysdir", "");
  HWND box = Ctl(*f, "sysdir");
  for (wchar_t ch : {L'a', L'x', L'c'}) SendMessageW(box, WM_CHAR, ch, 1);
  EXPECT_EQ(keys, 3);
  EXPECT_EQ(f->Text("sysdir"), "Bc");
  EXPECT_EQ(TextOf(box), L"Bc");
}

TEST_F(Win32Forms, AgreementTextRefusesEveryKeyPasteAndCutButStaysSelectable) {
  auto f = Make(windows::EulaForm());
  int changes = 0;
  f->OnChange("agreement", [&] { ++changes; });
  const std::string text = "First line of the terms.\r\nSecond line.\r\n";
  f->SetText("agreement", text);
  changes = 0;
  HWND box = Ctl(*f, "agreement");

  if (OpenClipboard(HwndOf(*f))) {
    EmptyClipboard();
    const wchar_t pasted[] = L"PASTED";
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
    memcpy(GlobalLock(mem), pasted, sizeof pasted);
    GlobalUnlock(mem);
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
  }
  SendMessageW(box, EM_SETSEL, 0, -1);
  for (wchar_t ch : {L'q', L'\b', L'\r', static_cast<wchar_t>(0x16), static_cast<wchar_t>(0x18),
                     static_cast<wchar_t>(0x7f)})
    SendMessageW(box, WM_CHAR, ch, 1);
  SendMessageW(box, WM_KEYDOWN, VK_DELETE, 1);
  for (UINT m : std::initializer_list<UINT>{WM_PASTE, WM_CUT, WM_CLEAR, WM_UNDO, EM_UNDO})
    SendMessageW(box, m, 0, 0);
  SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"replaced"));
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"overwritten"));

  EXPECT_EQ(TextOf(box), win32::Wide(text));
  EXPECT_EQ(f->Text("agreement"), text);
  EXPECT_EQ(changes, 0);
  DWORD from = 0, to = 0;
  SendMessageW(box, EM_SETSEL, 0, 5);
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(to - from, 5u) << "the text must stay selectable";
}

TEST_F(Win32Forms, ButtonsClickUnlessDisabled) {
  auto f = Make(windows::BackdropForm());
  int clicks = 0;
  f->OnClick("Command1", [&] { ++clicks; });
  HWND setup = Ctl(*f, "Command1");
  SendMessageW(setup, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  f->SetEnabled("Command1", false);
  EXPECT_FALSE(IsWindowEnabled(setup));
  SendMessageW(setup, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Win32Forms, CloseBoxClosesTheFormAndDestroysItsWindow) {
  auto f = Make(windows::FileExistsForm());
  HWND h = HwndOf(*f);
  const std::size_t live = win32ui::LiveCount();
  SendMessageW(h, WM_CLOSE, 0, 0);
  EXPECT_TRUE(f->Closed());
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(win32ui::LiveCount(), live - 1);
}

// Strokes are given at 96 DPI and drawn scaled: S() is a length at the test's DPI.
TEST_F(Win32Forms, StrokesAreInclusiveBoxesAndTransparentLabelsShowThem) {
  auto f = Make(windows::BackdropForm());
  const ui::Color purple{200, 0, 200}, green{0, 160, 0};
  f->DrawBox(0, 20, 2000, 21, purple);
  f->DrawBox(40, 2, 42, 2, green);
  HWND h = HwndOf(*f);

  Canvas form(S(491), S(268));
  SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(form.Dc()), 0);
  EXPECT_EQ(form.At(5, S(20) - 1), RGB(0, 0, 0));
  EXPECT_EQ(form.At(5, S(20)), Ref(purple));
  EXPECT_EQ(form.At(S(491) - 1, S(22) - 1), Ref(purple));
  EXPECT_EQ(form.At(5, S(22)), RGB(0, 0, 0));
  EXPECT_EQ(form.At(S(40), S(2)), Ref(green));
  EXPECT_EQ(form.At(S(43) - 1, S(2)), Ref(green));
  EXPECT_EQ(form.At(S(43), S(2)), RGB(0, 0, 0));
  EXPECT_EQ(form.At(S(41), S(3)), RGB(0, 0, 0));

  // The title label at (16, 16) paints the stripe beneath it, in its own coordinates.
  HWND title = Ctl(*f, "Label1");
  Canvas label(S(321), S(73));
  const LRESULT brush = SendMessageW(h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(label.Dc()),
                                     reinterpret_cast<LPARAM>(title));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(label.At(0, S(20) - S(16) - 1), RGB(0, 0, 0));
  EXPECT_EQ(label.At(0, S(20) - S(16)), Ref(purple));
  EXPECT_EQ(label.At(S(300), S(22) - S(16) - 1), Ref(purple));
  EXPECT_EQ(label.At(0, S(22) - S(16)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(label.Dc()), RGB(255, 255, 255));
}

// A screen reader names an edit box by the window just before it: the label of the field.
TEST_F(Win32Forms, EachFieldComesRightAfterTheLabelThatNamesIt) {
  auto f = Make(windows::SetupInfoForm());
  const struct {
    const char* field;
    const wchar_t* name;
  } fields[] = {{"sysdir", L"Windows System Directory:"},
                {"dest", L"Destination Directory For Vellmar:"}};
  for (const auto& field : fields) {
    HWND before = GetWindow(Ctl(*f, field.field), GW_HWNDPREV);
    ASSERT_TRUE(before) << field.field;
    EXPECT_EQ(ClassOf(before), L"static") << field.field;
    EXPECT_EQ(TextOf(before), field.name) << field.field;
  }
}

// The agreement is read-only, and still looks like a text box rather than the form.
TEST_F(Win32Forms, TheReadOnlyAgreementKeepsTheLookOfATextBox) {
  auto f = Make(windows::EulaForm());
  Canvas canvas(10, 10);
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(HwndOf(*f), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.Dc()),
                   reinterpret_cast<LPARAM>(Ctl(*f, "agreement"))));
  LOGBRUSH lb{};
  ASSERT_TRUE(GetObjectW(brush, sizeof lb, &lb));
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetBkColor(canvas.Dc()), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetTextColor(canvas.Dc()), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(Win32Forms, GreyLabelsHaveAGreyBackground) {
  auto f = Make(windows::SetupInfoForm());
  Canvas canvas(10, 10);
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(HwndOf(*f), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.Dc()),
                   reinterpret_cast<LPARAM>(Ctl(*f, {"Label1", 1}))));
  LOGBRUSH lb{};
  ASSERT_TRUE(GetObjectW(brush, sizeof lb, &lb));
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
  EXPECT_EQ(GetBkColor(canvas.Dc()), RGB(192, 192, 192));
}

TEST_F(Win32Forms, ShownFormFocusesTheFirstTabStopAndTabAndEnterWorkAsInADialog) {
  auto f = Make(windows::EulaForm());
  int agreed = 0;
  f->OnClick("Command1", [&] { ++agreed; });
  f->Show();
  EXPECT_TRUE(IsWindowVisible(HwndOf(*f)));
  EXPECT_EQ(GetFocus(), Ctl(*f, "agreement"));

  MSG tab = Key(VK_TAB);
  win32ui::Dispatch(tab);
  EXPECT_EQ(GetFocus(), Ctl(*f, "Command1")) << "Tab must leave the multi-line box";
  MSG enter = Key(VK_RETURN);
  win32ui::Dispatch(enter);
  EXPECT_EQ(agreed, 1);
}

TEST_F(Win32Forms, ModalFormDisablesTheOthersUntilItCloses) {
  auto backdrop = Make(windows::BackdropForm());
  auto prompt = Make(windows::FileExistsForm());
  HWND back = HwndOf(*backdrop);
  bool backdropEnabledMeanwhile = true;
  prompt->OnClick("Command3", [&] {
    backdropEnabledMeanwhile = IsWindowEnabled(back);
    prompt->Close();
  });
  HWND no = Ctl(*prompt, "Command3");
  PostMessageW(HwndOf(*prompt), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(no), BN_CLICKED),
               reinterpret_cast<LPARAM>(no));
  prompt->RunModal();
  EXPECT_TRUE(prompt->Closed());
  EXPECT_FALSE(backdropEnabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(back));
}

TEST_F(Win32Forms, RunReturnsOnceTheLastFormIsClosed) {
  auto a = Make(windows::BackdropForm());
  auto b = Make(windows::EulaForm());
  PostMessageW(HwndOf(*a), WM_CLOSE, 0, 0);
  PostMessageW(HwndOf(*b), WM_CLOSE, 0, 0);
  EXPECT_EQ(ui::backend::Run(), 0);
  EXPECT_TRUE(a->Closed());
  EXPECT_TRUE(b->Closed());
  EXPECT_EQ(win32ui::LiveCount(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // As setup.exe's manifest declares it (this program has none).
  using SetContextFn = BOOL WINAPI(HANDLE);
  if (auto* set = reinterpret_cast<SetContextFn*>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext"))))
    set(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2
  ui::backend::Init();
  return RUN_ALL_TESTS();
}
