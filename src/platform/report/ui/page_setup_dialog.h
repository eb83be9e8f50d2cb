#pragma once
// The preview's page setup: paper (a size of the list or the user's own),
// orientation and margins in millimetres. Its texts come from the preview's
// translation table.

#include <QDialog>

#include "platform/report/report_template.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

namespace platform::report {

class PageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PageSetupDialog(const PageSetup& page, QWidget* parent = nullptr);

  // The setup the controls show.
  PageSetup Page() const;

  QComboBox* cbPaper;  // the sizes of PaperSizes, then "user's own"
  QDoubleSpinBox* edWidth;
  QDoubleSpinBox* edHeight;
  QRadioButton* rbPortrait;
  QRadioButton* rbLandscape;
  QDoubleSpinBox* edLeft;
  QDoubleSpinBox* edTop;
  QDoubleSpinBox* edRight;
  QDoubleSpinBox* edBottom;
  QPushButton* btOK;
  QPushButton* btCancel;

 public slots:
  // Refuses, with a message, a setup that leaves no room for the report.
  void btOKClick();

 private:
  void PaperChosen(int index);
  void OrientationChosen();
  void SizeEdited();
  void Show(const PageSetup& page);
  bool showing_ = false;
};

}  // namespace platform::report
