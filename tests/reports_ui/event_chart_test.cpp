// The event chart as a user runs it: from the main window's menu with the
// criteria answered in the dialog, the plotted pairs, the initial view and
// "Dopasuj", the line and marker switches, zoom and pan with the mouse, the
// bitmap copied to the clipboard, and an empty result.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include "core/ui/main_window.h"
#include "data/sql_helpers.h"
#include "platform/lang/lang.h"
#include "reports/ui/event_chart_window.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_plot.h"
#include "support/main_window_fixture.h"

namespace {

class EventChartUi : public ::testing::Test {
 protected:
  void SetUp() override {
    main = windows.CreateAndShow();
    ASSERT_TRUE(main);
    // id, code, date, time, device
    Event(1, 40, "2026-03-01", "00:00:00", 7);
    Event(2, 120, "2026-03-01", "10:05:00", 7);
    Event(3, 3, "2026-03-01", "10:59:00", 8);
    Event(4, 46, "2026-03-02", "23:59:00", 7);
    Event(5, 12, "2026-03-02", "06:30:00", 7);
  }
  void TearDown() override { platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish); }
  static void Event(int id, int code, const char* date, const char* time, int device) {
    data::ExecSql("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
                  "k_crcznacznika, k_nazwa, k_czytnik) values (:P0, 1, :P1, :P2, :P3, 1, 'Punkt', :P4)",
                  {id, code, date, time, device});
  }
  // Answers the criteria dialog with the period of the given days.
  void QueueCriteria(QDate from, QDate to) {
    windows.Answers().QueueDialog([from, to](QDialog* d) {
      auto* k = qobject_cast<TformKTCZYTNIK*>(d);
      EXPECT_TRUE(k);
      if (!k) return 0;
      k->edDATAOD->setDate(from);
      k->edCzasOD->setTime(QTime(0, 0));
      k->edDATADO->setDate(to);
      k->edCzasDO->setTime(QTime(23, 59));
      k->btOK->click();
      return k->result();
    });
  }
  // Runs the command; the action gets the chart and returns its result.
  void RunChart(std::function<int(TformWYKRESY*)> action) {
    bool shown = false;
    windows.Answers().QueueDialog([&](QDialog* d) {
      auto* chart = qobject_cast<TformWYKRESY*>(d);
      EXPECT_TRUE(chart);
      if (!chart) return 0;
      shown = true;
      return action(chart);
    });
    main->Prezentacjagraficzna1->trigger();
    EXPECT_TRUE(shown);
  }
  static QStringList Row(TformWYKRESY* chart, int row) {
    QStringList texts;
    QAbstractItemModel* model = chart->StringGrid1->model();
    for (int c = 0; c < model->columnCount(); ++c) texts << model->index(row, c).data().toString();
    return texts;
  }
  static void Keep(QWidget* w, const QString& name) {
    const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    if (!keep.isEmpty()) w->grab().save(keep + "/" + name);
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* main = nullptr;
};

TEST_F(EventChartUi, TheMenuPlotsThePeriodsEventsAndDopasujFitsTheAxes) {
  QueueCriteria(QDate(2026, 3, 1), QDate(2026, 3, 2));
  RunChart([&](TformWYKRESY* chart) {
    EXPECT_EQ(chart->windowTitle(), "Prezentacja graficzna");
    EXPECT_FALSE(chart->StringGrid1->isVisible());
    EXPECT_EQ(Row(chart, 0), (QStringList{"Czas", "0", "10.08", "10.98", "6.5", "23.98"}));
    EXPECT_EQ(Row(chart, 1), (QStringList{"Punkty", "40", "120", "3", "12", "46"}));
    EventPlot* plot = chart->sp_XYPlot1;
    EXPECT_EQ(plot->series.points.size(), 5u);
    // The initial view: 0 to 24 hours in 13 ticks, 0 to 45 points in 10.
    EXPECT_EQ(plot->bottomAxis, (PlotAxis{"Hours", 0, 24, 13}));
    EXPECT_EQ(plot->leftAxis, (PlotAxis{"Points", 0, 45, 10}));
    const QRectF area = plot->PlotArea();
    EXPECT_NEAR(plot->ToPixel({0, 40}).x(), area.left(), 1e-9);  // midnight on the left edge
    EXPECT_LT(plot->ToPixel({10.08, 120}).y(), area.top());      // above 45: outside the view
    EXPECT_LT(plot->ToPixel({23.98, 46}).y(), area.top());
    Keep(chart, "chart_initial.png");

    chart->RxSpeedButton3->click();
    EXPECT_EQ(plot->bottomAxis.min, 0);
    EXPECT_NEAR(plot->bottomAxis.max, 23.98, 1e-9);
    EXPECT_EQ(plot->bottomAxis.ticks, 13);
    EXPECT_EQ(plot->leftAxis, (PlotAxis{"Points", 3, 120, 10}));
    for (const QPointF& p : plot->series.points) EXPECT_TRUE(area.contains(plot->ToPixel(p))) << p.x() << "," << p.y();
    // The fitted range stays when the series changes.
    plot->series.points.push_back({30, 500});
    plot->update();
    EXPECT_EQ(plot->leftAxis.max, 120);
    plot->series.points.pop_back();

    // Both boxes start clear; the markers are shown, the line is not.
    EXPECT_FALSE(chart->cbWYKRES->isChecked());
    EXPECT_FALSE(chart->cbMARKERY->isChecked());
    EXPECT_TRUE(plot->series.markersVisible);
    EXPECT_FALSE(plot->series.lineVisible);
    chart->cbWYKRES->click();
    EXPECT_TRUE(plot->series.lineVisible);
    chart->cbMARKERY->click();
    EXPECT_TRUE(plot->series.markersVisible);
    Keep(chart, "chart_fitted.png");
    chart->cbMARKERY->click();
    EXPECT_FALSE(plot->series.markersVisible);
    chart->cbWYKRES->click();
    EXPECT_FALSE(plot->series.lineVisible);

    // The maroon marker is drawn where the pair lies; hidden, it is not.
    const QPoint at = plot->ToPixel({6.5, 12}).toPoint();
    EXPECT_NE(plot->Bitmap().pixelColor(at), QColor(128, 0, 0));
    chart->cbMARKERY->click();
    EXPECT_EQ(plot->Bitmap().pixelColor(at), QColor(128, 0, 0));

    // "Zamknij" closes.
    chart->RxSpeedButton1->click();
    EXPECT_FALSE(chart->isVisible());
    return chart->result();
  });
}

TEST_F(EventChartUi, ShiftDragZoomsCtrlDragPansAndCopyPutsThePlotOnTheClipboard) {
  QueueCriteria(QDate(2026, 3, 1), QDate(2026, 3, 2));
  int result = -1;
  QSize plotSize;
  RunChart([&](TformWYKRESY* chart) {
    EventPlot* plot = chart->sp_XYPlot1;
    plotSize = plot->size();
    // Shift + drag from (4 h, 30) to (12 h, 10): that area becomes the view.
    const QPoint a = plot->ToPixel({4, 30}).toPoint(), b = plot->ToPixel({12, 10}).toPoint();
    const QPointF va = plot->ToValue(a), vb = plot->ToValue(b);
    QTest::mousePress(plot, Qt::LeftButton, Qt::ShiftModifier, a);
    QTest::mouseMove(plot, (a + b) / 2);
    QTest::mouseMove(plot, b);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::ShiftModifier, b);
    EXPECT_DOUBLE_EQ(plot->bottomAxis.min, va.x());
    EXPECT_DOUBLE_EQ(plot->bottomAxis.max, vb.x());
    EXPECT_DOUBLE_EQ(plot->leftAxis.min, vb.y());
    EXPECT_DOUBLE_EQ(plot->leftAxis.max, va.y());
    EXPECT_EQ(plot->bottomAxis.ticks, 13);
    // A drag without a modifier changes nothing.
    const PlotAxis bottom = plot->bottomAxis, left = plot->leftAxis;
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(plot, b);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_EQ(plot->bottomAxis, bottom);
    EXPECT_EQ(plot->leftAxis, left);
    // Ctrl + drag: the value under the mouse follows it.
    const QPoint from = plot->PlotArea().center().toPoint(), to = from + QPoint(60, -40);
    const QPointF grabbed = plot->ToValue(from);
    QTest::mousePress(plot, Qt::LeftButton, Qt::ControlModifier, from);
    QTest::mouseMove(plot, to);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::ControlModifier, to);
    EXPECT_NEAR(plot->ToValue(to).x(), grabbed.x(), 1e-6);
    EXPECT_NEAR(plot->ToValue(to).y(), grabbed.y(), 1e-6);
    EXPECT_NEAR(plot->bottomAxis.max - plot->bottomAxis.min, bottom.max - bottom.min, 1e-9);
    Keep(chart, "chart_zoomed.png");

    QApplication::clipboard()->clear();
    chart->RxSpeedButton2->click();
    EXPECT_FALSE(chart->isVisible());
    result = chart->result();
    return result;
  });
  EXPECT_EQ(result, QDialog::Accepted);
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), plotSize);
}

