// The designer on the offscreen platform: loading, moving and resizing with
// the mouse, adding and deleting, property editors, saving and previewing.
#include <gtest/gtest.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/report/ui/report_windows.h"
#include "platform/report/ui/report_designer.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_preview.h"
#include "platform/report/report_xml.h"
#include "platform/ui/message_box.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

// Band 0 is the page header and band 1 is the data band "Rows". RowName sits at left 10, top 1,
// with width 80 and height 6, which the mouse tests move and resize.
const char* const kTemplate = R"(<report name="opisy">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <band kind="pageHeader" name="PH" height="10">
    <text name="Head" left="0" top="0" width="60" height="6"><content>Opisy punktów</content></text>
  </band>
  <band kind="masterData" name="Rows" dataset="frEvents" height="8">
    <text name="RowName" left="10" top="1" width="80" height="6"><content>[frEvents.NAME]</content></text>
  </band>
</report>)";

// The fixture binds 5 events and declares TYTUL so it shows in the data tree. It then writes
// kTemplate to opisy.fr3 and loads it, so the designer has a file to save back to.
class Designer : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    report_test::FillEvents(events, 5);
    engine.BindDataSource("frEvents", &events);
    engine.DeclareVariable("TYTUL", "Tormic");
    path = dir.filePath("opisy.fr3");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kTemplate);
    file.close();
    ASSERT_TRUE(engine.LoadFromFile(path));
  }

  // Parses the file straight from disk without the engine, so tests see exactly what was written.
  static ReportTemplate ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return ParseTemplateXml(file.readAll());
  }

  template <typename T>
  static T* Find(QWidget* root, const char* name) {
    T* child = root->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Drags with the left button from one canvas point to another.
  static void Drag(QWidget* canvas, QPointF from, QPointF to) {
    // The drag goes through its midpoint before the end point, so the canvas gets two move events
    // between press and release.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    QTest::mouseMove(canvas, ((from + to) / 2).toPoint());
    QTest::mouseMove(canvas, to.toPoint());
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to.toPoint());
  }

  // `events` is declared before `engine`, so the table outlives the engine given its address.
  MemoryTable events;
  ReportEngine engine;
  QTemporaryDir dir;
  QString path;
};

// Dragging RowName 20 mm right and 1 mm down moves it from (10, 1) to (30, 2); half a millimetre
// is allowed for pixel rounding. The drag also selects it and marks the template modified.
TEST_F(Designer, MovesAnObjectSavesAndTheFileReadsBackEqual) {
  ReportDesigner designer(engine);
  designer.show();
  EXPECT_TRUE(designer.Template() == engine.Template());
  DesignCanvas* canvas = designer.Canvas();
  // Bands in the designer's order: PH (0), Rows (1).
  const QRectF before = canvas->ObjectRect(1, 0);
  ASSERT_FALSE(before.isEmpty());
  const double ppm = canvas->PixelsPerMm();
  const QPointF start = before.center();
  Drag(canvas, start, start + QPointF(20 * ppm, 1 * ppm));
  EXPECT_EQ(designer.SelectedBand(), 1);
  EXPECT_EQ(designer.SelectedObject(), 0);
  const ReportObject& moved = designer.Template().masters[0].band.objects[0];
  EXPECT_NEAR(moved.left, 30, 0.5);
  EXPECT_NEAR(moved.top, 2, 0.5);
  EXPECT_DOUBLE_EQ(moved.width, 80);
  EXPECT_TRUE(designer.IsModified());

  // Saving clears the modified flag and writes the designer's template to the file. The engine
  // then holds the same template.
  Find<QToolButton>(&designer, "btSave")->click();
  EXPECT_FALSE(designer.IsModified());
  const ReportTemplate saved = ReadFile(path);
  EXPECT_TRUE(saved == designer.Template());
  EXPECT_TRUE(engine.Template() == designer.Template());
  // And what the engine loads from that file is the same again.
  ReportEngine other;
  ASSERT_TRUE(other.LoadFromFile(path));
  EXPECT_TRUE(other.Template() == saved);
}

// Dragging the bottom-right corner by 10 × 3 mm turns 80 × 6 into 90 × 9 and leaves the left edge
// at 10.
TEST_F(Designer, ResizesObjectsAndBands) {
  ReportDesigner designer(engine);
  designer.show();
  DesignCanvas* canvas = designer.Canvas();
  const double ppm = canvas->PixelsPerMm();
  designer.Select(1, 0);
  const QRectF r = canvas->ObjectRect(1, 0);
  Drag(canvas, r.bottomRight(), r.bottomRight() + QPointF(10 * ppm, 3 * ppm));
  const ReportObject& o = designer.Template().masters[0].band.objects[0];
  EXPECT_NEAR(o.width, 90, 0.5);
  EXPECT_NEAR(o.height, 9, 0.5);
  EXPECT_DOUBLE_EQ(o.left, 10);
  // The band's lower edge sets its height.
  const QRectF body = canvas->BandBodyRect(0);
  // Dragging the page header's lower edge down 5 mm turns its height of 10 into 15.
  Drag(canvas, QPointF(body.right() - 5, body.bottom()), QPointF(body.right() - 5, body.bottom() + 5 * ppm));
  EXPECT_NEAR(designer.Template().pageHeader->height, 15, 0.5);
  // The property panel shows the new geometry.
  designer.Select(1, 0);
  // Selecting again refreshes the panel, whose width editor must show the new width.
  EXPECT_NEAR(Find<QDoubleSpinBox>(designer.Properties(), "edWidth")->value(), o.width, 1e-9);
}

