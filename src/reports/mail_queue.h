#pragma once
// The mail queue, table PLIKI_DO_WYSLANIA: names of files in the export
// folder that wait to be mailed, each name at most once.
//
// Names are plain file names inside the export folder. Queuing keeps only
// the name part of what it is given; the sending skips a stored name with a
// folder part or "..", so that nothing outside the export folder is read.
//
// Errors: database errors pass up as platform::db::DbError.

#include <QString>
#include <QStringList>

namespace reports {

inline constexpr const char* kIsQueuedSql = "select * from PLIKI_DO_WYSLANIA where PDW_NAZWA = :P0";
inline constexpr const char* kQueueFileSql = "insert into PLIKI_DO_WYSLANIA(pdw_nazwa) values (:P0)";
inline constexpr const char* kClearQueueSql = "delete from PLIKI_DO_WYSLANIA";
inline constexpr const char* kQueuedNamesSql = "select distinct pdw_nazwa from PLIKI_DO_WYSLANIA";

bool IsQueued(const QString& fileName);
// Queues the file (by its name without the folder) unless it is queued;
// committed.
void QueueFileForSending(const QString& fileName);
// Empties the queue; committed.
void ClearQueue();
// The queued names as stored, in the query's order.
QStringList QueuedFileNames();

// The export folder of the settings in force, with a trailing "/": the
// folder the queued names live in.
QString ExportFolder();

// True for a name that can only mean a file right inside its folder: not
// empty, no folder separator, no "..", no control character.
bool IsPlainFileName(const QString& name);

}  // namespace reports
