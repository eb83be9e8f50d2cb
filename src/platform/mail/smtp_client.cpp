/*
 * Sends mail through an SMTP server with libcurl in two steps, with no connection kept between
 * them. Connect runs a connect-only session and reads libcurl's protocol trace to see whether
 * STARTTLS and AUTH LOGIN are offered. An unreachable host fails Connect at once; other failures
 * are kept in sessionError_ and reported by Send. Send opens a fresh session that uses those
 * findings to choose TLS and login, then sends a text part and base64 attachments as one MIME
 * message.
 */
#include "platform/mail/smtp_client.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace platform::mail {
namespace {

void InitialiseCurl() {
  // A function-local static runs curl_global_init once per process, on first use, before any easy
  // handle is made.
  static const CURLcode once = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)once;
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

void Append(List& list, const QByteArray& item) {
  // curl_slist_append returns the list's head, or null on failure with the list left untouched.
  // Releasing and then resetting keeps single ownership of that head without freeing it.
  curl_slist* grown = curl_slist_append(list.get(), item.constData());
  if (grown) {
    list.release();
    list.reset(grown);
  }
}

// The capabilities of the server's last EHLO reply, taken from libcurl's
// protocol trace. Only command names and reply lines are looked at; the
// lines after AUTH (the encoded credentials) are never kept.
struct Capabilities {
  // True from a sent EHLO until its reply's last line, or until a line that is not a 250 reply.
  bool collecting = false;
  bool startTls = false;  // offered in any EHLO reply of the session
  // Capabilities of the most recent EHLO reply only, upper-cased and without the 250 prefix.
  QList<QByteArray> last;
};

void TakeReplyLine(Capabilities& caps, const QByteArray& line) {
  if (!caps.collecting) return;
  const QByteArray trimmed = line.trimmed();
  // E.g. 250-SIZE 1000 adds SIZE 1000. 250 AUTH LOGIN PLAIN adds AUTH LOGIN PLAIN and, having a
  // space after the code, ends the reply.
  if (trimmed.size() < 4 || !trimmed.startsWith("250")) {
    caps.collecting = false;
    return;
  }
  const QByteArray capability = trimmed.mid(4).toUpper();
  caps.last << capability;
  if (capability == "STARTTLS") caps.startTls = true;
  if (trimmed.at(3) == ' ') caps.collecting = false;  // the reply's last line
}

int Trace(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* caps = static_cast<Capabilities*>(user);
  const QByteArray chunk(data, static_cast<qsizetype>(size));
  if (type == CURLINFO_HEADER_OUT) {
    // Only outgoing commands are checked. A second EHLO, as after STARTTLS, clears the list, so
    // the kept capabilities are those of the later reply.
    const QByteArray command = chunk.left(5).toUpper();
    if (command.startsWith("EHLO")) {
      caps->collecting = true;
      caps->last.clear();
    }
  } else if (type == CURLINFO_HEADER_IN) {
    for (const QByteArray& line : chunk.split('\n'))
      if (!line.trimmed().isEmpty()) TakeReplyLine(*caps, line);
  }
  return 0;
}

bool OffersAuthLogin(const QList<QByteArray>& capabilities) {
  for (const QByteArray& c : capabilities) {
    if (!c.startsWith("AUTH")) continue;
    // Covers both AUTH LOGIN PLAIN and AUTH=LOGIN: once = becomes a space, the text splits into an
    // empty first word, LOGIN and PLAIN.
    QByteArray mechanisms = c.mid(4);
    mechanisms.replace('=', ' ');
    if (mechanisms.split(' ').contains("LOGIN")) return true;
  }
  return false;
}

QString CurlErrorText(CURLcode code, const char* buffer) {
  const QString kind = QString::fromUtf8(curl_easy_strerror(code));
  const QString detail = QString::fromUtf8(buffer).trimmed();
  // Gives libcurl's message alone when the error buffer is empty or says the same; otherwise both,
  // joined by a colon.
  return detail.isEmpty() || detail == kind ? kind : kind + QStringLiteral(": ") + detail;
}

// Only these codes make Connect fail; any other error still counts as connected and is kept for
// Send.
bool Unreachable(CURLcode code) {
  return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
         code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT;
}

QByteArray Url(const QString& host, int port) {
  const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
  return QStringLiteral("smtp://%1:%2").arg(shown).arg(port).toUtf8();
}

// The system's trusted certificates followed by the extra file, for
// CURLOPT_CAINFO_BLOB: setting CURLOPT_CAINFO alone would replace the
// system store instead of adding to it.
bool TrustedCertificates(CURL* curl, const QString& caFile, QByteArray* pem, QString* error) {
  char* systemFile = nullptr;
  // The CA bundle libcurl would use by default; when none is known or it cannot be read, only the
  // extra file's certificates are trusted.
  curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemFile);
  pem->clear();
  if (systemFile) {
    QFile system(QString::fromLocal8Bit(systemFile));
    if (system.open(QIODevice::ReadOnly)) *pem = system.readAll() + '\n';
  }
  QFile extra(caFile);
  if (!extra.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("The CA file %1 cannot be read: %2").arg(caFile, extra.errorString());
    return false;
  }
  *pem += extra.readAll();
  return true;
}

