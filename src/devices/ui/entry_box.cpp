#include "devices/ui/entry_box.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

TEntryBox::TEntryBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, &TEntryBox::CutToMaxLength);
}

QString TEntryBox::Text() const {
  // The raw text: the plain-text form turns no-break spaces (byte A0h of a
  // block) into blanks.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return text;
}

void TEntryBox::SetText(const QString& text) {
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Loaded texts are shown whole; the limit applies to typing.
  const QSignalBlocker block(this);
  setPlainText(plain);
}

void TEntryBox::CutToMaxLength() {
  if (maxLength_ <= 0) return;
  const QString text = Text();
  if (text.size() <= maxLength_) return;
  QTextCursor cursor = textCursor();
  const int position = cursor.position();
  QString cut = text.left(maxLength_);
  cut.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QSignalBlocker block(this);
  setPlainText(cut);
  cursor = textCursor();
  cursor.setPosition(std::min<int>(position, cut.size()));
  setTextCursor(cursor);
}