TEST_F(EventChartUi, AnEmptyResultDrawsAnEmptyPlotThatKeepsItsAxes) {
  QueueCriteria(QDate(2027, 1, 1), QDate(2027, 1, 2));
  RunChart([&](TformWYKRESY* chart) {
    EventPlot* plot = chart->sp_XYPlot1;
    EXPECT_TRUE(plot->series.points.empty());
    EXPECT_EQ(Row(chart, 0), QStringList{"Czas"});
    chart->RxSpeedButton3->click();
    EXPECT_EQ(plot->bottomAxis, (PlotAxis{"Hours", 0, 24, 13}));
    EXPECT_EQ(plot->leftAxis, (PlotAxis{"Points", 0, 45, 10}));
    const QImage image = plot->Bitmap();
    EXPECT_EQ(image.size(), plot->size());
    EXPECT_EQ(image.pixelColor(plot->PlotArea().center().toPoint()), QColor(Qt::white));
    Keep(chart, "chart_empty.png");
    return 0;
  });
}

TEST_F(EventChartUi, EnglishTextsRestrictedRightsAndACancelledCriteriaDialog) {
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  QueueCriteria(QDate(2026, 3, 1), QDate(2026, 3, 2));
  RunChart([&](TformWYKRESY* chart) {
    EXPECT_EQ(chart->windowTitle(), "Charts");
    EXPECT_EQ(chart->RxSpeedButton3->text(), "Adjust");
    EXPECT_EQ(Row(chart, 0).first(), "Time ");
    EXPECT_EQ(Row(chart, 1).first(), "Points");
    EXPECT_EQ(chart->sp_XYPlot1->bottomAxis.title, "Hours");  // the axis titles are not translated
    Keep(chart, "chart_english.png");
    return 0;
  });
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);

  const int dialogs = windows.Answers().DialogCount();
  windows.Answers().QueueDialog([](QDialog*) { return QDialog::Rejected; });  // the criteria cancelled
  main->Prezentacjagraficzna1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs + 1);

  main->FSession.user.rights = "OA";
  main->Prezentacjagraficzna1->trigger();
  EXPECT_EQ(windows.Answers().Messages().back().text, "Brak odpowiednich uprawnień.");
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs + 1);
}

}  // namespace