// A header value: as it stands when it is plain ASCII, else RFC 2047
// encoded words of whole UTF-8 characters.
QByteArray HeaderText(const QString& text) {
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  if (ascii) return text.toLatin1();
  QList<QByteArray> words;
  QByteArray chunk;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is taken whole, so a character's UTF-8 bytes are never split across two
    // encoded words.
    const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QByteArray bytes = text.mid(i, width).toUtf8();
    i += width - 1;
    // At most 45 bytes per word: 60 base64 characters plus the 12 of =?UTF-8?B? and ?= make 72,
    // under the 75 that RFC 2047 allows.
    if (chunk.size() + bytes.size() > 45) {
      words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
      chunk.clear();
    }
    chunk += bytes;
  }
  if (!chunk.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
  return words.join(' ');
}

// Options shared by the connection check and the sending.
void SetCommonOptions(CURL* curl, const QByteArray& url, const SmtpAccount& account, char* errorBuffer,
                      Capabilities* caps) {
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(account.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Trace);
  curl_easy_setopt(curl, CURLOPT_DEBUGDATA, caps);
  // Verbose mode is what makes libcurl call Trace, which is the only source of the reply lines
  // read above.
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
}

}  // namespace

// Examples: host:587 gives host and 587, and [::1]:2525 gives ::1 and 2525. fe80::1 has two
// colons, so it is taken whole with the default port. host: fails, because an empty but non-null
// port text does not convert.
bool SplitServer(const QString& server, QString* host, int* port) {
  const QString text = server.trimmed();
  QString name = text;
  QString portText;
  if (text.startsWith(u'[')) {
    const qsizetype close = text.indexOf(u']');
    if (close < 0) return false;
    name = text.mid(1, close - 1);
    const QString rest = text.mid(close + 1);
    if (!rest.isEmpty()) {
      if (!rest.startsWith(u':')) return false;
      portText = rest.mid(1);
    }
  } else if (text.count(u':') == 1) {
    const qsizetype colon = text.indexOf(u':');
    name = text.left(colon);
    portText = text.mid(colon + 1);
  }
  int number = kDefaultSmtpPort;
  if (!portText.isNull()) {
    bool ok = false;
    number = portText.toInt(&ok);
    // Port text that is not a number, or that falls outside 1 to 65535, rejects the whole server
    // text.
    if (!ok || number < 1 || number > 65535) return false;
  }
  if (name.isEmpty()) return false;
  *host = name;
  *port = number;
  return true;
}

QString WithoutLineBreaks(const QString& text) {
  QString result = text;
  result.remove(u'\r');
  result.remove(u'\n');
  return result;
}

bool SmtpClient::Connect(const SmtpAccount& account, QString* error) {
  Disconnect();
  account_ = account;
  QString host;
  int port = 0;
  if (!SplitServer(account.server, &host, &port)) {
    *error = QStringLiteral("The SMTP server \"%1\" is not a host name with an optional port").arg(account.server);
    return false;
  }
  InitialiseCurl();
  Easy curl(curl_easy_init());
  if (!curl) {
    *error = QStringLiteral("The SMTP client cannot be set up");
    return false;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Capabilities caps;
  SetCommonOptions(curl.get(), Url(host, port), account, errorBuffer, &caps);
  // Greeting, EHLO and STARTTLS only: without credentials libcurl logs in
  // nowhere, and the check keeps no connection for the sending.
  curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
  // TRY upgrades to TLS when the server offers it, and otherwise completes the check in the clear.
  curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  QByteArray trusted;
  if (!account.caFile.isEmpty()) {
    QString caError;
    if (!TrustedCertificates(curl.get(), account.caFile, &trusted, &caError)) {
      // An unreadable CA file does not fail the check: Connect reports success, and the next Send
      // returns the error.
      connected_ = true;
      sessionError_ = caError;
      return true;
    }
    // NOCOPY: libcurl reads trusted's bytes in place, so the buffer must live until
    // curl_easy_perform returns, which it does as a local here.
    curl_blob blob{trusted.data(), static_cast<size_t>(trusted.size()), CURL_BLOB_NOCOPY};
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO_BLOB, &blob);
  }
  const CURLcode code = curl_easy_perform(curl.get());
  // Only a host that cannot be resolved, connected to or answered in time fails Connect; e.g. a
  // certificate error is kept for Send.
  if (code != CURLE_OK && Unreachable(code)) {
    *error = CurlErrorText(code, errorBuffer);
    return false;
  }
  connected_ = true;
  if (code != CURLE_OK) sessionError_ = CurlErrorText(code, errorBuffer);
  offersStartTls_ = caps.startTls;
  offersAuthLogin_ = OffersAuthLogin(caps.last);
  return true;
}

