#pragma once
// The parameters and settings of a group, from the database to the device:
// each stored entry laid out as the 100-byte buffer the configuration
// transfer sends (its first 96 bytes on the framed protocol).
//
// Buffers, for an unescaped text of length L:
//   parameters 1..50 and text settings: the text (up to its first zero byte
//     for settings), bytes L and L+1 zero, blanks up to byte 94, zeros after
//   61, 62: one BCD byte (61: value + 30), byte 1 zero, blanks to byte 94
//   63, 79: the block's bytes as they are (at most 96), then as for a text
//   66 (adapters): its 16 bytes, zeros after; 67..74 (adapters): 96 bytes
// A text longer than 100 bytes is sent as zero bytes (with IDS_373). Entry
// 79 goes empty over the byte protocol.
//
// Errors: exchange failures give false; the write functions show their
// result only where said below. Neither switches the busy state: the
// commands that call them hold it. Database errors pass up (DbError).

#include <QString>

#include "devices/device_records.h"

class QWidget;

namespace devices {

// The buffer of one entry; tooLong is set for a text over 100 bytes (the
// buffer is then all zero).
TKonfiguracjaCzytnika EntryWriteBuffer(int entry, int groupMode, const QString& stored, bool byteProtocol,
                                      bool* tooLong = nullptr);

// The 50 / 20 buffers of a group (0: the current group), IDS_373 shown for
// every entry too long.
TListaKonfiguracjiCzytnika ParametersWriteList(int group);
TListaKonfiguracjiCzytnika SettingsWriteList(int group);

// Entries 1..50 of the group (0: the current one; a given group goes to the
// collector's memory bank). Result messages (IDS_376 / IDS_377) only for
// group 0.
bool WriteDeviceParameters(int group);
// Entries 61..80, the same way; result messages (IDS_381 / IDS_382) with
// showResult.
bool WriteDeviceSettings(bool showResult, int group);

// The steps of the write commands before and around the editor:
// The question (IDS_413 captioned IDS_414); true on Yes.
bool ConfirmDeviceWrite(QWidget* owner);
// A fresh identification and the configuration read that fills the panel
// (entries not stored), in the busy state; IDS_411 when it fails.
bool ReadConfigurationForWrite();
// The write in the busy state; a port or database error shows its text and
// counts as a failure.
bool WriteAreaInBusyState(bool settingsArea);

}  // namespace devices
