// The progress window on real threads: nesting of Start and Stop, the foreground returned to the
// owner, destruction at any count, a missing template, the message text and its line breaks,
// centring, and the animation over its placeholder.
#include "progress/progress_window.h"

#include "message_buffer.h"
#include "module_handles.h"

#include <win/commctrl.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/spooler.h>
#include <win/sync.h>
#include <win/user.h>
#include <plat/registry_testing.h>
#include <plat/ui_resources.h>
#include <plat/ui_testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test/machine_seed.h"

namespace {

namespace ui = plat::ui::testing;

const HINSTANCE kDialogs = reinterpret_cast<HINSTANCE>(0x7100);
const HINSTANCE kAnimations = reinterpret_cast<HINSTANCE>(0x7200);
const HINSTANCE kSelf = reinterpret_cast<HINSTANCE>(0x7300);
constexpr DWORD kAnimation = 11141;

void PutMessage(DWORD slot, const std::u16string& text) {
  auto* texts = static_cast<char16_t*>(GlobalLock(Msg_GetBuffer()));
  std::copy(text.begin(), text.end(), texts + slot * kMessageSlotLength);
  GlobalUnlock(Msg_GetBuffer());
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ui::DialogTemplate t{WS_POPUP | WS_BORDER, u"", {0, 0, 160, 60}, {}};
    t.items = {{kProgressAnimationPlace, u"Static", WS_VISIBLE, u"", {8, 8, 48, 40}},
               {kProgressMessageText, u"Static", WS_VISIBLE, u"", {56, 8, 152, 52}}};
    plat::ui::RegisterDialogTemplate(kDialogs, kProgressDialogTemplate, t);
    const std::vector<BYTE> avi = ui::AviFile(24);
    ASSERT_TRUE(plat::ui::RegisterAnimationResource(kAnimations, static_cast<int>(kAnimation), avi.data(), avi.size()));
    Mod_SetDialogModule(kDialogs);
    Mod_SetAnimationModule(kAnimations);
    Mod_SetInstance(kSelf);
    ASSERT_NE(Msg_AllocBuffer(), nullptr);
    PutMessage(543, u"Reading the printer's settings.\\nPlease wait.");
    queue_ = device_test::AddQueue(u"TX-63 Office", u"LPT1:");
    ASSERT_NE(queue_, nullptr);
    ui::ClearForegroundCalls();
    ui::ClearDestroyedWindows();
    windowsBefore_ = ui::LiveWindows();
  }
  void TearDown() override {
    ClosePrinter(queue_);
    Msg_FreeBuffer();
    Mod_SetDialogModule(nullptr);
    Mod_SetAnimationModule(nullptr);
    Mod_SetInstance(nullptr);
    plat::ui::UnregisterResources(kDialogs);
    plat::ui::UnregisterResources(kAnimations);
  }
  // The progress dialog among the live top-level windows, or null.
  static HWND Shown() {
    for (HWND w : ui::TopLevelWindows())
      if (ui::Describe(w).className == u"#32770") return w;
    return nullptr;
  }
  bool Ended(const ProgressWindow& p) const {
    return p.WindowThread() == nullptr && Shown() == nullptr && ui::LiveWindows() == windowsBefore_;
  }

  plat::testing::ScopedTempRoot root_;
  HANDLE queue_ = nullptr;
  unsigned windowsBefore_ = 0;
};

