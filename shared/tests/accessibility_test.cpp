// What a screen reader finds in a form, through the toolkit's accessibility interface: every
// control by its role and name, the states it shows, the actions it takes; and the focus, which
// shows on every control that can hold it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "form/detail/form_internals.h"
#include "form/system.h"
#include "test_form.h"

using form_test::TestForm;

namespace {

// Labels beside, above and far from the boxes they may name; a picture to press, one to look at,
// one with no picture at all; a shape, which is no control a reader needs.
struct ReaderForm : TestForm {
  form::Label past{*this, "past"}, time{*this, "time"}, on{*this, "on"}, far{*this, "far"}, hidden{*this, "hidden"};
  form::TextBox beside{*this, "beside"}, under{*this, "under"}, alone{*this, "alone"}, named{*this, "named"};
  form::CheckBox box_only{*this, "box_only"}, captioned{*this, "captioned"};
  form::CommandButton start{*this, "start"};
  form::Image rune{*this, "rune"}, base{*this, "base"}, marker{*this, "marker"};
  form::Shape wall{*this, "wall"};

  explicit ReaderForm(const std::string& picture) {
    const auto label = [](form::Label& l, const char* caption, float x, float y) {
      l.Caption = std::string(caption);
      l.Move(x, y, 40, 15);
    };
    label(past, "  PAST ", 0, 10);
    beside.Move(60, 8, 60, 20);  // 20 pixels right of PAST, in its row
    label(time, "TIME", 0, 40);
    under.Move(0, 56, 50, 18);  // just under TIME
    label(far, "FAR", 150, 130);
    alone.Move(60, 100, 40, 20);
    named.Move(60, 75, 60, 18);
    named.AccessibleName = "Given name";
    label(on, "ON", 125, 10);
    box_only.Move(166, 10, 13, 13);  // the box alone: its caption is never seen
    box_only.Caption = std::string("Check1");
    captioned.Move(110, 40, 80, 17);
    captioned.Caption = std::string("Sound  on");
    start.Move(130, 60, 60, 20);
    start.Caption = std::string("START");
    label(hidden, "HIDDEN", 0, 130);
    hidden.Visible = false;
    rune.Picture = form::LoadPicture(picture);
    rune.AccessibleName = "Fehu";
    rune.Move(130, 90);
    rune.on_click = [] {};
    base.Picture = form::LoadPicture(picture);
    base.AccessibleName = "Base";
    base.Move(160, 90);
    marker.Move(130, 120, 20, 20);
    marker.on_click = [] {};
    wall.Move(0, 0, 200, 5);
  }
};

struct Reader : ::testing::Test {
  form::testing::Harness h;
  ReaderForm& f = h.Start<ReaderForm>(form_test::WritePicture(h, "rune.bmp", 17, 17, qRgb(255, 0, 0)));
  std::vector<std::string> log;

