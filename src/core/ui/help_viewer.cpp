#include "core/ui/help_viewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/application.h"
#include "core/ui/shell_icons.h"
#include "platform/ui/window_placement.h"
#include "platform/ui/window_texts.h"
#include "platform/lang/lang.h"

namespace core {

namespace {

const char* kTable = "help_viewer";

QToolButton* Button(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

HelpViewer::HelpViewer(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("formPOMOC");
  setWindowIcon(MakeShellIcon(ShellIcon::Application));

  contents_ = Button(this, "btSpisTresci", QStyle::SP_DirHomeIcon);
  back_ = Button(this, "btWstecz", QStyle::SP_ArrowBack);
  forward_ = Button(this, "btDalej", QStyle::SP_ArrowForward);
  close_ = Button(this, "btZamknij", QStyle::SP_DialogCloseButton);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpText");
  browser_->setOpenExternalLinks(true);
  browser_->document()->setDocumentMargin(14);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 4, 6, 0);
  bar->addWidget(contents_);
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addStretch();
  bar->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(bar);
  layout->addWidget(browser_);

  connect(contents_, &QToolButton::clicked, this, &HelpViewer::ShowContents);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(close_, &QToolButton::clicked, this, &QWidget::close);
  back_->setEnabled(false);
  forward_->setEnabled(false);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &HelpViewer::Retranslate);
  resize(760, 620);
}

void HelpViewer::ShowFile(const QString& path) {
  file_ = path;
  const QFileInfo info(path);
  missing_ = !info.isFile() || !info.isReadable();
  if (missing_) {
    browser_->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>")
                          .arg(platform::lang::Tr(kTable, "IDS_1").toHtmlEscaped(), path.toHtmlEscaped()));
  } else {
    // The help files keep their historical extension; they hold HTML.
    browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::HtmlResource);
  }
  // A file shown anew (another language's) starts a history of its own:
  // nothing to go back to from its contents page.
  browser_->clearHistory();
}

void HelpViewer::ShowContents() {
  if (missing_) return ShowFile(file_);
  browser_->setSource(QUrl::fromLocalFile(QFileInfo(file_).absoluteFilePath()), QTextDocument::HtmlResource);
}

void HelpViewer::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  if (missing_ && !file_.isEmpty()) ShowFile(file_);
}

HelpViewer* ShowHelpContents(QWidget* owner) {
  auto* viewer = owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
  if (!viewer) {
    viewer = new HelpViewer(owner);
    // Beside the window it helps with, not over its menus; where the user
    // moves it afterwards it stays.
    platform::ui::PlaceBeside(viewer, owner->window());
  }
  viewer->ShowFile(ApplicationHelpFile());
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

}  // namespace core