// Editing through the property panel changes the selected object directly. The data tree inserts
// fields at the cursor and also lists declared variables and functions.
TEST_F(Designer, PropertiesEditTheTemplate) {
  ReportDesigner designer(engine);
  designer.show();
  ASSERT_TRUE(designer.SelectByName("RowName"));
  auto* text = Find<QPlainTextEdit>(designer.Properties(), "edText");
  text->setPlainText("Punkt: ");
  // A double click in the data list inserts the field at the cursor.
  text->moveCursor(QTextCursor::End);
  auto* tree = Find<QTreeWidget>(&designer, "tvData");
  const auto found = tree->findItems("NAME", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  // Emitting the signal runs the same handler that a double click on the NAME item would,
  // appending "[frEvents.NAME]" after "Punkt: ".
  emit tree->itemDoubleClicked(found[0], 0);
  EXPECT_EQ(designer.CurrentObject()->text, "Punkt: [frEvents.NAME]");
  EXPECT_EQ(tree->findItems("TYTUL", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
  EXPECT_EQ(tree->findItems("FormatDateTime", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);

  Find<QDoubleSpinBox>(designer.Properties(), "edFontSize")->setValue(14);
  Find<QLineEdit>(designer.Properties(), "edColor")->setText("0x000000FF");
  Find<QLineEdit>(designer.Properties(), "edVisible")->setText("frEvents.CODE > 20");
  const ReportObject& o = *designer.CurrentObject();
  EXPECT_DOUBLE_EQ(o.font.size, 14);
  EXPECT_EQ(o.color, 0x000000FFu);
  EXPECT_EQ(o.visible, "frEvents.CODE > 20");

  ASSERT_TRUE(designer.SelectByName("Rows"));
  // "1 =" is not a complete expression, and the visibility editor reports that in its tooltip.
  Find<QLineEdit>(designer.Properties(), "edVisible")->setText("1 =");
  EXPECT_FALSE(Find<QLineEdit>(designer.Properties(), "edVisible")->toolTip().isEmpty());
}

// Adds bands through menu actions named actBand_<kind>. detailData and groupHeader go into the
// selected data band, and the new group gets condition frEvents.ID with both a header and a
// footer.
TEST_F(Designer, AddsAndDeletesBandsAndObjects) {
  ReportDesigner designer(engine);
  designer.show();
  auto* menu = Find<QToolButton>(&designer, "btAddBand")->menu();
  // ASSERT_NE inside this lambda returns only from the lambda, so the test goes on after a missing
  // action.
  auto trigger = [&](const char* name) {
    QAction* action = menu->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  };
  trigger("actBand_reportTitle");
  trigger("actBand_summary");
  trigger("actBand_pageFooter");
  trigger("actBand_columnHeader");
  ASSERT_TRUE(designer.SelectByName("Rows"));
  trigger("actBand_detailData");
  ASSERT_TRUE(designer.SelectByName("Rows"));
  trigger("actBand_groupHeader");
  // `t` is a reference to the designer's template, so the checks further down see every later
  // edit.
  const ReportTemplate& t = designer.Template();
  EXPECT_TRUE(t.title && t.summary && t.pageFooter && t.columnHeader);
  ASSERT_EQ(t.masters[0].details.size(), 1u);
  ASSERT_EQ(t.masters[0].groups.size(), 1u);
  EXPECT_EQ(t.masters[0].groups[0].condition, "frEvents.ID");
  EXPECT_TRUE(t.masters[0].groups[0].header && t.masters[0].groups[0].footer);

  // The four kinds of objects go into the selected band.
  ASSERT_TRUE(designer.SelectByName("Summary1"));
  // Summary1 is selected again before each click, so all four objects land in the summary band.
  // The last one added becomes the current object.
  for (const char* button : {"btText", "btLine", "btRect", "btPicture"}) {
    ASSERT_TRUE(designer.SelectByName("Summary1"));
    Find<QToolButton>(&designer, button)->click();
  }
  ASSERT_EQ(t.summary->objects.size(), 4u);
  EXPECT_EQ(t.summary->objects[0].kind, ObjectKind::Text);
  EXPECT_EQ(t.summary->objects[3].kind, ObjectKind::Picture);
  EXPECT_EQ(designer.CurrentObject(), &t.summary->objects[3]);
  // Delete removes the current object, the picture, leaving three.
  Find<QToolButton>(&designer, "btDelete")->click();
  EXPECT_EQ(t.summary->objects.size(), 3u);

  // A second title is refused with a message.
  platform::ui::Responder responder;
  // The refusal of a second title is recorded as one message by the responder created just above.
  trigger("actBand_reportTitle");
  EXPECT_EQ(responder.Messages().size(), 1u);

  // Deleting a group's header keeps the group while its footer is left, and deleting the footer
  // then removes the group.
  ASSERT_TRUE(designer.SelectByName("GroupHeader1"));
  Find<QToolButton>(&designer, "btDelete")->click();
  ASSERT_EQ(t.masters[0].groups.size(), 1u);  // the footer is still there
  ASSERT_TRUE(designer.SelectByName("GroupFooter1"));
  Find<QToolButton>(&designer, "btDelete")->click();
  EXPECT_TRUE(t.masters[0].groups.empty());
  ASSERT_TRUE(designer.SelectByName("DetailData1"));
  Find<QToolButton>(&designer, "btDelete")->click();
  EXPECT_TRUE(t.masters[0].details.empty());

  // Saved as another file: the engine then holds that one.
  const QString other = dir.filePath("opisy_en.fr3");
  // The queued handler picks the new file in the file dialog and accepts it.
  responder.QueueDialog([&](QDialog* dialog) {
    qobject_cast<QFileDialog*>(dialog)->selectFile(other);
    return int(QDialog::Accepted);
  });
  Find<QToolButton>(&designer, "btSaveAs")->click();
  EXPECT_EQ(designer.FileName(), other);
  EXPECT_EQ(engine.FileName(), other);
  EXPECT_TRUE(ReadFile(other) == designer.Template());
}

// Loading a missing file succeeds with an empty template. A new data band takes the bound frEvents
// as its dataset, and saving creates the file.
TEST_F(Designer, OpensAnEmptyReportWhenTheFileIsMissing) {
  const QString missing = dir.filePath("nowy.fr3");
  ASSERT_TRUE(engine.LoadFromFile(missing));
  ReportDesigner designer(engine);
  designer.show();
  EXPECT_TRUE(designer.Template().IsEmpty());
  Find<QToolButton>(&designer, "btAddBand")->menu()->findChild<QAction*>("actBand_masterData")->trigger();
  Find<QToolButton>(&designer, "btText")->click();
  EXPECT_EQ(designer.Template().masters[0].dataset, "frEvents");
  Find<QToolButton>(&designer, "btSave")->click();
  EXPECT_TRUE(ReadFile(missing) == designer.Template());
}

// An unclosed bracket makes the save fail with one message. The file stays as kTemplate and the
// designer stays modified.
TEST_F(Designer, RefusesToSaveAMalformedTemplate) {
  ReportDesigner designer(engine);
  designer.show();
  ASSERT_TRUE(designer.SelectByName("RowName"));
  Find<QPlainTextEdit>(designer.Properties(), "edText")->setPlainText("[frEvents.NAME");
  platform::ui::Responder responder;
  Find<QToolButton>(&designer, "btSave")->click();
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_TRUE(responder.Messages()[0].text.contains("'[' without ']'")) << responder.Messages()[0].text.toStdString();
  EXPECT_TRUE(ReadFile(path) == ParseTemplateXml(kTemplate));
  EXPECT_TRUE(designer.IsModified());
}

// The preview runs the edited, unsaved template on the 5 bound events. The page header text comes
// first, then "#1" to "#5".
TEST_F(Designer, PreviewsWithLiveData) {
  ReportDesigner designer(engine);
  designer.show();
  ASSERT_TRUE(designer.SelectByName("RowName"));
  Find<QPlainTextEdit>(designer.Properties(), "edText")->setPlainText("#[frEvents.ID]");
  platform::ui::Responder responder;
  QStringList texts;
  // The handler copies the texts out of the preview report before accepting, while the dialog
  // still exists.
  responder.QueueDialog([&](QDialog* dialog) {
    auto* preview = qobject_cast<ReportPreview*>(dialog);
    if (preview) texts = report_test::AllTexts(preview->Report());
    return int(QDialog::Accepted);
  });
  Find<QToolButton>(&designer, "btPreview")->click();
  EXPECT_EQ(texts, QStringList({"Opisy punktów", "#1", "#2", "#3", "#4", "#5"}));
}

// ShowDesigner shows the designer as a dialog. The queued handler deletes "Head" and accepts, then
// the queued No answers the save question.
TEST_F(Designer, EngineHoldsWhatTheDesignerLeft) {
  platform::ui::Responder responder;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* designer = qobject_cast<ReportDesigner*>(dialog);
    EXPECT_NE(designer, nullptr);
    if (!designer) return int(QDialog::Rejected);
    designer->SelectByName("Head");
    designer->DeleteSelected();
    return int(QDialog::Accepted);
  });
  // After No, the file keeps its old content, but the engine holds the edited template.
  responder.QueueAnswer(platform::ui::Answer::No);  // do not save the changes
  ShowDesigner(engine, nullptr);
  EXPECT_EQ(responder.DialogCount(), 1);
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(responder.Messages()[0].text, "Zapisać zmiany w raporcie?");
  EXPECT_TRUE(engine.Template().pageHeader->objects.empty());
  EXPECT_TRUE(ReadFile(path) == ParseTemplateXml(kTemplate));  // the file is as it was
}

}  // namespace
}  // namespace platform::report