  static std::string Name(QAccessibleInterface* o) { return o ? o->text(QAccessible::Name).toStdString() : "?"; }
  QAccessibleInterface* Client() {
    return QAccessible::queryAccessibleInterface(form::detail::Internals(f).client_widget());
  }
};

TEST_F(Reader, EveryControlIsThereWithItsRoleAndTheNameAPersonWouldRead) {
  struct Case {
    QAccessible::Role role;
    const char* name;
    bool invisible;
  } cases[] = {
      {QAccessible::StaticText, "PAST", false},          // runs of blanks read as one
      {QAccessible::EditableText, "PAST", false},        // the label on its left
      {QAccessible::EditableText, "TIME", false},        // the label just above
      {QAccessible::EditableText, "", false},            // nothing near enough names it
      {QAccessible::EditableText, "Given name", false},  // the program's own name for it
      {QAccessible::CheckBox, "ON", false},              // its caption is never seen: the label beside
      {QAccessible::CheckBox, "Sound on", false},        // its caption
      {QAccessible::Button, "START", false},
      {QAccessible::StaticText, "HIDDEN", true},
      {QAccessible::Button, "Fehu", false},  // a picture the program takes clicks on
      {QAccessible::Graphic, "Base", false},
      {QAccessible::Button, "", true},  // a picture of nothing shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* o = h.Accessible(c.role, c.name);
    if (!o) continue;
    EXPECT_EQ(o->state().invisible, c.invisible);
    EXPECT_EQ(o->parent(), Client());
  }
  for (QAccessibleInterface* o : h.AccessibleTree()) EXPECT_NE(Name(o), "Check1") << "a caption nobody sees";
  // In the layout's order, and nothing for the shape.
  std::vector<std::string> order;
  for (int i = 0; i < Client()->childCount(); ++i) order.push_back(Name(Client()->child(i)));
  EXPECT_EQ(order, (std::vector<std::string>{"PAST", "TIME", "ON", "FAR", "HIDDEN", "PAST", "TIME", "", "Given name",
                                             "ON", "Sound on", "START", "Fehu", "Base", ""}));
  for (int i = 0; i < Client()->childCount(); ++i) EXPECT_EQ(Client()->indexOfChild(Client()->child(i)), i);
}

TEST_F(Reader, ACheckBoxShowsItsValueAndToggleIsTheUsersClick) {
  QAccessibleInterface* box = h.Accessible(QAccessible::CheckBox, "ON");
  ASSERT_TRUE(box);
  f.box_only.on_click = [&] { log.push_back("click " + std::to_string(int(f.box_only.Value))); };
  EXPECT_TRUE(box->state().checkable);
  EXPECT_FALSE(box->state().checked);
  h.AccessibleAction(box, "Toggle");
  EXPECT_EQ(f.box_only.Value, form::kChecked);
  EXPECT_TRUE(box->state().checked);
  f.box_only.Value = form::kGrayed;
  EXPECT_FALSE(box->state().checked);
  EXPECT_TRUE(box->state().checkStateMixed);
  EXPECT_EQ(log, (std::vector<std::string>{"click 1", "click 2"}));
}

TEST_F(Reader, PressOnAPictureIsAClickOnItAndWaitsForNoHandler) {
  QAccessibleInterface* rune = h.Accessible(QAccessible::Button, "Fehu");
  ASSERT_TRUE(rune);
  f.rune.on_mouse_down = [&](int button, int, float x, float y) {
    log.push_back("down " + std::to_string(button) + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  };
  f.rune.on_mouse_up = [&](int, int, float, float) { log.push_back("up"); };
  f.rune.on_click = [&] { log.push_back("click"); };
  h.AccessibleAction(rune, "Press");
  EXPECT_EQ(log, (std::vector<std::string>{"down 1 at 8,8", "up", "click"}));
  // A press that comes while a handler runs (a reader acting during a hold) is not taken.
  log.clear();
  f.on_click = [&] { rune->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };
  h.ClickAt(100, 140);
  EXPECT_TRUE(log.empty());
  // A picture that takes no clicks offers nothing to press.
  QAccessibleInterface* base = h.Accessible(QAccessible::Graphic, "Base");
  ASSERT_TRUE(base && base->actionInterface());
  EXPECT_TRUE(base->actionInterface()->actionNames().isEmpty());
}

TEST_F(Reader, NewCaptionsAndNamesAreReadFromTheSameObjects) {
  QAccessibleInterface* label = h.Accessible(QAccessible::StaticText, "TIME");
  QAccessibleInterface* box = h.Accessible(QAccessible::EditableText, "TIME");
  f.time.Caption = std::string("ALARM ON");
  EXPECT_EQ(Name(label), "ALARM ON");
  EXPECT_EQ(h.Accessible(QAccessible::StaticText, "ALARM ON"), label);
  f.under.AccessibleName = "Alarm time";
  EXPECT_EQ(Name(box), "Alarm time");
  f.start.Caption = std::string("STOP");
  EXPECT_TRUE(h.Accessible(QAccessible::Button, "STOP"));
}

TEST_F(Reader, AWindowWhoseCaptionSaysNothingIsCalledByTheProgramsTitle) {
  QAccessibleInterface* window =
      QAccessible::queryAccessibleInterface(form::detail::Internals(f).client_widget()->window());
  EXPECT_EQ(window->role(), QAccessible::Window);
  f.Caption = std::string("   ");
  EXPECT_EQ(Name(window), "Program");
  f.Caption = std::string("VUZOZO");
  EXPECT_EQ(Name(window), "VUZOZO");
}

// Names given as the form loads, before its window shows, are what the reader finds once it shows.
TEST(ReaderAtStart, NamesGivenBeforeTheWindowShowsAreReadOnceItShows) {
  struct Blank : TestForm {
    form::TextBox box{*this, "box"};
    Blank() {
      Caption = std::string("   ");
      box.AccessibleName = "Alarm time";
    }
  };
  form::testing::Harness h;
  Blank& f = h.Start<Blank>();
  QAccessibleInterface* window =
      QAccessible::queryAccessibleInterface(form::detail::Internals(f).client_widget()->window());
  EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Program");
  EXPECT_TRUE(h.Accessible(QAccessible::EditableText, "Alarm time"));
}

// Where the focus is shows: the box of a box-only check box, the text cursor of a read-only box.
TEST_F(Reader, FocusShowsOnABoxOnlyCheckBoxAndAReadOnlyTextBox) {
  f.under.Locked = true;
  f.under.Text = std::string("0: 5");
  for (form::WidgetControl* c : std::vector<form::WidgetControl*>{&f.box_only, &f.under}) {
    QWidget* w = c->widget();
    f.alone.SetFocus();
    QApplication::processEvents();
    const QImage without = w->grab().toImage();
    c->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->hasFocus()) << c->Name();
    const QImage with = w->grab().toImage();
    EXPECT_NE(with, without) << c->Name() << ": the focus does not show";
  }
}

}  // namespace
