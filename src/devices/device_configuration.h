#pragma once
// The configuration read of the connected device and what follows it: the
// device panel, the model's limits from the device-model file, the device's
// group made current (a device in no group is first assigned to a group the
// user chooses), and the entries stored for that group when device and group
// agree.
//
// Errors: device failures are results (false); database errors of the
// membership and the stores pass up (platform::db::DbError) to the command,
// which reports them.

#include <QString>

namespace devices {

// The model file's kind ("grupa") of a model id: the section [modelId] of
// the device-model file ("err" for an empty or unusable id); 2 when it is
// missing or the file cannot be read. Nothing is written.
int ModelGroupFromIni(const QString& modelId);

// 65536 for the collector "10C0" (trimmed, any letter case), else 4096.
int DefaultRecordCapacity(const QString& modelId);

}  // namespace devices