void SmtpClient::Disconnect() {
  connected_ = false;
  sessionError_.clear();
  offersStartTls_ = false;
  offersAuthLogin_ = false;
}

bool SmtpClient::Send(const MailMessage& message, QString* error) {
  if (!connected_) {
    *error = QStringLiteral("The SMTP client is not connected");
    return false;
  }
  if (!sessionError_.isEmpty()) {
    *error = sessionError_;
    return false;
  }
  // Login needs AUTH LOGIN in the check's last EHLO reply, because the session below is limited to
  // that mechanism.
  if (account_.login && !offersAuthLogin_) {
    *error = QStringLiteral("The SMTP server %1 does not offer AUTH LOGIN; the message was not sent")
                 .arg(account_.server);
    return false;
  }
  QString host;
  int port = 0;
  // The result is not tested here: Connect parsed the same server text, and connected_ is only set
  // after that succeeded.
  SplitServer(account_.server, &host, &port);

  // Attachments first: a file that cannot be read stops the sending before
  // the server is spoken to.
  struct Attachment {
    QByteArray name;
    QByteArray bytes;
  };
  std::vector<Attachment> attachments;
  for (const QString& path : message.attachmentPaths) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
      return false;
    }
    // Only the file name goes into the message, with line breaks removed; e.g. /tmp/a.pdf is sent
    // as a.pdf.
    attachments.push_back({WithoutLineBreaks(QFileInfo(path).fileName()).toUtf8(), file.readAll()});
  }

  InitialiseCurl();
  Easy curl(curl_easy_init());
  if (!curl) {
    *error = QStringLiteral("The SMTP client cannot be set up");
    return false;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Capabilities caps;
  SetCommonOptions(curl.get(), Url(host, port), account_, errorBuffer, &caps);
  // A server that offered STARTTLS is never spoken to in the clear again.
  curl_easy_setopt(curl.get(), CURLOPT_USE_SSL,
                   static_cast<long>(offersStartTls_ ? CURLUSESSL_ALL : CURLUSESSL_NONE));
  QByteArray trusted;
  if (!account_.caFile.isEmpty()) {
    if (!TrustedCertificates(curl.get(), account_.caFile, &trusted, error)) return false;
    curl_blob blob{trusted.data(), static_cast<size_t>(trusted.size()), CURL_BLOB_NOCOPY};
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO_BLOB, &blob);
  }
  const QByteArray user = account_.userName.toUtf8();
  const QByteArray password = account_.password.toUtf8();
  if (account_.login) {
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl.get(), CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
  }

  // Line breaks are removed from each address and from the subject, so every value stays on its
  // own header line.
  const QByteArray from = WithoutLineBreaks(message.from).trimmed().toUtf8();
  const QByteArray mailFrom = '<' + from + '>';
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, mailFrom.constData());
  List recipients;
  QList<QByteArray> shownRecipients;
  for (const QString& r : message.recipients) {
    const QByteArray address = WithoutLineBreaks(r).trimmed().toUtf8();
    if (address.isEmpty()) continue;
    Append(recipients, '<' + address + '>');
    shownRecipients << address;
  }
  if (shownRecipients.isEmpty()) {
    *error = QStringLiteral("The message has no recipient");
    return false;
  }
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());

  List headers;
  // With CURLOPT_MIMEPOST these headers become the message's own headers. The Date is local time
  // in RFC 2822 form.
  Append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
  Append(headers, "From: " + from);
  Append(headers, "Reply-To: " + WithoutLineBreaks(message.replyTo).trimmed().toUtf8());
  Append(headers, "To: " + shownRecipients.join(", "));
  Append(headers, "Subject: " + HeaderText(WithoutLineBreaks(message.subject)));
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());

  Mime mime(curl_mime_init(curl.get()));
  // Lines are joined with CRLF, the line end SMTP uses; quoted-printable then keeps long or
  // non-ASCII lines within mail limits.
  const QByteArray body = message.bodyLines.join(QStringLiteral("\r\n")).toUtf8();
  curl_mimepart* text = curl_mime_addpart(mime.get());
  curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
  curl_mime_type(text, "text/plain; charset=UTF-8");
  curl_mime_encoder(text, "quoted-printable");
  for (const Attachment& a : attachments) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_data(part, a.bytes.constData(), static_cast<size_t>(a.bytes.size()));
    curl_mime_filename(part, a.name.constData());
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");
  }
  curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());

  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    *error = CurlErrorText(code, errorBuffer);
    return false;
  }
  return true;
}

}  // namespace platform::mail
