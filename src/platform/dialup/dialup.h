#pragma once
// Dial-up connections: whether dial-up networking exists here, the
// phonebook entries, dialling an entry with a state the caller polls, and
// hanging up with a wait.
//
// The NetworkManager backend runs `nmcli` (found on PATH): connection
// profiles of type gsm, cdma or pppoe are the phonebook, "connection up"
// dials (in a child process, so the caller keeps processing its window
// events while it polls) and "connection down" hangs up. Without nmcli or a
// running NetworkManager, dial-up is not available.
//
// Errors: Available and Dial return false with the text in *error; nothing
// throws.

#include <QString>
#include <QStringList>
#include <memory>

namespace platform::dialup {

enum class DialState {
  Idle,          // nothing dialled
  Dialling,      // the attempt goes on
  Connected,     // terminal: the connection is up
  Disconnected,  // terminal: the attempt failed, or the line dropped
};

inline bool IsTerminal(DialState state) {
  return state == DialState::Connected || state == DialState::Disconnected;
}

// The text of a computer without dial-up networking.
inline constexpr const char* kNotAvailableText = "dial-up not available";

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Available(QString* error) = 0;
  // Entry names in the phonebook's order; empty when there are none.
  virtual QStringList PhonebookEntries() = 0;
  // Starts dialling entry (its own number is used). False when the attempt
  // could not even start.
  virtual bool Dial(const QString& entry, QString* error) = 0;
  virtual DialState State() = 0;
  // Ends the attempt or the connection of the last Dial, waiting up to
  // waitMs for it to go down.
  virtual void HangUp(int waitMs) = 0;
};

std::unique_ptr<Backend> MakeNetworkManagerBackend();

// One line of `nmcli -t` output split into its fields (":" separates,
// "\:" and "\\" stand for the characters themselves).
QStringList SplitTerseLine(const QString& line);

}  // namespace platform::dialup