TEST_F(Progress, NestedStartsKeepTheWindowUntilTheOutermostStop) {
  HWND owner = CreateWindowExW(0, u"Owner", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ++windowsBefore_;
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  ProgressWindow p(queue_, 543, kAnimation);
  p.Stop();  // idle: nothing happens
  EXPECT_EQ(p.Nesting(), 0u);
  EXPECT_EQ(p.WindowThread(), nullptr);

  p.Start(owner);
  ASSERT_NE(p.WindowThread(), nullptr);
  EXPECT_EQ(GetThreadPriority(p.WindowThread()), THREAD_PRIORITY_ABOVE_NORMAL);  // the caller's priority
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  HANDLE thread = p.WindowThread();
  p.Start(owner);
  EXPECT_EQ(p.Nesting(), 2u);
  EXPECT_EQ(p.WindowThread(), thread);  // the inner Start only counts
  p.Stop();
  EXPECT_EQ(p.Nesting(), 1u);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(ui::ForegroundCalls().empty());
  p.Stop();
  EXPECT_TRUE(Ended(p));
  ASSERT_EQ(ui::ForegroundCalls().size(), 1u);
  EXPECT_EQ(ui::ForegroundCalls()[0].window, owner);
  EXPECT_EQ(ui::ForegroundCalls()[0].thread, GetCurrentThreadId());
  EXPECT_EQ(GetForegroundWindow(), owner);
  DestroyWindow(owner);
}

TEST_F(Progress, TheWindowShowsNameMessageAndAnimationOnItsOwnThread) {
  HWND owner = CreateWindowExW(0, u"Owner", u"", WS_POPUP, 101, 51, 401, 301, nullptr, nullptr, nullptr, nullptr);
  ++windowsBefore_;
  ProgressWindow p(queue_, 543, kAnimation);
  p.Start(owner);
  HWND dialog = Shown();
  ASSERT_NE(dialog, nullptr);
  const ui::WindowRecord w = ui::Describe(dialog);
  EXPECT_NE(w.thread, GetCurrentThreadId());
  EXPECT_EQ(w.title, u"TX-63 Office");
  EXPECT_TRUE(w.visible);
  EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(w.exStyle & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(w.exStyle & WS_EX_APPWINDOW);
  // Centred over the owner with integer halves: 101 + 401 / 2 - width / 2.
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  EXPECT_EQ(w.rect.left, 101 + 200 - width / 2);
  EXPECT_EQ(w.rect.top, 51 + 150 - height / 2);

  const ui::ChildRecord *place = nullptr, *text = nullptr, *animation = nullptr;
  for (const ui::ChildRecord& c : w.children) {
    if (c.id == kProgressAnimationPlace) place = &c;
    if (c.id == kProgressMessageText) text = &c;
    if (c.id == kProgressAnimationControl) animation = &c;
  }
  ASSERT_TRUE(place && text && animation);
  // "\n" became a blank and a line feed; the text keeps its length.
  EXPECT_EQ(text->text, u"Reading the printer's settings. \nPlease wait.");
  EXPECT_EQ(animation->className, u"SYSANIMATE32");
  EXPECT_TRUE(animation->style & ACS_TRANSPARENT);
  EXPECT_TRUE(animation->style & WS_VISIBLE);
  EXPECT_EQ(animation->rect.left, place->rect.left);
  EXPECT_EQ(animation->rect.top, place->rect.top);
  EXPECT_EQ(animation->rect.right, place->rect.right);
  EXPECT_EQ(animation->rect.bottom, place->rect.bottom);
  const ui::AnimationRecord a = ui::Animation(p.AnimationControl());
  EXPECT_TRUE(a.opened);
  EXPECT_EQ(a.module, kAnimations);
  EXPECT_EQ(a.resource, static_cast<int>(kAnimation));
  EXPECT_EQ(a.frames, 24u);
  EXPECT_TRUE(a.playing);  // played when the window was shown
  EXPECT_EQ(a.plays, 1u);
  EXPECT_EQ(a.from, 0u);
  EXPECT_EQ(a.to, 0xFFFFu);
  EXPECT_EQ(a.repeat, -1);
  EXPECT_EQ(GetWindowLongW(p.AnimationControl(), GWL_HINSTANCE), static_cast<LONG>(reinterpret_cast<uintptr_t>(kSelf)));
  p.Stop();
  EXPECT_TRUE(Ended(p));
  ASSERT_EQ(ui::DestroyedWindows().size(), 1u);
  EXPECT_EQ(ui::DestroyedWindows()[0].title, u"TX-63 Office");
  DestroyWindow(owner);
}

TEST_F(Progress, WithoutOwnerItCentresOnTheDesktopAndGivesNoForeground) {
  ProgressWindow p(queue_, 0, kAnimation);
  EXPECT_EQ(p.MessageText(), nullptr);
  p.Start(nullptr);
  HWND dialog = Shown();
  ASSERT_NE(dialog, nullptr);
  const ui::WindowRecord w = ui::Describe(dialog);
  EXPECT_EQ(w.rect.left, 960 - (w.rect.right - w.rect.left) / 2);
  EXPECT_EQ(w.rect.top, 540 - (w.rect.bottom - w.rect.top) / 2);
  p.Stop();
  EXPECT_TRUE(Ended(p));
  EXPECT_TRUE(ui::ForegroundCalls().empty());
}

TEST_F(Progress, DestroyingARunningWindowAtAnyCountEndsIt) {
  auto p = std::make_unique<ProgressWindow>(queue_, 543, kAnimation);
  for (int i = 0; i < 3; ++i) p->Start(nullptr);
  EXPECT_EQ(p->Nesting(), 3u);
  ASSERT_NE(Shown(), nullptr);
  p.reset();
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(ui::LiveWindows(), windowsBefore_);
  EXPECT_EQ(ui::DestroyedWindows().size(), 1u);
}

TEST_F(Progress, AMissingTemplateLetsStartReturnWithoutAWindow) {
  plat::ui::UnregisterResources(kDialogs);
  ProgressWindow p(queue_, 543, kAnimation);
  p.Start(nullptr);
  EXPECT_EQ(p.Nesting(), 1u);
  EXPECT_EQ(p.Dialog(), nullptr);
  EXPECT_EQ(Shown(), nullptr);
  p.Start(nullptr);
  p.Stop();
  p.Stop();
  EXPECT_TRUE(Ended(p));
}

TEST_F(Progress, MessageTextsAreCutToTheBufferAndTheSlot) {
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  Msg_GetText(543, buffer, 0);
  EXPECT_EQ(buffer[0], u'x');  // a zero capacity writes nothing
  Msg_GetText(543, buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"Reading");
  PutMessage(544, u"a\\nb\\");
  Msg_GetText(544, buffer, 8);
  EXPECT_EQ(std::u16string(buffer), u"a \nb\\");
  Msg_GetText(544, buffer, 3);  // the escape cut in half stays as it is
  EXPECT_EQ(std::u16string(buffer), u"a\\");
  PutMessage(999, std::u16string(kMessageSlotLength, u'z'));  // a slot without its terminator
  std::u16string big(600, u'y');
  Msg_GetText(999, big.data(), 600);
  EXPECT_EQ(std::u16string(big.c_str()).size(), kMessageSlotLength - 1);
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  Msg_GetText(1000, buffer, 8);  // no such slot: an empty text
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(buffer[7], u'\0');
}

TEST_F(Progress, AnUnknownPrinterHandleLeavesTheTitleAlone) {
  ProgressWindow p(nullptr, 543, kAnimation);
  EXPECT_EQ(p.PrinterName(), nullptr);
  ASSERT_NE(p.MessageText(), nullptr);
  p.Start(nullptr);
  HWND dialog = Shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ui::Describe(dialog).title, u"");
  p.Stop();
  EXPECT_TRUE(Ended(p));
}

}  // namespace
